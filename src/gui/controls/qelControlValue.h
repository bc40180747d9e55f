#pragma once

// The value model every skinned control shares, free of any window: a float inside a
// range that may be given upside down, integer stepping (locked, or while Ctrl is held),
// logarithmic shaping of the knob angle, sanitising and write-through to bound variables.
//
// The stored value is the position value: getNormalizedValue() is where the control
// draws itself. For an inverted range callers see its mirror through getValue().

class qelControlValue {
 public:
  virtual ~qelControlValue() = default;

  void setMin(float x);
  void setMax(float x);
  // Integer stepping: locked, or Ctrl held at the moment of the call.
  bool isStepping() const;
  // The top of the travel: the maximum, plus one while stepping.
  float top() const;
  float normalize(float v) const;
  float getNormalizedValue() const { return normalize(m_fValue); }
  float fromNormalized(float p) const;
  float normalizedToAngle(float p) const;
  // Log shaping of a position by m_fLog (linear at 0 or below), and its inverse.
  float shapePosition(float p) const;
  float unshapePosition(float q) const;
  // The value mirrored within the range (the inverted range's view).
  float mirror(float v) const;
  // The value as callers see it: mirrored when inverted, a whole number while stepping.
  float getValue() const;
  // The same value always made whole (selectors, two-position switches), whatever the
  // lock and Ctrl: floor, at most floor(max), at least ceil(min). NaN and values beyond
  // the range are held inside it before the conversion to int.
  int getIntValue() const;

  // Sanitises, clamps, mirrors and writes through. True when the stored value changed
  // and the range is complete, so that the control must be redrawn.
  bool storeValue(float x);
  // Denormals become 0, NaN and infinities 0.5; both are logged.
  static float sanitise(float x);

  float m_fDefault = 1e20f;  // double-click target; above 1e18 means none
  float m_fMin = 0.0f;
  float m_fMax = 1.0f;
  float m_fValue = 0.0f;     // the position value
  float m_fLog = -1.0f;      // shaping exponent of the knob angle; 0 or below is linear
  bool m_bInverted = false;  // the range was given upside down
  bool m_bMaxSet = false;
  bool m_bMinSet = false;
  bool m_bIntegerLocked = false;
  float* m_pfBound = nullptr;         // receives every accepted value
  int* m_piBound = nullptr;           // receives it truncated toward zero
  float* m_pfBoundSetting = nullptr;  // a second float receiver (settings records)

 protected:
  void resetValueModel();
};
