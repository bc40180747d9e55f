// The plug-in host's panel on the real chain module: what it shows once a plug-in has been
// chosen in the plug-in manager, with nothing saved in between.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/effects/vsthost_gui.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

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

}  // namespace
