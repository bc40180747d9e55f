#pragma once

// The sine-wave view: a burst of a chosen frequency, level and length through the module
// or one tube stage, output over input.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

class II_miscCoreAccess;
class qelGraph;
class wxChoice;
template <typename T, int P>
class qelcTube3;

class TweakModuleOscilloscope : public qelTweakEditorFrame {
 public:
  TweakModuleOscilloscope() = default;
  TweakModuleOscilloscope(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                          long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  // Runs the module (stage null) or the private stage; 0.
  int set(II_miscCoreAccess* core, qelcTube3<float, 0>* stage);

  void OnFrequencySelected(wxCommandEvent& event);
  void OnLevelSelected(wxCommandEvent& event);
  void OnPeriodsSelected(wxCommandEvent& event);
  void OnRefresh(wxCommandEvent& event);

  // The lists' choices, kept for the run of the program.
  static float s_fFrequency;
  static float s_fLevel;
  static float s_fPeriods;

  II_miscCoreAccess* m_pCore = nullptr;
  qelcTube3<float, 0>* m_pStage = nullptr;
  wxChoice* m_pFrequencyChoice = nullptr;
  wxChoice* m_pLevelChoice = nullptr;
  wxChoice* m_pPeriodsChoice = nullptr;
  qelGraph* m_pGraph = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleOscilloscope);
  wxDECLARE_EVENT_TABLE();
};
