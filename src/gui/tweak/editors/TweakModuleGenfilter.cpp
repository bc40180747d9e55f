/*
 * Builds the filter editor's window and hands filter records to its logic. CreateControls() fills
 * a two-column grid with a control on the left and its marker text on the right, followed by a
 * legend and the Done button. The two set() overloads take the same path for either filter
 * precision: the record, the filters and the frame's module go to m_logic, then the window is laid
 * out again. The sliders have separate handlers, so the logic is told which field moved.
 */
#include "gui/tweak/editors/TweakModuleGenfilter.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>

using L = qelTweakGenfilterLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleGenfilter, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleGenfilter, qelTweakEditorFrame)
  EVT_CHOICE(L::kType, TweakModuleGenfilter::OnTypeSelected)
  EVT_COMMAND_SCROLL(L::kFrequency, TweakModuleGenfilter::OnFrequencyScroll)
  EVT_COMMAND_SCROLL(L::kBandGain, TweakModuleGenfilter::OnBandGainScroll)
  EVT_COMMAND_SCROLL(L::kQ, TweakModuleGenfilter::OnQScroll)
  EVT_COMMAND_SCROLL(L::kOverallGain, TweakModuleGenfilter::OnOverallGainScroll)
  EVT_BUTTON(L::kDone, TweakModuleGenfilter::OnDoneClick)
  EVT_CLOSE(TweakModuleGenfilter::OnCloseWindow)
wxEND_EVENT_TABLE()

TweakModuleGenfilter::TweakModuleGenfilter() = default;

TweakModuleGenfilter::TweakModuleGenfilter(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleGenfilter::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = qelTweakSizers::addTwoColumnGrid(top);
  // These texts all share wxID_STATIC, so a window id cannot tell them apart; registering each one
  // under a logical id lets the view find it.
  auto marker = [&](int32_t logicalId) {
    auto* t = new wxStaticText(this, wxID_STATIC, " ");
    m_view.registerControl(logicalId, t);
    grid->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };

  wxArrayString types;
  // The position in this array becomes the list index, since the choice is created without
  // sorting: the first name is index 0.
  for (const char* name : qelFilterTypeEntries) types.Add(wxGetTranslation(wxString::FromUTF8(name)));
  grid->Add(new wxChoice(this, L::kType, wxDefaultPosition, wxSize(200, -1), types, 0), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  marker(L::kTypeMarker);
  // Must keep the order of L::kSliders, because one index picks both the slider and its marker.
  const int32_t markers[L::kSliderCount] = {L::kFrequencyMarker, L::kBandGainMarker, L::kQMarker,
                                            L::kOverallGainMarker};
  for (int i = 0; i < L::kSliderCount; ++i) {
    grid->Add(qelTweakCreateSlider(this, L::kSliders[i]), 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 5);
    marker(markers[i]);
  }
  auto* legend = new wxStaticText(this, wxID_STATIC, " ");
  m_view.registerControl(L::kLegend, legend);
  grid->Add(legend, 0, wxEXPAND | wxALL, 5);
  qelTweakSizers::addBlank(this, grid, wxALIGN_LEFT);
  grid->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER | wxALL, 5);
}

void TweakModuleGenfilter::set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count,
                               int32_t options) {
  // The cast keeps the option bits as they are: -1 arrives as 0xFFFFFFFF. The module is looked up
  // at this call, so the frame needs to have it by then.
  m_logic.set(settings, filters, count, static_cast<uint32_t>(options), getModule());
  // Comes after the logic, so that texts changed by the binding are placed at their new sizes.
  Layout();
}

void TweakModuleGenfilter::set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count,
                               int32_t options) {
  m_logic.set(settings, filters, count, static_cast<uint32_t>(options), getModule());
  Layout();
}
