// The amp, preamp and power-amp panels in the program's own window: the real engine
// with the program's modules, its main GUI on the shipped skin, each module inserted
// through the chooser, then one knob turned and one switch pressed on its panel with
// pointer events through the X server. The module's parameter must move, the control's
// picture must change and no image may be missing. One picture per family is kept
// beside the test binary.

#include "support/qelPointerLock.h"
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
#include <cstdlib>
#include <functional>
#include <set>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

class ChooserAnswer : public II_miscModuleChooser {
 public:
  int32_t chooseModule(wxWindow*, const std::vector<qelModuleCategory>&, const std::vector<MODULE_CORE_INFO>&,
                       int32_t) override {
    return answer;
  }
  int32_t answer = -1;
};

class AmpPanelsInTheProgram : public ::testing::Test {
 protected:
  using Engine = qelTestEngine<float, 0>;

  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    // The shipped skin, and the impulses the amp models load.
    for (const char* folder : {"skins", "reverbs", "impulses"})
      std::filesystem::create_symlink(std::string(QEL_SOURCE_DIR) + "/data/" + folder, qelDataDir() + "/" + folder);
    std::ofstream(qelTestDataDir() + "/options.ini") << "[options]\r\nunit_height = 6\r\n";
    qelInstallGuiNotifier(&notifier);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
    notifier.engine = engine.get();
    qelInstallGuiFactories();
    previousChooser = qelInstallModuleChooser(&chooser);
    const qelGuiSize size = engine->getGUISize();
    frame = new wxFrame(nullptr, wxID_ANY, "amp panels", wxPoint(0, 0));
    frame->SetClientSize(size.width, size.height);
    auto* area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(size.width, size.height));
    gui = engine->createGUI(area);
    frame->Show();
  }

  void TearDown() override {
    delete frame;
    engine.reset();
    qelInstallModuleChooser(previousChooser);
    qelRemoveGuiFactories();
    qelInstallGuiNotifier(nullptr);
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }

  static void pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      wxMilliSleep(5);
    }
  }

  // Presses at the control's centre and drags dy pixels up (down when negative); another
  // test's window may take the press away, so a gesture that changed nothing is tried again.
  void drag(wxWindow& control, int dy, const std::function<bool()>& done) {
    wxUIActionSimulator sim;
    const wxPoint centre = control.ClientToScreen(wxPoint(control.GetSize().x / 2, control.GetSize().y / 2));
    for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
      frame->Raise();
      sim.MouseMove(centre);
      pump(5);
      sim.MouseDown();
      pump(5);
      for (int step = 1; step <= std::abs(dy); ++step) {
        sim.MouseMove(centre - wxPoint(0, dy > 0 ? step : -step));
        pump(1);
      }
      sim.MouseUp();
      pump(10);
    }
  }

  static std::string pictureOf(qelControl& control) {
    control.Refresh();
    return control.composeIfDirty() ? bytesOf(*control.m_pComposition) : std::string();
  }

  qelFakeHost host;
  qelForwardingNotifier notifier;
  qelTestMessagePresenter boxes;
  ChooserAnswer chooser;
  II_miscModuleChooser* previousChooser = nullptr;
  std::unique_ptr<Engine> engine;
  wxFrame* frame = nullptr;
  qelGenericGUI* gui = nullptr;
};

}  // namespace

TEST_F(AmpPanelsInTheProgram, EveryPanelTurnsAKnobAndPressesASwitchByPointer) {
  qelPointerLock pointer;  // the X pointer is shared with parallel tests
  qelTestLogRecorder log;
  const char* const types[] = {"amp_brennixTarn",   "amp_brennixFenmore", "amp_brennixDuskan", "amp_brennixOberlin",
                               "amp_brennixLorimer", "amp_brennixKesh",    "pre_brennixKesh",   "pre_brennixLorimer",
                               "pre_brennixDuskan",  "pre_brennixTarn",    "power_01",          "power_brennixTarn",
                               "power_brennixLorimer", "power_brennixDuskan"};
  const std::set<std::string> keptPictures = {"amp_brennixTarn", "pre_brennixKesh", "power_brennixTarn"};
  for (const char* type : types) {
    SCOPED_TRACE(type);
    chooser.answer = engine->findCoreIndex(type);
    ASSERT_GE(chooser.answer, 0);
    wxCommandEvent none;
    gui->fillerPanel(0)->OnInsertModuleLast(none);
    pump(10);
    // An amplifier may bring its default cabinet along.
    int32_t index = -1;
    for (int32_t i = 0; i < engine->getModuleCount(); ++i)
      if (std::string(engine->m_chain[i]->getTypeName()) == type) index = i;
    ASSERT_GE(index, 0);
    II_miscCoreAccess* module = engine->m_chain[index];
    auto* panel = dynamic_cast<qelBoundPanel*>(engine->getModuleGUI(index, gui));
    ASSERT_NE(panel, nullptr) << "the panel factory made the type's own panel";
    pump(10);

    // The first knob and the first switch of the table the panel shows enabled (the Kesh
    // models keep no parameter 4, so their high-input switch always shows pressed).
    const bool kesh = std::string(type).find("Kesh") != std::string::npos;
    const qelPanelBinding* knobRow = nullptr;
    const qelPanelBinding* switchRow = nullptr;
    qelControl* knob = nullptr;
    qelPushButton* button = nullptr;
    for (int i = 0; i < static_cast<int>(panel->layout().rows.size()); ++i) {
      const qelPanelBinding& row = panel->layout().rows[i];
      qelControl* control = panel->member(i);
      if (control == nullptr || !control->IsThisEnabled()) continue;
      if (knob == nullptr && row.kind == qelBindKind::Knob) {
        knob = control;
        knobRow = &row;
      } else if (button == nullptr && row.kind == qelBindKind::Switch && !(kesh && row.code == 4)) {
        button = dynamic_cast<qelPushButton*>(control);
        switchRow = &row;
      }
    }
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
      // The Kesh channel words are one choice: a switch may ask for the word already on.
      if (!kesh) {
        EXPECT_NE(now, was) << switchRow->xrcId;
      }
    }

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
      pump(5);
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
