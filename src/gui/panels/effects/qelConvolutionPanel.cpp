#include "gui/panels/effects/qelConvolutionPanel.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelParamCodes.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/effects/qelDirectoryLister.h"
#include "gui/panels/effects/qelEffectTexts.h"
#include "gui/panels/effects/qelImpulseList.h"
#include "gui/panels/qelLiteralTip.h"
#include "gui/panels/qelPanelGuard.h"
#include "gui/panels/qelPanelLayouts.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;
using B = qelPanelBinding;
constexpr B kReverb[] = {
    B::custom("IDS_LOAD"),
    B::dropDown("IDS_DROPDOWN_FILES"),
    B::knob("IDS_WET_MIX", pc::kReverbAmount),
};
constexpr B kCabinet[] = {
    B::custom("IDS_LOAD"),
    B::toggle("IDS_FORCE_DOWNSAMPLING", pc::kForceDownsampling).quiet(),
    B::toggle("IDS_HIRES", pc::kHiRes).quiet(),
    B::dropDown("IDS_DROPDOWN_FILES"),
    B::knob("IDS_BASS", pc::kBassAdjust),
    B::knob("IDS_TREBLE", pc::kTrebleAdjust),
    B::knob("IDS_TYPE_A", pc::kStressA),
    B::knob("IDS_TYPE_B", pc::kStressB),
};
constexpr qelPanelLayout kReverbLayout{"reverb_3", "IDS_REVERB_3_GUI", "reverb_3_background.jpg", kReverb, false};
constexpr qelPanelLayout kCabinetLayout{"convolver", "IDS_CONVOLVER_GUI", "convolver_background.jpg", kCabinet, false};
[[maybe_unused]] const bool kListedReverbLayout = qelListPanelLayouts(kReverbLayout);
[[maybe_unused]] const bool kListedCabinetLayout = qelListPanelLayouts(kCabinetLayout);

const qelDirectoryLister*& installedLister() {
  static const qelDirectoryLister* lister = nullptr;
  return lister;
}

wxString installationFolder(const char* name) { return wxString::FromUTF8(qelInstallationDir()) + "/" + name; }

// The folders a panel lists: the user's own and the shipped ones, the user's first. The
// user's folder leads even before it exists, so that impulses the user puts there while
// the program runs show in the picker; the installation folder stands in when no folder
// is known.
wxArrayString impulseFolders(const char* name) {
  const std::string relative = std::string("/") + name;
  const std::string own = qelDataFilePath(relative);
  wxArrayString folders;
  if (!own.empty()) folders.Add(wxString::FromUTF8(own));
  for (const std::string& folder : qelShippedFolders(relative))
    if (folder != own) folders.Add(wxString::FromUTF8(folder));
  if (folders.empty()) folders.Add(installationFolder(name));
  return folders;
}
}  // namespace

qelConvolutionPanel::qelConvolutionPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position, bool cabinet)
    : qelEffectPanel(parent, module, engine, position, cabinet ? kCabinetLayout : kReverbLayout), m_bCabinet(cabinet) {
  if (m_bCabinet) {
    // A stress edit mutes and at once resumes: the engine fades in again from silence.
    for (const char* id : {"IDS_TYPE_A", "IDS_TYPE_B"}) {
      wrapGesture(id, nullptr, [this] {
        if (m_pEngine == nullptr) return;
        m_pEngine->doSkipProcessing(false, true);
        m_pEngine->dontSkipProcessing();
      });
    }
  }
}

qelModulePanel* qelConvolutionPanel::create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                            II_miscNativeAccess* engine, const wxPoint& position) {
  if (std::strcmp(typeName, "reverb_3") == 0) return new qelConvolutionPanel(parent, module, engine, position, false);
  if (std::strcmp(typeName, "convolver") == 0) return new qelConvolutionPanel(parent, module, engine, position, true);
  return nullptr;
}

void qelConvolutionPanel::setDirectoryLister(const qelDirectoryLister* lister) { installedLister() = lister; }

wxString& qelConvolutionPanel::lastLoadDir(bool cabinet) {
  static wxString reverb, speaker;  // one per class, never shared, never saved
  return cabinet ? speaker : reverb;
}

bool qelConvolutionPanel::OnCreatePanelAndControls() {
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  if (qelControl* load = member("IDS_LOAD"))
    load->setTipFormat(qelLiteralTip(qelLoadTipText(m_bCabinet, wxString::FromUTF8(qelDataDir()))), false);
  fillFileDropDown(impulseFolders(m_bCabinet ? "impulses" : "reverbs"));
  return loaded;
}

void qelConvolutionPanel::fillFileDropDown(const wxArrayString& folders) {
  auto* list = dynamic_cast<qelDropDown*>(member("IDS_DROPDOWN_FILES"));
  if (list == nullptr) return;
  list->clear();
  list->setFileDirectories(folders);
  static const qelDirectoryLister disk;
  const qelDirectoryLister& lister = installedLister() != nullptr ? *installedLister() : disk;
  std::vector<std::string> roots;
  for (const wxString& folder : folders) roots.push_back(folder.utf8_string());
  for (const qelImpulseList::Item& item : qelImpulseList::build(roots, lister))
    list->addItem(item.text, item.extra, 0, false);
}

wxString qelConvolutionPanel::loadStartFolder() {
  bool relative = true;
  getParameterBool(pc::kRelativePath, &relative);
  wxString name;
  getParameterString(pc::kImpulseName, &name);
  if (!name.empty()) {
    const std::string folder = m_bCabinet ? "/impulses/" : "/reverbs/";
    const std::string path = relative ? qelShippedFilePath(folder + name.utf8_string()) : name.utf8_string();
    const wxString current = wxFileName(wxString::FromUTF8(path)).GetPath();
    if (!current.empty() && wxDirExists(current)) return current;
  }
  const std::string shipped = qelShippedDataDir() + "/impulses";
  if (!qelShippedDataDir().empty() && wxDirExists(wxString::FromUTF8(shipped))) return wxString::FromUTF8(shipped);
  return installationFolder("impulses");
}

void qelConvolutionPanel::onCustomEvent(int row, wxEvent&) {
  if (row == rowOf("IDS_LOAD")) {
    loadFile();
  } else if (row == rowOf("IDS_DROPDOWN_FILES")) {
    pickFromList();
  }
}

void qelConvolutionPanel::pickFromList() {
  auto* list = dynamic_cast<qelDropDown*>(member("IDS_DROPDOWN_FILES"));
  if (list == nullptr) return;
  // A file picked in the selector but not in the list (copied in later) is sent by its
  // relative path; with nothing to name the module keeps its impulse.
  const wxString name = qelImpulseList::pickedName(list->getSelectedExtra(), list->getChosenFileRelative());
  if (name.empty()) return;
  setParameterBool(pc::kRelativePath, true, false);
  setParameterString(pc::kImpulseName, name, false);
  showPlayingImpulse();
}

void qelConvolutionPanel::loadFile() {
  wxString& lastDir = lastLoadDir(m_bCabinet);
  if (lastDir.empty()) lastDir = loadStartFolder();
  wxString path, folder;
  qelPanelGuard guard(*this);
  const bool chosen = qelPanelDialogs().chooseImpulseFile(this, lastDir, &path, &folder);
  // The dialog's loop may have run a rebuild that took the panel and its module away.
  if (!chosen || !guard.alive()) return;
  QEL_SCOPE(m_bCabinet ? "convolver_gui::OnButtonLoad" : "reverb_3_gui::OnButtonLoad");
  setParameterBool(pc::kRelativePath, false, false);
  setParameterString(pc::kImpulseName, path, false);
  // A module that refuses the file keeps the impulse that plays, and its name with it.
  showPlayingImpulse();
  lastDir = folder;
}

void qelConvolutionPanel::showPlayingImpulse() {
  auto* list = dynamic_cast<qelDropDown*>(member("IDS_DROPDOWN_FILES"));
  if (list == nullptr) return;
  bool relative = true;
  getParameterBool(pc::kRelativePath, &relative);
  wxString name;
  getParameterString(pc::kImpulseName, &name);
  const wxArrayString folders = impulseFolders(m_bCabinet ? "impulses" : "reverbs");
  // A file loaded by its full path from inside the impulse folders is named as the list
  // names it there, not by a path cut to the list's width.
  const wxString listed = relative ? name : qelImpulseList::listedName(folders, name);
  if (listed.empty() && !relative) {
    list->setCustomText(name);
  } else if (!list->selectByExtra(listed) && !listed.empty()) {
    // An impulse that came into the folders after the list was made (saved by Save as IR,
    // copied in) is listed afresh, so that the list names it at once.
    fillFileDropDown(folders);
    if (!list->selectByExtra(listed) && !relative) list->setCustomText(name);
  }
  QEL_LOG(QEL_LOG_STATUS, "The impulse list shows %s", list->faceText().utf8_str().data());
}

void qelConvolutionPanel::OnReflectPresetOnGUI() {
  beginRefresh();
  if (m_bCabinet) {
    reflectIds({"IDS_HIRES", "IDS_FORCE_DOWNSAMPLING"});
    showPlayingImpulse();
    reflectIds({"IDS_BASS", "IDS_TREBLE", "IDS_TYPE_A", "IDS_TYPE_B"});
  } else {
    // A reverb impulse loaded from a full path shows that path, as the cabinet's does.
    showPlayingImpulse();
    reflectIds({"IDS_WET_MIX"});
  }
}
