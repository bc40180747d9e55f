#pragma once

// The chromatic tuner's face: the needle dial and the strobe, drawn live into two skin
// pictures by a one-shot timer (id 99, every 100 ms, once a second while the module is
// not active); the reference-pitch knob (whole hertz), the silence switch and the noise
// button.

#include "gui/panels/qelEffectPanel.h"
#include "gui/panels/utility/qelTunerDisplay.h"

#include <wx/timer.h>

#include <memory>

class qelBitmap;
class qelStaticBitmap;

class utl_tuner_gui : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 99;

  utl_tuner_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
  ~utl_tuner_gui() override;

  int32_t getFaceButtons() override { return 43; }
  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;
  void OnTimer(wxTimerEvent& event);

  const qelTunerDisplay& display() const { return m_display; }
  wxTimer* timer() const { return m_pTimer.get(); }

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  wxString noteName(int32_t note);

  std::unique_ptr<wxTimer> m_pTimer;               // display timer, id 99
  qelStaticBitmap* m_pGraph = nullptr;             // the needle dial, not owned
  qelStaticBitmap* m_pStrobe = nullptr;            // the strobe, not owned
  std::unique_ptr<qelBitmap> m_pGraphBackground;   // the dial's picture with the scale drawn in
  std::unique_ptr<qelBitmap> m_pStrobeBackground;  // the strobe's picture
  qelTunerDisplay m_display;
};
