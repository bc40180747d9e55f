// The effect, equaliser and utility panels in the program's own window: the real engine
// with the program's modules, its main GUI on the shipped skin, each module inserted
// through the chooser, then one knob turned and one switch pressed on its panel with
// pointer events through the X server. The module's parameter must move, the control's
// picture must change and no image may be missing. One picture per family is kept
// beside the test binary.

#include "gui/framework/qelMainGuiTestKit.h"

#include "framework/qelLog.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/panel/II_miscModuleChooser.h"
#include "gui/panels/qelBoundPanel.h"
#include "gui/qelSkinTestUtil.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelTestLogRecorder.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

class ChooserAnswer : public II_miscModuleChooser {
 public:
  int32_t chooseModule(wxWindow*, const std::vector<qelModuleCategory>&, const std::vector<MODULE_CORE_INFO>&,
                       int32_t) override {
    return answer;
  }
  int32_t answer = -1;
};

class EffectPanelsInTheProgram : public qelMainGuiFixture {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    for (const char* folder : {"skins", "reverbs", "impulses"})
      std::filesystem::create_symlink(std::string(QEL_SOURCE_DIR) + "/data/" + folder, qelDataDir() + "/" + folder);
    std::ofstream(qelTestDataDir() + "/options.ini") << "[options]\r\nunit_height = 6\r\n";
    qelInstallGuiNotifier(&notifier);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
    notifier.engine = engine.get();
    qelInstallGuiFactories();
    previousChooser = qelInstallModuleChooser(&chooser);
    openWindow();
  }
  void TearDown() override {
    qelInstallModuleChooser(previousChooser);
    qelMainGuiFixture::TearDown();
  }

  static void settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      wxMilliSleep(5);
    }
  }

  // Presses at the control's centre and drags dy pixels up; a gesture another window took
  // away is tried again.
  void drag(wxWindow& control, int dy, const std::function<bool()>& done) {
    wxUIActionSimulator sim;
    const wxPoint centre = control.ClientToScreen(wxPoint(control.GetSize().x / 2, control.GetSize().y / 2));
    for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
      frame->Raise();
      sim.MouseMove(centre);
      settle(5);
      sim.MouseDown();
      settle(5);
      for (int step = 1; step <= std::abs(dy); ++step) {
        sim.MouseMove(centre - wxPoint(0, dy > 0 ? step : -step));
        settle(1);
      }
      sim.MouseUp();
      settle(10);
    }
  }

  static std::string pictureOf(qelControl& control) {
    control.Refresh();
    return control.composeIfDirty() ? bytesOf(*control.m_pComposition) : std::string();
  }

  ChooserAnswer chooser;
  II_miscModuleChooser* previousChooser = nullptr;
};

}  // namespace

TEST_F(EffectPanelsInTheProgram, EveryPanelTurnsAKnobAndPressesASwitch) {
  qelTestLogRecorder log;
  const char* const types[] = {"utl_tuner",      "utl_multi_tuner", "utl_levels",       "utl_stereo_levels",
                               "utl_fanalyzer",  "utl_tube",        "utl_tonestack",    "ped_screamer",
                               "ped_guvnor",     "chorus",          "flanger",          "wah",
                               "fx_03",          "delay2",          "compressor2",      "compressor_tube",
                               "compressor_simple", "limiter",      "fx_noisegate",     "fx_volume",
                               "fx_02",          "reverb_2",        "fx_01",            "eq8",
                               "fx_gr8",         "stereo_delay",    "reverb_3",         "convolver"};
  const std::set<std::string> keptPictures = {"utl_tuner", "ped_screamer", "compressor2", "fx_01", "convolver"};
  for (const char* type : types) {
    SCOPED_TRACE(type);
    chooser.answer = engine->findCoreIndex(type);
    ASSERT_GE(chooser.answer, 0);
    wxCommandEvent none;
    gui->fillerPanel(0)->OnInsertModuleLast(none);
    settle(10);
    int32_t index = -1;
    for (int32_t i = 0; i < engine->getModuleCount(); ++i)
      if (std::string(engine->m_chain[i]->getTypeName()) == type) index = i;
    ASSERT_GE(index, 0);
    II_miscCoreAccess* module = engine->m_chain[index];
    auto* panel = dynamic_cast<qelBoundPanel*>(engine->getModuleGUI(index, gui));
    ASSERT_NE(panel, nullptr) << "the panel factory made the type's own panel";
    settle(10);

    // The first enabled switch that keeps its state (not a momentary one, not the gate's
    // learn request that the next tick releases) is pressed first: on an equaliser it
    // switches band 1 on, which enables the band's knobs.
    auto firstEnabled = [&](const std::function<bool(const qelPanelBinding&, qelControl*)>& wanted,
                            const qelPanelBinding** found) -> qelControl* {
      for (int i = 0; i < static_cast<int>(panel->layout().rows.size()); ++i) {
        qelControl* control = panel->member(i);
        if (control == nullptr || !control->IsThisEnabled() || !wanted(panel->layout().rows[i], control)) continue;
        *found = &panel->layout().rows[i];
        return control;
      }
      return nullptr;
    };
    const qelPanelBinding* switchRow = nullptr;
    auto* button = dynamic_cast<qelPushButton*>(firstEnabled(
        [](const qelPanelBinding& row, qelControl*) {
          return row.kind == qelBindKind::Switch && row.sense != qelSwitchSense::True && row.code != 48;
        },
        &switchRow));
    if (button != nullptr) {
      const bool pressed = button->m_bPressed;
      const std::string buttonPicture = pictureOf(*button);
      bool was = false;
      module->getBool(switchRow->code, &was);
      drag(*button, 0, [&] { return button->m_bPressed != pressed; });
      EXPECT_NE(button->m_bPressed, pressed) << switchRow->xrcId;
      EXPECT_NE(pictureOf(*button), buttonPicture) << switchRow->xrcId;
      bool now = was;
      module->getBool(switchRow->code, &now);
      EXPECT_NE(now, was) << switchRow->xrcId;
    }

    const qelPanelBinding* knobRow = nullptr;
    qelControl* knob = firstEnabled(
        [](const qelPanelBinding& row, qelControl* control) {
          const bool valueRow = row.kind == qelBindKind::Knob || (row.kind == qelBindKind::Custom && row.reflected);
          return valueRow && dynamic_cast<qelPushButton*>(control) == nullptr;
        },
        &knobRow);
    ASSERT_NE(knob, nullptr);
    float before = 0.0f;
    module->getFloat(knobRow->code, &before);
    const std::string knobPicture = pictureOf(*knob);
    drag(*knob, knob->getNormalizedValue() > 0.5f ? -30 : 30, [&] {
      float now = before;
      module->getFloat(knobRow->code, &now);
      return now != before;
    });
    float after = before;
    module->getFloat(knobRow->code, &after);
    EXPECT_NE(after, before) << knobRow->xrcId;
    EXPECT_NE(pictureOf(*knob), knobPicture) << knobRow->xrcId;

    if (keptPictures.count(type)) {
      qelBitmap shot(*panel->background());
      for (wxWindow* child : panel->GetChildren()) {
        auto* control = dynamic_cast<qelControl*>(child);
        if (control == nullptr || !control->composeIfDirty()) continue;
        shot.pasteBitmap(control->m_pComposition.get(), control->GetPosition().x, control->GetPosition().y,
                         control->m_pComposition->m_iWidth, control->m_pComposition->m_iHeight, 0, 0);
      }
      shot.toImage().SaveFile(wxString::FromUTF8(std::string(type) + "_in_program.png"), wxBITMAP_TYPE_PNG);
    }
    while (engine->getModuleCount() > 0) {
      engine->deleteModule(engine->m_chain[engine->getModuleCount() - 1]);
      settle(5);
    }
  }
  for (const std::string& message : log.messages()) {
    std::string lower = message;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower.find("missing"), std::string::npos) << message;
    EXPECT_EQ(lower.find("could not load"), std::string::npos) << message;
    EXPECT_EQ(lower.find("lacks"), std::string::npos) << message;
  }
  EXPECT_TRUE(boxes.shown.empty());
}
