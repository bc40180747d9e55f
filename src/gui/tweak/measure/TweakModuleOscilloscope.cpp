#include "gui/tweak/measure/TweakModuleOscilloscope.h"

#include "convolver/measure/qelTestBurst.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

float TweakModuleOscilloscope::s_fFrequency = 300.0f;
float TweakModuleOscilloscope::s_fLevel = 0.0f;
float TweakModuleOscilloscope::s_fPeriods = 4.0f;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleOscilloscope, qelBurstDialog);

wxBEGIN_EVENT_TABLE(TweakModuleOscilloscope, qelBurstDialog)
  EVT_CHOICE(10035, TweakModuleOscilloscope::OnFrequencySelected)
  EVT_CHOICE(10036, TweakModuleOscilloscope::OnLevelSelected)
  EVT_CHOICE(10038, TweakModuleOscilloscope::OnPeriodsSelected)
wxEND_EVENT_TABLE()

TweakModuleOscilloscope::TweakModuleOscilloscope(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                 const wxPoint& position, const wxSize& size, long style) {
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void TweakModuleOscilloscope::Init() {
  m_pFrequencyChoice = nullptr;
  m_pLevelChoice = nullptr;
  m_pPeriodsChoice = nullptr;
  m_pGraph = nullptr;
}

void TweakModuleOscilloscope::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, 0, 5);
  m_pFrequencyChoice = new wxChoice(this, 10035);
  m_pLevelChoice = new wxChoice(this, 10036);
  m_pPeriodsChoice = new wxChoice(this, 10038);
  for (wxChoice* c : {m_pFrequencyChoice, m_pLevelChoice, m_pPeriodsChoice})
    row->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(20, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, 10033, _("Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* done = new wxButton(this, wxID_CANCEL, _("Done"));
  done->SetDefault();
  row->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pGraph = qelMeasureControls::makeGraph(this, 10032, wxSize(-1, 400), -1.0f, -1.0f);
  top->Add(m_pGraph, 0, wxEXPAND | wxALL, 5);

  qelMeasureControls::fill(m_pFrequencyChoice, qelMeasureControls::burstFrequencies(), s_fFrequency);
  qelMeasureControls::fill(m_pLevelChoice, qelMeasureControls::burstLevels(), s_fLevel);
  qelMeasureControls::fill(m_pPeriodsChoice,
                           {{"1 period", 1}, {"2 periods", 2}, {"3 periods", 3}, {"4 periods", 4}, {"5 periods", 5},
                            {"6 periods", 6}, {"7 periods", 7}, {"8 periods", 8}, {"9 periods", 9}, {"10 periods", 10}},
                           s_fPeriods);
  m_pStage = nullptr;
}

std::vector<float> TweakModuleOscilloscope::makeBurst(float fs) const { return qelTestBurst::sine(s_fFrequency, s_fLevel, s_fPeriods, fs); }

wxColour TweakModuleOscilloscope::outputAxisColour() const { return wxColour(128, 66, 66); }

wxColour TweakModuleOscilloscope::inputAxisColour() const { return wxColour(92, 92, 192); }

void TweakModuleOscilloscope::OnFrequencySelected(wxCommandEvent&) {
  s_fFrequency = qelMeasureControls::selected(m_pFrequencyChoice, s_fFrequency);
}

void TweakModuleOscilloscope::OnLevelSelected(wxCommandEvent&) {
  s_fLevel = qelMeasureControls::selected(m_pLevelChoice, s_fLevel);
}

void TweakModuleOscilloscope::OnPeriodsSelected(wxCommandEvent&) {
  s_fPeriods = qelMeasureControls::selected(m_pPeriodsChoice, s_fPeriods);
}
