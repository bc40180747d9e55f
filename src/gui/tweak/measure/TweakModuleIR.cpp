#include "gui/tweak/measure/TweakModuleIR.h"

#include "convolver/measure/qelImpulseFile.h"
#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelSpectrum.h"
#include "framework/qelAppPaths.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleIR, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleIR, qelTweakEditorFrame)
  EVT_BUTTON(10001, TweakModuleIR::OnRefreshClick)
  EVT_COMMAND_SCROLL(10000, TweakModuleIR::OnAlinearityScroll)
  EVT_BUTTON(10004, TweakModuleIR::OnSaveClick)
wxEND_EVENT_TABLE()

TweakModuleIR::TweakModuleIR(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                             const wxSize& size, long style) {
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

void TweakModuleIR::Init() {
  m_pReadout = nullptr;
  m_pGraph = nullptr;
  m_pSlider = nullptr;
}

void TweakModuleIR::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* first = new wxBoxSizer(wxHORIZONTAL);
  top->Add(first, 0, wxALIGN_RIGHT | wxALL, 5);
  m_pReadout = new wxStaticText(this, wxID_STATIC, _("Audio properties"));
  first->Add(m_pReadout, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* save = new wxButton(this, 10004, _("Save!"));
  save->SetDefault();
  first->Add(save, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pGraph = qelMeasureControls::makeGraph(this, 10032, wxSize(400, 300), 5.0f, -1.0f);
  top->Add(m_pGraph, 0, wxALL | wxEXPAND, 5);
  auto* second = new wxBoxSizer(wxHORIZONTAL);
  top->Add(second, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  second->Add(new wxButton(this, 10001, _("Refresh")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pSlider = qelMeasureControls::makeAlinearitySlider(this);
  second->Add(m_pSlider, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  Layout();
}

void TweakModuleIR::set(II_miscCoreAccess* module) {
  QEL_SCOPE("TweakModuleIR::set");
  m_pModule = module;
  if (module == nullptr) return;
  {
    qelSkipBracket bracket(*module);
    qelMeasureControls::prepareSpectrum(*m_pGraph, *m_pSlider, module->getSampleRate(), -64.0f, 6.0f);

    qelAlignedBuffer<float> mono;
    {
      QEL_SCOPE("TweakModuleIR::set");
      mono = qelOfflineRun::impulse(*module);
    }
    qelSpectrum s = qelSpectrum::analyse(mono.pData);
    // A response that rises above 0 dB is shown with its peak at 0 dB.
    for (float& m : s.magnitude) m -= s.peak;
    qelMeasureControls::showSpectrum(*m_pGraph, s, 2);
  }
  m_pReadout->SetLabel(wxString::Format("%d Hz, Stereo, 32 bit float.", static_cast<int>(module->getSampleRate())));
  Layout();
  Fit();
}

std::vector<float> TweakModuleIR::renderImpulse(int32_t* frames, int32_t* channels) {
  *channels = 2;
  return qelOfflineRun::renderImpulse(*m_pModule, *frames);
}

bool TweakModuleIR::saveTo(const wxString& chosen) {
  if (m_pModule == nullptr) return false;
  const wxFileName name(chosen);
  const wxString path = name.GetPathWithSep() + qelFileSelectorModel::withExtension(name.GetFullName(), "wav");
  int32_t frames = 0, channels = 0;
  std::vector<float> samples = renderImpulse(&frames, &channels);
  qelImpulseFile::normaliseAndTrim(samples, frames);
  const wxString problem =
      qelImpulseFile::save(path, samples, frames, static_cast<int32_t>(m_pModule->getSampleRate()));
  if (!problem.empty()) {
    qelMessage(kQelBoxOkInfo, "%s", problem.utf8_str().data());
    return false;
  }
  return true;
}

void TweakModuleIR::OnRefreshClick(wxCommandEvent&) { set(m_pModule); }

void TweakModuleIR::OnAlinearityScroll(wxScrollEvent&) { qelMeasureControls::followAlinearity(*m_pGraph, *m_pSlider); }

wxString TweakModuleIR::impulseFolder() {
  const std::string own = qelDataFilePath("/impulses");
  if (own.empty()) return wxGetHomeDir();
  const wxString folder = wxString::FromUTF8(own);
  // Made as the cabinet's list expects it; one that cannot be made lists nothing, and the
  // save then says why it failed.
  if (!wxDirExists(folder)) wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  return folder;
}

wxString TweakModuleIR::saveRoot(const wxString& start, const wxString& home) {
  const std::filesystem::path a = std::filesystem::path(start.utf8_string()).lexically_normal();
  const std::filesystem::path b = std::filesystem::path(home.utf8_string()).lexically_normal();
  std::filesystem::path common;
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) {
    if (i->empty()) break;  // the empty part a trailing separator leaves
    common /= *i;
  }
  return common.empty() ? start : wxString::FromUTF8(common.string());
}

void TweakModuleIR::OnSaveClick(wxCommandEvent&) {
  // It starts where the cabinet finds the user's impulses, and goes up as far as the home
  // folder, to save an impulse for another use.
  const wxString start = impulseFolder();
  const wxString path = qelFileSelector::chooseOnce(this, saveRoot(start, wxGetHomeDir()), "wav",
                                                    "Save Impulse Response", true, false, start);
  if (path.empty()) return;
  if (saveTo(path)) EndModal(1);
}
