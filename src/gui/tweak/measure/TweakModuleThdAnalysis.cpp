#include "gui/tweak/measure/TweakModuleThdAnalysis.h"

#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelThdAnalysis.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

float thdToneFrequency = 150.0f;
float thdToneLevel = 0.0f;
int32_t thdHarmonicCount = 6;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleThdAnalysis, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleThdAnalysis, qelTweakEditorFrame)
  EVT_CHOICE(10035, TweakModuleThdAnalysis::OnToneSelected)
  EVT_CHOICE(10036, TweakModuleThdAnalysis::OnLevelSelected)
  EVT_CHOICE(10038, TweakModuleThdAnalysis::OnHarmonicsSelected)
  EVT_BUTTON(10033, TweakModuleThdAnalysis::OnRefreshClick)
wxEND_EVENT_TABLE()

TweakModuleThdAnalysis::TweakModuleThdAnalysis(wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& position, const wxSize& size, long style) {
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void TweakModuleThdAnalysis::Init() {
  m_pToneChoice = nullptr;
  m_pLevelChoice = nullptr;
  m_pHarmonicsChoice = nullptr;
  m_pGraph = nullptr;
}

void TweakModuleThdAnalysis::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_LEFT, 0);
  m_pToneChoice = new wxChoice(this, 10035);
  m_pLevelChoice = new wxChoice(this, 10036);
  m_pHarmonicsChoice = new wxChoice(this, 10038);
  for (wxChoice* c : {m_pToneChoice, m_pLevelChoice, m_pHarmonicsChoice}) row->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(20, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, 10033, _("Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* done = new wxButton(this, wxID_CANCEL, _("Done"));
  done->SetDefault();
  row->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pGraph = qelMeasureControls::makeGraph(this, 10032, wxSize(-1, 400), 5.0f, -1.0f);
  top->Add(m_pGraph, 0, wxEXPAND | wxALL, 5);

  qelMeasureControls::fill(m_pToneChoice,
                           {{"50 Hz", 50}, {"100 Hz", 100}, {"150 Hz", 150}, {"300 Hz", 300}, {"600 Hz", 600},
                            {"1000 Hz", 1000}, {"1500 Hz", 1500}, {"2000 Hz", 2000}, {"5000 Hz", 5000}},
                           thdToneFrequency);
  qelMeasureControls::fill(m_pLevelChoice,
                           {{"-64 dB", -64}, {"-48 dB", -48}, {"-16 dB", -16}, {"-8 dB", -8}, {"-3 dB", -3}, {"0 dB", 0},
                            {"3 dB", 3}, {"8 dB", 8}, {"16 dB", 16}, {"48 dB", 48}, {"64 dB", 64}},
                           thdToneLevel);
  qelMeasureControls::Items harmonics;
  static const char* const kLabels[] = {"1 harmonic",  "2 harmonics",  "3 harmonics",  "4 harmonics",
                                        "5 harmonics", "6 harmonics",  "7 harmonics",  "8 harmonics",
                                        "9 harmonics", "10 harmonics", "11 harmonics", "12 harmonics"};
  for (int32_t n = 1; n <= 12; ++n) harmonics.emplace_back(kLabels[n - 1], n);
  qelMeasureControls::fill(m_pHarmonicsChoice, harmonics, static_cast<float>(thdHarmonicCount));
}

void TweakModuleThdAnalysis::set(II_miscCoreAccess* core) {
  m_pCore = core;
  if (core == nullptr) return;
  qelSkipBracket bracket(*core);
  const float fs = core->getSampleRate();
  const float f0 = thdToneFrequency;
  m_pGraph->setXUnit("Hz", 0);
  m_pGraph->setYUnit("dB", 0);
  m_pGraph->setXRange(0.0f, fs * 0.5f, 0);
  m_pGraph->setYRange(-124.0f, 0.0f, 0);
  m_pGraph->setXAlinearity(qelThdAnalysis::xAlinearity(fs, f0), 0);
  m_pGraph->clearMarkers();
  const qelThdResult r = qelThdAnalysis::measure(*core, f0, thdToneLevel, thdHarmonicCount);
  for (const qelThdLine& line : r.lines) m_pGraph->addMarker(line.x, line.y, line.text, false, 0);
  m_pGraph->setCurve(r.levels.data(), static_cast<int>(r.levels.size()), 1, 0, wxColour(0, 0, 0), 0);
}

void TweakModuleThdAnalysis::OnToneSelected(wxCommandEvent&) {
  thdToneFrequency = qelMeasureControls::selected(m_pToneChoice, thdToneFrequency);
}

void TweakModuleThdAnalysis::OnLevelSelected(wxCommandEvent&) {
  thdToneLevel = qelMeasureControls::selected(m_pLevelChoice, thdToneLevel);
}

void TweakModuleThdAnalysis::OnHarmonicsSelected(wxCommandEvent&) {
  thdHarmonicCount =
      static_cast<int32_t>(qelMeasureControls::selected(m_pHarmonicsChoice, static_cast<float>(thdHarmonicCount)));
}

void TweakModuleThdAnalysis::OnRefreshClick(wxCommandEvent&) { set(m_pCore); }
