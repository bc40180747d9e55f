/*
 * Offers lists for a burst's frequency, level, length and analysis window, and builds that burst
 * for the run and plot in qelBurstDialog. The four choices live in static members, so all
 * instances share them and they outlast the dialog. CreateControls fills the lists from them, the
 * handlers write a new selection back, and makeBurst reads them when a run starts. A selection
 * alone starts no run; the Refresh button does, through the base class's event table.
 */
#include "gui/tweak/measure/TweakModuleTransient.h"

#include "convolver/measure/qelTestBurst.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Each start value has to equal an item of its list once cut to an integer, or that list opens
// with nothing selected: 300 finds "300 Hz" and 0 finds "0 dB".
float TweakModuleTransient::s_fFrequency = 300.0f;
float TweakModuleTransient::s_fLevel = 0.0f;
float TweakModuleTransient::s_fTransientLength = 100.0f;
float TweakModuleTransient::s_fAnalysisLength = 1000.0f;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleTransient, qelBurstDialog);

wxBEGIN_EVENT_TABLE(TweakModuleTransient, qelBurstDialog)
  EVT_CHOICE(10035, TweakModuleTransient::OnFrequencySelected)
  EVT_CHOICE(10036, TweakModuleTransient::OnLevelSelected)
  EVT_CHOICE(10038, TweakModuleTransient::OnTransientLengthSelected)
  EVT_CHOICE(10081, TweakModuleTransient::OnAnalysisLengthSelected)
wxEND_EVENT_TABLE()

TweakModuleTransient::TweakModuleTransient(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& position, const wxSize& size, long style) {
  // The members' default initialisers have run before this body, so whatever Create stores in them
  // stays.
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void TweakModuleTransient::Init() {
  m_pFrequencyChoice = nullptr;
  m_pLevelChoice = nullptr;
  m_pTransientChoice = nullptr;
  m_pAnalysisChoice = nullptr;
  m_pGraph = nullptr;
}

void TweakModuleTransient::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, 0, 5);
  // The lists under their names; Refresh and then Done on the lists' row, as in the
  // other measurement windows.
  auto* grid = new wxFlexGridSizer(2, 6, 0, 0);
  row->Add(grid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  for (const char* label : {"Burst frequency", "Peak volume", "Transient length", "Analysis length"})
    grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(label)), 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  // Two empty cells fill up the six-column label row; without them the first two lists would slide
  // up beside the labels.
  grid->AddSpacer(0);
  grid->AddSpacer(0);
  // Labels, ids, the lists array and the member assignments below all rely on this one order, so a
  // new list has to be inserted at the same place in each.
  const wxWindowID ids[] = {10035, 10036, 10038, 10081};
  wxChoice* lists[4];
  for (int i = 0; i < 4; ++i) {
    lists[i] = new wxChoice(this, ids[i], wxDefaultPosition, wxSize(128, -1), 0, nullptr, 0, wxDefaultValidator, "choice");
    grid->Add(lists[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }
  grid->Add(new wxButton(this, 10033, _("Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* done = new wxButton(this, wxID_CANCEL, _("Done"));
  done->SetDefault();
  grid->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pFrequencyChoice = lists[0];
  m_pLevelChoice = lists[1];
  m_pTransientChoice = lists[2];
  m_pAnalysisChoice = lists[3];
  m_pGraph = qelMeasureControls::makeGraph(this, 10032, wxSize(-1, 400), -1.0f, -1.0f);
  top->Add(m_pGraph, 0, wxEXPAND | wxALL, 5);

  qelMeasureControls::fill(m_pFrequencyChoice, qelMeasureControls::burstFrequencies(), s_fFrequency);
  qelMeasureControls::fill(m_pLevelChoice, qelMeasureControls::burstLevels(), s_fLevel);
  qelMeasureControls::fill(m_pTransientChoice,
                           {{"1 ms", 1}, {"2 ms", 2}, {"5 ms", 5}, {"10 ms", 10}, {"25 ms", 25}, {"50 ms", 50},
                            {"100 ms", 100}, {"500 ms", 500}, {"1000 ms", 1000}},
                           s_fTransientLength);
  // Values are milliseconds whatever the label says, so "1 sec" carries 1000 and matches the start
  // value of s_fAnalysisLength.
  qelMeasureControls::fill(m_pAnalysisChoice, {{"10 ms", 10}, {"100 ms", 100}, {"1 sec", 1000}, {"5 sec", 5000}},
                           s_fAnalysisLength);
  m_pStage = nullptr;
}

// The settings are read at the moment of the call, so a changed list takes effect with the next
// run and not before.
std::vector<float> TweakModuleTransient::makeBurst(float fs) const { return qelTestBurst::transient(s_fFrequency, s_fLevel, s_fTransientLength, s_fAnalysisLength, fs); }

wxColour TweakModuleTransient::outputAxisColour() const { return wxColour(128, 33, 33); }

wxColour TweakModuleTransient::inputAxisColour() const { return wxColour(66, 66, 192); }

void TweakModuleTransient::OnFrequencySelected(wxCommandEvent&) {
  // The current value doubles as the fallback, so an event without a selection leaves the setting
  // as it was.
  s_fFrequency = qelMeasureControls::selected(m_pFrequencyChoice, s_fFrequency);
}

void TweakModuleTransient::OnLevelSelected(wxCommandEvent&) {
  s_fLevel = qelMeasureControls::selected(m_pLevelChoice, s_fLevel);
}

void TweakModuleTransient::OnTransientLengthSelected(wxCommandEvent&) {
  s_fTransientLength = qelMeasureControls::selected(m_pTransientChoice, s_fTransientLength);
}

void TweakModuleTransient::OnAnalysisLengthSelected(wxCommandEvent&) {
  s_fAnalysisLength = qelMeasureControls::selected(m_pAnalysisChoice, s_fAnalysisLength);
}
