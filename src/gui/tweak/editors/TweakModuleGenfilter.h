#pragma once

// The generic filter editor: one filter record of a module and its filters of either
// precision, edited live (logic in qelTweakGenfilterLogic). Panels bind it through the
// module's setupFilterTweak; every apply holds the frame's module's engine lock.

#include "framework/II_miscFilterEditor.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakGenfilterLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleGenfilter : public qelTweakEditorFrame, public II_miscFilterEditor {
 public:
  TweakModuleGenfilter();
  TweakModuleGenfilter(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Tweak",
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = kResizableStyle);

  void set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, int32_t options) override;
  void set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, int32_t options) override;

  void OnTypeSelected(wxCommandEvent&) { m_logic.onTypeSelected(); }
  void OnFrequencyScroll(wxScrollEvent&) { m_logic.onScroll(qelTweakGenfilterLogic::Field::Frequency); }
  void OnBandGainScroll(wxScrollEvent&) { m_logic.onScroll(qelTweakGenfilterLogic::Field::BandGain); }
  void OnQScroll(wxScrollEvent&) { m_logic.onScroll(qelTweakGenfilterLogic::Field::Q); }
  void OnOverallGainScroll(wxScrollEvent&) { m_logic.onScroll(qelTweakGenfilterLogic::Field::OverallGain); }
  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakGenfilterLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleGenfilter);
  wxDECLARE_EVENT_TABLE();
};
