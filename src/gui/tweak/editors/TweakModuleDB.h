#pragma once

// A level page's editor: one level in dB kept in step with the module's gain arrays
// (logic in qelTweakDBLogic). It keeps the default position instead of centring.

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakDBLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleDB : public qelTweakEditorFrame {
 public:
  TweakModuleDB();
  TweakModuleDB(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Level",
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = kResizableStyle);

  void set(float* level, float* gains, float* inverseGains, int32_t count) {
    m_logic.set(level, gains, inverseGains, count, getModule());
  }
  void set(float* level, double* gains, double* inverseGains, int32_t count) {
    m_logic.set(level, gains, inverseGains, count, getModule());
  }

  void OnLevelScroll(wxScrollEvent&) { m_logic.onLevelScroll(); }
  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakDBLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleDB);
  wxDECLARE_EVENT_TABLE();
};
