#include "gui/tweak/measure/TweakModuleFrequencyResponse.h"

#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelSpectrum.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleFrequencyResponse, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleFrequencyResponse, qelTweakEditorFrame)
  EVT_BUTTON(10001, TweakModuleFrequencyResponse::OnRefreshClick)
  EVT_COMMAND_SCROLL(10000, TweakModuleFrequencyResponse::OnAlinearityScroll)
wxEND_EVENT_TABLE()

TweakModuleFrequencyResponse::TweakModuleFrequencyResponse(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                           const wxPoint& position, const wxSize& size, long style) {
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void TweakModuleFrequencyResponse::Init() {
  m_pModule = nullptr;
  m_pGraph = nullptr;
  m_pSlider = nullptr;
}

void TweakModuleFrequencyResponse::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  row->Add(new wxButton(this, 10001, _("Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* done = new wxButton(this, wxID_CANCEL, _("Done"));
  done->SetDefault();
  row->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pGraph = qelMeasureControls::makeGraph(this, 10032, wxSize(500, 400), 5.0f, -1.0f);
  m_pGraph->setYRange(-32.0f, 32.0f, 0);
  m_pGraph->setYRange(-10.0f, 10.0f, 1);
  top->Add(m_pGraph, 0, wxALL | wxEXPAND, 5);
  m_pSlider = qelMeasureControls::makeAlinearitySlider(this);
  top->Add(m_pSlider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void TweakModuleFrequencyResponse::set(II_miscCoreAccess* module) {
  m_pModule = module;
  if (module == nullptr) return;
  qelSkipBracket bracket(*module);
  qelMeasureControls::prepareSpectrum(*m_pGraph, *m_pSlider, module->getSampleRate(), -32.0f, 32.0f);
  qelAlignedBuffer<float> mono = qelOfflineRun::impulse(*module);
  const qelSpectrum s = qelSpectrum::analyse(mono.pData);
  const qelAxisRange magnitude = s.magnitudeAxis();
  m_pGraph->setYRange(magnitude.from, magnitude.to, 0);
  qelMeasureControls::showSpectrum(*m_pGraph, s, 1);
}

void TweakModuleFrequencyResponse::OnRefreshClick(wxCommandEvent&) { set(m_pModule); }

void TweakModuleFrequencyResponse::OnAlinearityScroll(wxScrollEvent&) {
  qelMeasureControls::followAlinearity(*m_pGraph, *m_pSlider);
}
