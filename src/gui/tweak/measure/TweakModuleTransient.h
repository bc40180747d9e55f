#pragma once

// The transient view: a tone burst that starts abruptly a quarter into the window and dies
// away, through the module or one tube stage, output over input.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

class II_miscCoreAccess;
class qelGraph;
class wxChoice;
template <typename T, int P>
class qelcTube3;

class TweakModuleTransient : public qelTweakEditorFrame {
 public:
  TweakModuleTransient() = default;
  TweakModuleTransient(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  int set(II_miscCoreAccess* core, qelcTube3<float, 0>* stage);

  void OnFrequencySelected(wxCommandEvent& event);
  void OnLevelSelected(wxCommandEvent& event);
  void OnTransientLengthSelected(wxCommandEvent& event);
  void OnAnalysisLengthSelected(wxCommandEvent& event);
  void OnRefresh(wxCommandEvent& event);

  static float s_fFrequency;
  static float s_fLevel;
  static float s_fTransientLength;
  static float s_fAnalysisLength;

  II_miscCoreAccess* m_pCore = nullptr;
  qelcTube3<float, 0>* m_pStage = nullptr;
  wxChoice* m_pFrequencyChoice = nullptr;
  wxChoice* m_pLevelChoice = nullptr;
  wxChoice* m_pTransientChoice = nullptr;
  wxChoice* m_pAnalysisChoice = nullptr;
  qelGraph* m_pGraph = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleTransient);
  wxDECLARE_EVENT_TABLE();
};
