/*
 * Builds a small modal dialog of six sliders over a caller-owned qelTubeStageParams and edits that
 * record in place. CreateControls makes the sliders, then set points five of them straight at
 * their fields through m_pfBound, so they need no handler here. The sixth uses another unit and
 * goes through OnGridPlateScroll. Edits land at once, so Done and the close box both just end the
 * modal loop; there is no cancel.
 */
#include "gui/tweak/tube/Tubeinternalproperties.h"

#include "dsp/tube/qelTubeStageParams.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/tube/qelCheckedFloat.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(Tubeinternalproperties, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(Tubeinternalproperties, qelTweakEditorFrame)
  EVT_CLOSE(Tubeinternalproperties::OnCloseWindow)
  EVT_COMMAND_SCROLL(10005, Tubeinternalproperties::OnGridPlateScroll)
  EVT_BUTTON(10030, Tubeinternalproperties::OnDoneClick)
wxEND_EVENT_TABLE()

Tubeinternalproperties::Tubeinternalproperties(wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& position, const wxSize& size, long style) {
  // Create runs in the body, after the member initialisers, so a virtual call it makes reaches
  // this class's Init and CreateControls, and the pointers they set are not reset to null
  // afterwards.
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void Tubeinternalproperties::Init() {
  m_pMu = m_pEx = m_pKg1 = m_pKp = m_pKvb = m_pGridPlate = nullptr;
}

void Tubeinternalproperties::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  struct Row {
    const char* label;
    wxWindowID id;
    float log, min, max;
    const char* format;
    qelSlider** member;
  };
  // KG1 reaches down to 100: the stock tubes have 290.9 to 330, which a floor of 500 would
  // change just by opening this dialog.
  const Row rows[] = {
      {"MU", 10000, 1, 2, 150, "%.02f", &m_pMu},
      {"EX", 10002, 3, 1, 3, "%.05f", &m_pEx},
      {"KG1", 10001, 3, 100, 3000, "%.02f", &m_pKg1},
      {"KP", 10003, 5, 20, 3000, "%.02f", &m_pKp},
      {"KVB", 10004, 3, 10, 2000, "%.02f", &m_pKvb},
      {"Grid-Plate capacitance", 10005, 4, 0.1f, 10, "%.02f pFarad", &m_pGridPlate},
  };
  for (const Row& row : rows) {
    auto* s = new qelSlider(this, row.id, wxDefaultPosition, wxSize(200, 24), wxNO_BORDER);
    s->m_fLog = row.log;
    // The Tweak editors' horizontal thumb: the skin has no thumb of kind 0.
    s->setType(1);
    s->setSkinPath("skins");
    s->setValue(1.0f);
    s->setVertical(false);
    s->setLabel(row.label);
    s->setMax(row.max);
    s->setMin(row.min);
    s->setValuePrintf(row.format);
    top->Add(s, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);
    *row.member = s;
  }
  top->Add(new wxStaticText(this, wxID_STATIC, _("For details, please see\nthe user guide, chapter \"Tube stages\".")), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  top->Add(new wxButton(this, 10030, _("Done")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void Tubeinternalproperties::set(qelTubeStageParams* params) {
  m_pParams = params;
  if (params == nullptr) return;
  const std::pair<qelSlider*, float*> law[] = {
      {m_pMu, &params->fMu}, {m_pEx, &params->fEx}, {m_pKg1, &params->fKg1}, {m_pKp, &params->fKp}, {m_pKvb, &params->fKvb}};
  for (const auto& [slider, word] : law) {
    // Bound before setValue, so the clamped value lands in the record too.
    slider->m_pfBound = word;
    slider->setValue(qelCheckedFloat(*word));
  }
  // Not bound, because the field is in farads and the slider in picofarads. A field of 2e-12 shows
  // as 2.00, and the scroll handler multiplies by 1e-12 on the way back.
  m_pGridPlate->setValue(qelCheckedFloat(params->fCgp) / 1e-12f);
}

// Ends ShowModal and leaves destruction to the caller, which may hold the dialog on its stack.
void Tubeinternalproperties::OnCloseWindow(wxCloseEvent&) { EndModal(0); }

void Tubeinternalproperties::OnGridPlateScroll(wxScrollEvent&) {
  if (m_pParams) m_pParams->fCgp = m_pGridPlate->getValue() * 1e-12f;
}

void Tubeinternalproperties::OnDoneClick(wxCommandEvent&) { EndModal(0); }
