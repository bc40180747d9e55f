#pragma once

// The harmonic-distortion measurement: a tone of a chosen frequency and level through the
// module, its spectrum relative to the strongest line and the harmonics labelled.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

#include <cstdint>

class II_miscCoreAccess;
class qelGraph;
class wxChoice;

// The choices of the lists, kept for the run of the program and shared by every module.
extern float thdToneFrequency;
extern float thdToneLevel;
extern int32_t thdHarmonicCount;

class TweakModuleThdAnalysis : public qelTweakEditorFrame {
 public:
  TweakModuleThdAnalysis() = default;
  TweakModuleThdAnalysis(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                         long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  void set(II_miscCoreAccess* core);

  void OnToneSelected(wxCommandEvent& event);
  void OnLevelSelected(wxCommandEvent& event);
  void OnHarmonicsSelected(wxCommandEvent& event);
  void OnRefreshClick(wxCommandEvent& event);

  II_miscCoreAccess* m_pCore = nullptr;
  wxChoice* m_pToneChoice = nullptr;
  wxChoice* m_pLevelChoice = nullptr;
  wxChoice* m_pHarmonicsChoice = nullptr;
  qelGraph* m_pGraph = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleThdAnalysis);
  wxDECLARE_EVENT_TABLE();
};
