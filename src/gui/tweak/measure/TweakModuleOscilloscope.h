#pragma once

// The sine-wave view: a burst of a chosen frequency, level and length through the module
// or one tube stage, output over input.

#include "gui/tweak/measure/qelBurstDialog.h"

class wxChoice;

class TweakModuleOscilloscope : public qelBurstDialog {
 public:
  TweakModuleOscilloscope() = default;
  TweakModuleOscilloscope(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                          long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;


  void OnFrequencySelected(wxCommandEvent& event);
  void OnLevelSelected(wxCommandEvent& event);
  void OnPeriodsSelected(wxCommandEvent& event);

  // The lists' choices, kept for the run of the program.
  static float s_fFrequency;
  static float s_fLevel;
  static float s_fPeriods;

  wxChoice* m_pFrequencyChoice = nullptr;
  wxChoice* m_pLevelChoice = nullptr;
  wxChoice* m_pPeriodsChoice = nullptr;

 protected:
  std::vector<float> makeBurst(float fs) const override;
  wxColour outputAxisColour() const override;
  wxColour inputAxisColour() const override;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleOscilloscope);
  wxDECLARE_EVENT_TABLE();
};
