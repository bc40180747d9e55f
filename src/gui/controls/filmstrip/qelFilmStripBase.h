#pragma once

// What the two film-strip knobs share: the strip from the shared-bitmap cache, the
// decoration chosen by type or by decade and darkened by the control's place on its
// panel, the frame position and blend, and the rendering of a label line.

#include "gui/controls/knob/qelKnob.h"

#include <memory>

class qelFilmStripBase : public qelKnob {
 public:
  struct Frames {
    int first = 0;        // i0
    int second = 0;       // i1
    float weight = 1.0f;  // of the first
  };
  static constexpr int kMinLabelSize = 4;
  static constexpr int kMaxLabelSize = 63;

  qelFilmStripBase();
  qelFilmStripBase(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                   const wxValidator& validator, const wxString& name);
  ~qelFilmStripBase() override;

  // "12" -> "1x", "125" -> "12x", "7" -> "x": the decade a decoration file serves.
  static wxString decadeCode(int type);
  static Frames framesFor(float p, int frameCount);
  // The position the strip shows: snapped two thirds onto whole values while stepping.
  float framePosition() const;
  // The darkening by horizontal place: 1 at the panel's centre.
  float depthFactor() const;
  void setLabelSize(int size);

  void invalidateCache() override { m_bLabelDirty = true; }
  bool loadBitmaps() override;

  qelBitmap* m_pStrip = nullptr;                     // from the shared-bitmap cache, one reference held
  std::shared_ptr<qelBitmap> m_pDecorationPristine;  // the decoration as loaded
  std::shared_ptr<qelBitmap> m_pDecoration;          // darkened by m_fDecorationFactor
  float m_fDecorationFactor = -1.0f;                 // depth factor of m_pDecoration; -1: not derived yet
  int m_iFrameCount = 0;
  int m_iLabelSize = 10;
  bool m_bLabelDirty = true;
  int m_iAlternativeDecorationType = -1;
  float m_fColorDepthEffect = 0.0f;
  int m_iInternalYOffset = 0;

 protected:
  // Sets the control's size from the loaded strip (and decoration).
  virtual void sizeFromImages() = 0;
  // Darkens the decoration from its pristine image when the depth factor changed.
  void deriveDecoration();
  // One label line rendered over a copy of the composition rows [top, top + height).
  std::shared_ptr<qelBitmap> renderLabel(const wxString& text, int top, int height);
  // Decoration and the blended frame at the internal y offset.
  void drawDecorationAndFrame();

 private:
  void loadDecoration(const wxString& stem);

  wxDECLARE_ABSTRACT_CLASS(qelFilmStripBase);
};
