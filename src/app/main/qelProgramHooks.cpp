#include "app/main/qelProgramHooks.h"

#include "app/main/qelLiveChainFile.h"
#include "app/main/qelLiveChainKeeper.h"

#include "app/ui/qelSeatlessDialogHook.h"
#include "app/ui/qelWxGuiNotifier.h"
#include "app/ui/qelWxMessagePresenter.h"
#include "framework/qelAppPaths.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelHeldMessagePresenter.h"
#include "framework/qelMessage.h"
#include "framework/qelPBlog.h"
#include "gui/framework/chooser/qelDialogModuleChooser.h"
#include "gui/framework/main/qelMainGuiFactory.h"
#include "gui/vsthost/VSTpluginsgui.h"
#include "gui/vsthost/qelVSTBusyCursor.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "modules/qelModuleRegistrations.h"
#include "modules/vsthost/qelVSThost.h"

#include <wx/app.h>

namespace {
// The insert button and the face menu's insert and replace entries choose through it.
qelDialogModuleChooser g_moduleChooser;
}  // namespace

qelProgramHooks::qelProgramHooks(qelFormatWrapper& wrapper)
    : m_pPresenter(std::make_unique<qelWxMessagePresenter>()),
      m_pHeldPresenter(std::make_unique<qelHeldMessagePresenter>(*m_pPresenter)),
      m_pNotifier(std::make_unique<qelWxGuiNotifier>(wrapper)),
      m_pSeatlessDialogs(std::make_unique<qelSeatlessDialogHook>()),
      m_pLiveChain(std::make_unique<qelLiveChainFile>(wrapper)),
      m_pChainKeeper(std::make_unique<qelLiveChainKeeper>(*m_pLiveChain)) {
  m_pSeatlessDialogs->Register();
  qelMessageSetPresenter(m_pHeldPresenter.get());
  qelMessageSetTitle("Tessaron Jyx");
  qelInstallGuiNotifier(m_pNotifier.get());
  qelInstallGuiFactories();
  qelInstallModuleChooser(&g_moduleChooser);
  qelInstallModuleRegistrations();
  qelVSTEditorProxy::installHooks();
  VSTpluginsgui::installManager();
  qelVSTBusyCursor::install();
  // The plug-in host says in its own box why it did not open a plug-in; the chain's box
  // would only come first.
  qelVSThost::setChainSaveRunner([this](std::string& failure) { return m_pLiveChain->write(&failure); });
  // The log stops from whichever thread logged; its box waits for the GUI thread (and,
  // at start, for the main window).
  qelPBlog::setStopReporter([](const std::string& text) {
    // The start's box of a data folder that cannot be written named the log already.
    if (!qelDataFolderAtStart().ok()) return;
    if (wxTheApp != nullptr) wxTheApp->CallAfter([text] { qelMessage(kQelBoxOkWarning, "%s", text.c_str()); });
  });
}

qelProgramHooks::~qelProgramHooks() {
  m_pSeatlessDialogs->Unregister();
  qelPBlog::setStopReporter(nullptr);
  qelVSThost::setBusyIndicator(nullptr);
  qelVSThost::setChainSaveRunner(nullptr);
  qelVSThost::setManagerRunner(nullptr);
  qelVSThost::setEditorHooks({});
  if (qelModuleChooser() == &g_moduleChooser) qelInstallModuleChooser(nullptr);
  qelRemoveGuiFactories();
  qelInstallGuiNotifier(nullptr);
  qelMessageSetPresenter(nullptr);
}
