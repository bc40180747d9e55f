#pragma once

// The level meter's face: two meters polled ten times a second (timer id 100), the level
// adjust knob, and the learn button that for about five seconds sets the level adjust to
// minus the highest input peak since the press (qelLevelLearn). The stereo meter's
// panel derives from it with a second knob and a peak per channel.

#include "gui/panels/qelEffectPanel.h"
#include "gui/panels/utility/qelLevelLearn.h"

#include <wx/timer.h>

#include <memory>

class utl_levels_gui : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 100;

  utl_levels_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
  ~utl_levels_gui() override;

  int32_t getFaceButtons() override { return 40; }
  bool OnCreatePanelAndControls() override;
  void OnTimer(wxTimerEvent& event);

  const qelLevelLearn& learn() const { return m_learn; }
  wxTimer* timer() const { return m_pTimer.get(); }

 protected:
  utl_levels_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
                 const qelPanelLayout& layout, bool stereo, const char* source);
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void cancelLearning();
  void learnStep();

  std::unique_ptr<wxTimer> m_pTimer;  // the poll timer, id 100
  qelLevelLearn m_learn;
  bool m_bStereo;
  const char* m_pSource;  // the unit named in the timer's log record
};
