#pragma once

// The six-string tuner's face: per string the target note's name with a step down and
// a step up (kept within the note table), a strobe whose bars drift with the string's
// deviation and glow with its clarity, and a cents read-out; the reference-pitch knob,
// the silence switch and the noise button. A one-shot timer (id 99) draws the strobes.

#include "gui/panels/qelEffectPanel.h"
#include "gui/panels/utility/qelStrobeRow.h"

#include <wx/timer.h>

#include <array>
#include <memory>

class qelBitmap;
class qelStaticBitmap;
class qelStaticText;

class utl_multi_tuner_gui : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 99;
  static constexpr int kStrings = 6;

  utl_multi_tuner_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                      const wxPoint& position);
  ~utl_multi_tuner_gui() override;

  int32_t getFaceButtons() override { return 43; }
  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;
  void OnTimer(wxTimerEvent& event);
  // String k (1 to 6) one note up (+1) or down (-1).
  void stepNote(int string, int step);

  const qelStrobeRow& row(int i) const { return m_rows[i]; }
  wxTimer* timer() const { return m_pTimer.get(); }

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  std::unique_ptr<wxTimer> m_pTimer;
  std::array<qelStaticBitmap*, kStrings> m_pStrobe{};
  std::array<std::unique_ptr<qelBitmap>, kStrings> m_pStrobeBackground;
  std::array<qelStaticText*, kStrings> m_pSayCents{};
  std::array<qelStrobeRow, kStrings> m_rows;  // each string's strobe phase
};
