#pragma once

// A knob whose picture comes from a film strip: square frames stacked from the lowest
// position at the top to the highest at the bottom, the two frames next to the value
// blended. Under the frame an optional decoration and a one-line label, both darkened
// by the control's horizontal place on its panel ("ColorDepthEffect").

#include "gui/controls/knob/qelKnob.h"

#include <memory>

class qelFilmStripControl : public qelKnob {
 public:
  struct Frames {
    int first = 0;       // i0
    int second = 0;      // i1
    float weight = 1.0f;  // of the first
  };
  static constexpr int kMinLabelSize = 4;
  static constexpr int kMaxLabelSize = 63;

  qelFilmStripControl();
  qelFilmStripControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelFilmStripControl() override;

  // "12" -> "1x", "125" -> "12x", "7" -> "x": the decade a decoration file serves.
  static wxString decadeCode(int type);
  static Frames framesFor(float p, int frameCount);
  // The position the strip shows: snapped two thirds onto whole values while stepping.
  float framePosition() const;
  // The darkening by horizontal place: 1 at the panel's centre.
  float depthFactor() const;
  void setLabel(const wxString& text);
  void setLabelSize(int size);

  void invalidateCache() override { m_bLabelDirty = true; }
  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;

  qelBitmap* m_pStrip = nullptr;                    // from the shared-bitmap cache, one reference held
  std::shared_ptr<qelBitmap> m_pLabelImage;         // the label over a copy of its background
  std::shared_ptr<qelBitmap> m_pDecorationPristine; // the decoration as loaded
  std::shared_ptr<qelBitmap> m_pDecoration;         // darkened by m_fDecorationFactor
  float m_fDecorationFactor = -1.0f;                // depth factor of m_pDecoration; -1: not derived yet
  int m_iFrameCount = 0;
  wxString m_sLabel;
  int m_iLabelSize = 10;
  bool m_bLabelDirty = true;
  bool m_bLabelAtBottom = true;
  int m_iAlternativeDecorationType = -1;
  float m_fColorDepthEffect = 0.0f;
  int m_iInternalYOffset = 0;

 protected:
  // Renders one label line into a strip of the composition at rows [top, top + height).
  std::shared_ptr<qelBitmap> renderLabel(const wxString& text, int top, int height, float factor);

 private:
  void loadDecoration(const wxString& stem);
  void deriveDecoration();

  wxDECLARE_DYNAMIC_CLASS(qelFilmStripControl);
};
