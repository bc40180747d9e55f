// Every process-wide hook that the lower layers leave for the window or the application is
// installed by the program's own start-up (qelProgramHooks, what MyApp makes): a hook that
// nothing installs leaves its keys dead in the running program while every unit test, which
// installs its own, passes. The hooks are found in the headers, so a new one fails here until
// the start-up installs it (or it is listed with the reason it needs no installation).

#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelProgramHooks.h"
#include "engine/qelFileChooser.h"
#include "framework/II_miscMainGuiFactory.h"
#include "framework/II_miscPanelFactory.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelMessagePresenter.h"
#include "framework/qelModuleRegistry.h"
#include "gui/framework/panel/II_miscModuleChooser.h"
#include "gui/framework/tweak/II_miscTweakEditorFactory.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "modules/vsthost/qelVSThost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Whether an installer that answers the previous one has something installed: takes it
// out and puts it back.
template <typename T>
bool swapsInstalled(T* (*install)(T*)) {
  T* previous = install(nullptr);
  install(previous);
  return previous != nullptr;
}

bool registrationsInstalled() {
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  const int32_t index = qelModuleRegistry::findCoreIndex(cores, "convolver");
  return index >= 0 && cores[index].floatFactory != nullptr;
}

struct Hook {
  std::function<bool()> installed;  // null: needs no installation, for the reason given
  const char* reason = "";
  bool staysAtExit = false;          // registrations outlive the hooks object
};

// Each entry is "<header below src/> <function>".
const std::map<std::string, Hook>& knownHooks() {
  static const std::map<std::string, Hook> hooks = {
      {"framework/qelGuiNotifier.h qelInstallGuiNotifier", {[] { return qelGetGuiNotifier() != nullptr; }}},
      {"framework/II_miscMainGuiFactory.h qelInstallMainGuiFactory",
       {[] { return qelGetMainGuiFactory() != nullptr; }}},
      {"framework/II_miscPanelFactory.h qelInstallPanelFactory", {[] { return qelPanelFactory() != nullptr; }}},
      {"framework/qelMessagePresenter.h qelMessageSetPresenter",
       {[] { return swapsInstalled(&qelMessageSetPresenter); }}},
      {"framework/qelLog.h qelLogSetWriter",
       {nullptr, "the session log installs itself when the log option is on"}},
      {"framework/qelModuleRegistry.h install", {&registrationsInstalled, "", true}},
      {"engine/qelFileChooser.h qelInstallFileChooser", {[] { return qelGetFileChooser() != nullptr; }}},
      {"modules/qelModuleRegistrations.h qelInstallModuleRegistrations", {&registrationsInstalled, "", true}},
      {"modules/vsthost/qelVSThost.h setManagerRunner", {&qelVSThost::hasManagerRunner}},
      {"modules/vsthost/qelVSThost.h setBusyIndicator", {&qelVSThost::hasBusyIndicator}},
      {"modules/vsthost/qelVSThost.h setEditorHooks", {&qelVSThost::hasEditorHooks}},
      {"modules/vsthost/qelVSThost.h setChainSaveRunner", {&qelVSThost::hasChainSaveRunner}},
      {"gui/framework/tweak/II_miscTweakEditorFactory.h qelInstallTweakEditorFactory",
       {[] { return qelGetTweakEditorFactory() != nullptr; }}},
      {"gui/framework/panel/II_miscModuleChooser.h qelInstallModuleChooser",
       {[] { return qelModuleChooser() != nullptr; }}},
      {"gui/panels/II_miscPanelDialogs.h qelInstallPanelDialogs",
       {[] { return swapsInstalled(&qelInstallPanelDialogs); }}},
      {"gui/input/qelInputState.h install", {nullptr, "the toolkit's own key and pointer state is the default"}},
      // The GUI's installers of the hooks above.
      {"gui/framework/main/qelMainGuiFactory.h qelInstallGuiFactories",
       {[] { return qelGetMainGuiFactory() != nullptr && qelGetFileChooser() != nullptr; }}},
      {"gui/vsthost/qelVSTEditorProxy.h installHooks", {&qelVSThost::hasEditorHooks}},
      {"gui/vsthost/VSTpluginsgui.h installManager", {&qelVSThost::hasManagerRunner}},
      {"gui/vsthost/qelVSTBusyCursor.h install", {&qelVSThost::hasBusyIndicator}},
  };
  return hooks;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The name a header line declares when it is an installer or a hook setter: qelInstall…,
// install…, qel…SetPresenter / qel…SetWriter, set…Hooks / set…Runner / set…Indicator. A
// declaration names a type before the function; a call or a comment does not.
std::string hookDeclaredBy(const std::string& line) {
  const size_t open = line.find('(');
  if (open == std::string::npos) return std::string();
  size_t begin = open;
  while (begin > 0 && (std::isalnum(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '_')) --begin;
  const std::string name = line.substr(begin, open - begin);
  const std::string before = line.substr(0, begin);
  const size_t first = before.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::string lead = before.substr(first);
  if (startsWith(lead, "//") || startsWith(lead, "*") || startsWith(lead, "return")) return std::string();
  if (before.find_first_of(" *&", first) == std::string::npos) return std::string();
  // qelInstall followed by a word ("qelInstallationDir" is a path, not an installer).
  const auto word = [&name](size_t at) {
    return at == name.size() || std::isupper(static_cast<unsigned char>(name[at]));
  };
  const bool installer = (startsWith(name, "qelInstall") && word(10)) || (startsWith(name, "install") && word(7));
  const bool presenter = startsWith(name, "qel") && (endsWith(name, "SetPresenter") || endsWith(name, "SetWriter"));
  const bool setter = startsWith(name, "set") && (endsWith(name, "Hooks") || endsWith(name, "Runner") ||
                                                  endsWith(name, "Indicator"));
  return installer || presenter || setter ? name : std::string();
}

// Every such declaration in the headers of the layers below the application.
std::set<std::string> hooksDeclaredInCode() {
  const std::filesystem::path src = std::filesystem::path(QEL_SOURCE_DIR) / "src";
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
    if (startsWith(relative, "app/")) continue;  // the application is the installer
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line))
      if (const std::string name = hookDeclaredBy(line); !name.empty()) found.insert(relative + " " + name);
  }
  return found;
}

TEST(ProgramHooks, EveryHookDeclaredInTheCodeIsKnownHere) {
  const std::set<std::string> declared = hooksDeclaredInCode();
  ASSERT_GE(declared.size(), 15u) << "the scan of the headers found too little";
  for (const std::string& hook : declared)
    EXPECT_TRUE(knownHooks().count(hook)) << hook << ": a new hook; install it in qelProgramHooks and list it here";
  for (const auto& [hook, probe] : knownHooks())
    EXPECT_TRUE(declared.count(hook)) << hook << ": listed here but no longer declared";
}

TEST(ProgramHooks, TheProgramsStartUpInstallsEveryHookAndTakesThemAwayAtExit) {
  qelFormatWrapperLive wrapper;
  {
    qelProgramHooks hooks(wrapper);
    for (const auto& [hook, probe] : knownHooks()) {
      if (!probe.installed) continue;
      EXPECT_TRUE(probe.installed()) << hook << " is not installed by the program's start-up";
    }
  }
  for (const auto& [hook, probe] : knownHooks()) {
    if (!probe.installed || probe.staysAtExit) continue;
    EXPECT_FALSE(probe.installed()) << hook << " is still installed after the program's hooks went";
  }
}

}  // namespace
