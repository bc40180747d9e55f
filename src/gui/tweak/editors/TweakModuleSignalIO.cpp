#include "gui/tweak/editors/TweakModuleSignalIO.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/statbox.h>

using L = qelTweakSignalIOLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleSignalIO, qelTweakEditorFrame);

// Every control of a kind shares one handler; the slot is found by the event's id.
#define QEL_SIGNAL_SLOT_EVENTS(n)                                                       \
  EVT_CHECKBOX(L::kSlotIds[n].enable, TweakModuleSignalIO::OnEnableClick)               \
  EVT_CHOICE(L::kSlotIds[n].type, TweakModuleSignalIO::OnTypeSelected)                  \
  EVT_COMMAND_SCROLL(L::kSlotIds[n].gain, TweakModuleSignalIO::OnFilterSliderScroll)    \
  EVT_COMMAND_SCROLL(L::kSlotIds[n].frequency, TweakModuleSignalIO::OnFilterSliderScroll) \
  EVT_COMMAND_SCROLL(L::kSlotIds[n].q, TweakModuleSignalIO::OnFilterSliderScroll)

wxBEGIN_EVENT_TABLE(TweakModuleSignalIO, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleSignalIO::OnCloseWindow)
  EVT_COMMAND_SCROLL(L::kInputLevel, TweakModuleSignalIO::OnInputLevelScroll)
  QEL_SIGNAL_SLOT_EVENTS(0)
  QEL_SIGNAL_SLOT_EVENTS(1)
  QEL_SIGNAL_SLOT_EVENTS(2)
  QEL_SIGNAL_SLOT_EVENTS(3)
  QEL_SIGNAL_SLOT_EVENTS(4)
  QEL_SIGNAL_SLOT_EVENTS(5)
  EVT_BUTTON(L::kDone, TweakModuleSignalIO::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleSignalIO::TweakModuleSignalIO() = default;

TweakModuleSignalIO::TweakModuleSignalIO(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

namespace {
const qelTweakSliderForm& formOf(int32_t id) {
  for (const qelTweakSliderForm& s : L::sliders())
    if (s.id == id) return s;
  return L::sliders().front();
}
}  // namespace

wxSizer* TweakModuleSignalIO::slotColumn(wxWindow* parent, const L::SlotIds& ids) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxCheckBox(parent, ids.enable, _("Enable")), 0, wxALIGN_LEFT | wxALL, 5);
  wxArrayString types;
  for (const char* name : qelFilterTypeEntries) types.Add(wxGetTranslation(wxString::FromUTF8(name)));
  column->Add(new wxChoice(parent, ids.type, wxDefaultPosition, wxSize(200, -1), types, 0), 0, wxALL, 5);
  for (int32_t id : {ids.gain, ids.frequency, ids.q})
    column->Add(qelTweakCreateSlider(parent, formOf(id)), 0, wxALL, 5);
  return column;
}

void TweakModuleSignalIO::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* inputBox = new wxStaticBox(this, wxID_ANY, _("Input shaping"));
  auto* input = new wxStaticBoxSizer(inputBox, wxVERTICAL);
  row->Add(input, 0, wxALL, 5);
  auto* inputHead = new wxBoxSizer(wxHORIZONTAL);
  input->Add(inputHead, 0, wxALL, 5);
  auto* inputPicture = new qelStaticBitmap(inputBox, L::kInputPicture, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
  inputPicture->setBitmapFile("skins/tweak_input.png");
  inputHead->Add(inputPicture, 0, wxALL, 5);
  inputHead->Add(qelTweakCreateSlider(inputBox, formOf(L::kInputLevel)), 0, wxALIGN_BOTTOM | wxALL, 5);
  for (int s = 0; s < 3; ++s) input->Add(slotColumn(inputBox, L::kSlotIds[s]), 0, wxALL, 5);

  row->Add(new wxStaticText(this, 5105, "->"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* outputBox = new wxStaticBox(this, wxID_ANY, _("Output shaping"));
  auto* output = new wxStaticBoxSizer(outputBox, wxVERTICAL);
  row->Add(output, 0, wxALL, 5);
  auto* outputPicture =
      new qelStaticBitmap(outputBox, L::kOutputPicture, wxDefaultPosition, wxDefaultSize, wxNO_BORDER);
  outputPicture->setBitmapFile("skins/tweak_output.png");
  output->Add(outputPicture, 0, wxALL, 5);
  for (int s = 3; s < 6; ++s) output->Add(slotColumn(outputBox, L::kSlotIds[s]), 0, wxALL, 5);

  top->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}
