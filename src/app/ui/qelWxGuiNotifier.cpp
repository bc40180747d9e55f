#include "app/ui/qelWxGuiNotifier.h"

#include "app/host/qelFormatWrapper.h"
#include "app/splash/qelSplash.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/framework/header/chainHeaderPanel.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/main/qelSkinFile.h"
#include "gui/framework/midimap/qelMidiLearner.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/thread.h>

qelGenericGUI* qelWxGuiNotifier::mainGUI() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  return engine != nullptr ? engine->getGUIWindow() : nullptr;
}

void qelWxGuiNotifier::requestModuleRefresh() {
  if (!wxIsMainThread()) {
    if (wxTheApp) wxTheApp->CallAfter([this] { requestModuleRefresh(); });
    return;
  }
  if (qelGenericGUI* gui = mainGUI()) gui->refreshModuleConfiguration(false);
}

void qelWxGuiNotifier::rebuildModulePanelsNow() {
  if (qelGenericGUI* gui = mainGUI()) gui->refreshModuleConfiguration(true);
}

void qelWxGuiNotifier::requestDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) {
  // The main GUI checks, when the request's turn comes, that the module is still in the chain.
  if (qelGenericGUI* gui = mainGUI()) gui->postDefaultCabinet(module, impulse);
}

void qelWxGuiNotifier::requestChainHeaderRefresh() {
  // Only the panel's flag: the main GUI's timer shows the levels on the GUI thread.
  if (qelGenericGUI* gui = mainGUI())
    if (qelModulePanel* header = gui->chainHeader()) header->reflectPresetOnGUI(false);
}

void qelWxGuiNotifier::repaintChainHeader() {
  if (!wxIsMainThread()) {
    if (wxTheApp) wxTheApp->CallAfter([this] { repaintChainHeader(); });
    return;
  }
  if (qelGenericGUI* gui = mainGUI())
    if (auto* header = dynamic_cast<chainHeaderPanel*>(gui->chainHeader())) header->refillProgramLists();
}

void qelWxGuiNotifier::openAboutBox(wxWindow* parent, const std::vector<std::string>& lines) {
  auto* box = new qelSplash(parent, qelSkinFile("/skins/splash.jpg"), -1, 60000);
  for (const std::string& line : lines) box->addLine(line);
}

int32_t qelWxGuiNotifier::screenHeight() { return wxSystemSettings::GetMetric(wxSYS_SCREEN_Y); }

int32_t qelWxGuiNotifier::verticalScrollBarWidth() { return wxSystemSettings::GetMetric(wxSYS_VSCROLL_X); }

bool qelWxGuiNotifier::offerMidiToLearner(int32_t status, int32_t data1, int32_t data2) {
  return qelMidiLearner::offer(status, data1, data2);
}

bool qelWxGuiNotifier::isMidiLearnerOpen() { return qelMidiLearner::isOpen(); }

int32_t qelWxGuiNotifier::openMidiMap(wxWindow* parent, int32_t module, int32_t parameter) {
  // The dialog lists and edits the engine's own map: the wrapper answers only an empty
  // map of its own, so through it the list would stay empty.
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  return engine != nullptr ? qelMidiLearner::openMidiMap(parent, engine, module, parameter) : 0;
}
