#pragma once

// The frequency-response measurement: the module's absolute magnitude (dB) and unwrapped
// phase from 0 Hz to half its rate, measured offline by the impulse run.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

class II_miscCoreAccess;
class qelGraph;
class qelSlider;

class TweakModuleFrequencyResponse : public qelTweakEditorFrame {
 public:
  TweakModuleFrequencyResponse() = default;
  TweakModuleFrequencyResponse(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                               long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  // Binds the module, measures it and shows the result.
  void set(II_miscCoreAccess* module);

  void OnRefreshClick(wxCommandEvent& event);
  void OnAlinearityScroll(wxScrollEvent& event);

  II_miscCoreAccess* m_pModule = nullptr;
  qelGraph* m_pGraph = nullptr;
  qelSlider* m_pSlider = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(TweakModuleFrequencyResponse);
  wxDECLARE_EVENT_TABLE();
};
