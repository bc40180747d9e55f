// The plug-in host's panel on the real chain module: what it shows once a plug-in has been
// chosen in the plug-in manager, with nothing saved in between.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/effects/vsthost_gui.h"
#include "framework/qelAppPaths.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestEngine.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class vsthostPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    qelVSThost::setManagerRunner([this](qelWindowHandle, bool*) {
      ++managerRuns;
      return chosen;
    });
    module.prepare();
    panel = new vsthost_gui(rig.frame, &module, &rig.effectEngine, wxPoint(0, 0));
    rig.finish(panel, {}, {});
  }
  void TearDown() override {
    panel->Destroy();
    qelVSThost::setManagerRunner(nullptr);
  }

  std::string productName() {
    return static_cast<qelStaticText*>(qelPanelRig::control(*panel, "IDS_PRODUCTNAME"))->m_sText.utf8_string();
  }
  std::vector<std::string> programs() {
    auto* list = static_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_PRESETS"));
    std::vector<std::string> names;
    for (const qelDropDownItem& item : list->m_items) names.push_back(item.text.utf8_string());
    return names;
  }

  qelTestMessagePresenter boxes;
  qelTestEngine engine;
  vsthost<float, 0> module{engine};
  qelEffectFakeModule unused;  // the rig's own module; this panel talks to the real one
  qelEffectPanelRig rig{unused};
  vsthost_gui* panel = nullptr;
  std::string chosen;
  int managerRuns = 0;
};

TEST_F(vsthostPanel, ShowsThePluginChosenInTheManager) {
  struct Case {
    std::string chosen;  // the manager's answer; empty: cancelled
    const char* name;
    bool editorUsable;
    std::vector<std::string> programs;
  };
  const Case cases[] = {
      {"", "Tessaron VST host", false, {}},
      {qelTestPlugin::path("gain"), "Qel Test Product", true, {"First", "Second"}},
      {"", "Qel Test Product", true, {"First", "Second"}},  // cancelled: the plug-in stays
      {qelTestPlugin::path("midi"), "Test Effect", true, {"First", "Second"}},
  };
  panel->OnReflectPresetOnGUI();
  EXPECT_EQ(productName(), "Tessaron VST host");
  int runs = 0;
  for (const Case& c : cases) {
    chosen = c.chosen;
    qelPanelRig::click(*panel, "IDS_LOAD");
    EXPECT_EQ(managerRuns, ++runs);
    EXPECT_EQ(productName(), c.name) << c.chosen;
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI"), c.editorUsable) << c.chosen;
    EXPECT_EQ(programs(), c.programs) << c.chosen;
  }
  // A later refresh (a preset change, the module switched) reads the same.
  panel->OnReflectPresetOnGUI();
  EXPECT_EQ(productName(), "Test Effect");
}

// EDITOR is greyed while no plug-in is loaded, from the panel's first showing on: its
// set-up refreshes the panel and then enables it for the switched-on module, and that
// step must not wake the key. Switching the module off and on keeps the rule.
TEST_F(vsthostPanel, EditorIsGreyedWhileNoPluginIsLoadedFromTheStart) {
  // As the panel's set-up runs: the refresh, then the module's enabling.
  panel->reflectPresetOnGUI(true);
  panel->OnModuleEnableChanged();
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI")) << "a fresh host";
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_LOAD"));
  chosen = qelTestPlugin::path("gain");
  qelPanelRig::click(*panel, "IDS_LOAD");
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI"));
  struct Step {
    bool on;
    bool editorUsable;
  };
  for (const Step step : {Step{false, false}, Step{true, true}}) {
    module.setEnabled(step.on);
    panel->OnModuleEnableChanged();
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI"), step.editorUsable) << step.on;
  }
  module.host().unloadPlugin();
  module.setEnabled(false);
  panel->OnModuleEnableChanged();
  module.setEnabled(true);
  panel->OnModuleEnableChanged();
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI")) << "unloaded: greyed after the switch too";
}

// A chain's plug-in that is away (its file gone, or held back at start): INPUT and OUTPUT
// show the levels the chain keeps for it, not 0 dB.
TEST_F(vsthostPanel, LevelKnobsShowTheLevelsKeptForAPluginThatIsAway) {
  const std::string base = qelTestMakeTempDir("vstpanel");
  std::filesystem::create_directories(base + "/data");
  qelSetInstallationDir(base);
  qelSetDataDir("data");
  struct Case {
    const char* what;
    bool heldBack;  // else the list's file is missing
  };
  for (const Case c : {Case{"file missing", false}, Case{"held back at start", true}}) {
    SCOPED_TRACE(c.what);
    qelVSTPluginList list(qelDataDir());
    list.m_aPlugins = {{"Gain", c.heldBack ? qelTestPlugin::path("gain") : "/nowhere/gain.so", 0x51744700u, true}};
    ASSERT_TRUE(list.writePluginList());
    std::filesystem::remove_all(qelVSTOpeningNote::notePath());
    // Where the opening note cannot be written, a chain's plug-in is not opened at start.
    if (c.heldBack) std::filesystem::create_directories(qelVSTOpeningNote::notePath());
    vsthost<float, 0> away(engine);
    const std::vector<uint8_t> record = qelGainPluginKeptRecord(0x51744700u);  // +6 dB in, -3 dB out
    qelVSThost::setOpeningAtStart(c.heldBack);
    ASSERT_EQ(away.setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
    away.prepare();
    qelVSThost::setOpeningAtStart(false);
    ASSERT_FALSE(away.host().isLoaded());
    auto* shown = new vsthost_gui(rig.frame, &away, &rig.effectEngine, wxPoint(0, 0));
    const qelTestControlForm level{-32.0f, 32.0f};  // the skin's range of the levels
    rig.finish(shown, {{"IDS_INPUT", level}, {"IDS_OUTPUT", level}}, {});
    shown->reflectPresetOnGUI(true);
    shown->OnModuleEnableChanged();
    EXPECT_FLOAT_EQ(qelPanelRig::control(*shown, "IDS_INPUT")->getValue(), 6.0f);
    EXPECT_FLOAT_EQ(qelPanelRig::control(*shown, "IDS_OUTPUT")->getValue(), -3.0f);
    EXPECT_FALSE(qelPanelRig::enabled(*shown, "IDS_OPEN_GUI"));
    shown->Destroy();
    std::filesystem::remove_all(qelVSTOpeningNote::notePath());
  }
  qelResetAppPaths();
}

}  // namespace
