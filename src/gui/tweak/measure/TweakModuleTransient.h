#pragma once

// The transient view: a tone burst that starts abruptly a quarter into the window and dies
// away, through the module or one tube stage, output over input.

#include "gui/tweak/measure/qelBurstDialog.h"

class wxChoice;

class TweakModuleTransient : public qelBurstDialog {
 public:
  TweakModuleTransient() = default;
  TweakModuleTransient(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  void OnFrequencySelected(wxCommandEvent& event);
  void OnLevelSelected(wxCommandEvent& event);
  void OnTransientLengthSelected(wxCommandEvent& event);
  void OnAnalysisLengthSelected(wxCommandEvent& event);

  static float s_fFrequency;
  static float s_fLevel;
  static float s_fTransientLength;
  static float s_fAnalysisLength;

  wxChoice* m_pFrequencyChoice = nullptr;
  wxChoice* m_pLevelChoice = nullptr;
  wxChoice* m_pTransientChoice = nullptr;
  wxChoice* m_pAnalysisChoice = nullptr;

 protected:
  std::vector<float> makeBurst(float fs) const override;
  wxColour outputAxisColour() const override;
  wxColour inputAxisColour() const override;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleTransient);
  wxDECLARE_EVENT_TABLE();
};
