#pragma once

// The spectrum analyser's face: the graph with the live curve (qelAnalyserCycle on a
// 50 ms timer, id 100), the frequency-warp and level-offset knobs, three hold buttons
// that freeze coloured copies of the curve, the mean, realtime and slow buttons.

#include "gui/panels/qelEffectPanel.h"
#include "gui/panels/utility/qelAnalyserCycle.h"

#include <wx/timer.h>

#include <memory>

class qelGraph;

class utl_fanalyzer_gui : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 100;

  utl_fanalyzer_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                    const wxPoint& position);
  ~utl_fanalyzer_gui() override;

  int32_t getFaceButtons() override { return 43; }
  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;
  void OnTimer(wxTimerEvent& event);

  const qelAnalyserCycle& analysis() const { return *m_pAnalysis; }
  wxTimer* timer() const { return m_pTimer.get(); }

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void showWarp(float value);
  void showOffset(float value);
  bool pressed(const char* xrcId) const;

  std::unique_ptr<wxTimer> m_pTimer;
  qelGraph* m_pGraph = nullptr;  // "IDS_GRAPH", not owned
  std::unique_ptr<qelAnalyserCycle> m_pAnalysis;
};
