#pragma once

// The program's own window for the panel tests that work with the pointer: the real
// engine with the program's modules, its main GUI on the shipped skin, modules inserted
// through the chooser, and gestures sent through the X server. One family of panels per
// test, so the families run side by side (each test process may have an X server of its
// own, see qelPrivateDisplay.h) and each stays short.

#include "gui/framework/qelMainGuiTestKit.h"

#include "framework/qelLog.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/panel/II_miscModuleChooser.h"
#include "gui/panels/qelBoundPanel.h"
#include "gui/qelSkinTestUtil.h"
#include "qelProgramTestData.h"
#include "support/qelPointerLock.h"
#include "support/qelTestLogRecorder.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A family of panels; the picture of the first one is kept beside the test binary.
struct qelPanelFamily {
  const char* name;
  std::vector<const char*> types;
};

inline void PrintTo(const qelPanelFamily& family, std::ostream* out) { *out << family.name; }

inline std::string qelPanelFamilyName(const ::testing::TestParamInfo<qelPanelFamily>& info) {
  return info.param.name;
}

class qelChooserAnswer : public II_miscModuleChooser {
 public:
  int32_t chooseModule(wxWindow*, const std::vector<qelModuleCategory>&, const std::vector<MODULE_CORE_INFO>&,
                       int32_t) override {
    return answer;
  }
  int32_t answer = -1;
};

class qelPanelProgramRig : public qelMainGuiFixture, public ::testing::WithParamInterface<qelPanelFamily> {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    // The shipped skin, and the impulses the amp models and the convolvers load.
    qelPrepareProgramData({"skins", "reverbs", "impulses"});
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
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

  // Inserts the type through the chooser and answers its chain index (an amplifier may
  // bring its default cabinet along), or -1.
  int32_t insert(const char* type) {
    chooser.answer = engine->findCoreIndex(type);
    if (chooser.answer < 0) return -1;
    wxCommandEvent none;
    gui->fillerPanel(0)->OnInsertModuleLast(none);
    settle(10);
    int32_t index = -1;
    for (int32_t i = 0; i < engine->getModuleCount(); ++i)
      if (std::string(engine->m_chain[i]->getTypeName()) == type) index = i;
    return index;
  }

  void removeAll() {
    while (engine->getModuleCount() > 0) {
      engine->deleteModule(engine->m_chain[engine->getModuleCount() - 1]);
      settle(5);
    }
  }

  // Presses at the control's centre and drags dy pixels up in a few long moves: a knob
  // reads the pointer on its own timer, and every tick while the pointer moves redraws
  // the knob and its tip, which costs a lot under the sanitizers. A gesture another
  // window took away is tried again.
  void drag(wxWindow& control, int dy, const std::function<bool()>& done) {
    wxUIActionSimulator sim;
    const wxPoint centre = control.ClientToScreen(wxPoint(control.GetSize().x / 2, control.GetSize().y / 2));
    for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
      frame->Raise();
      sim.MouseMove(centre);
      settle(3);
      sim.MouseDown();
      settle(3);
      for (int moved = 0; moved < std::abs(dy);) {
        moved = std::min(moved + 10, std::abs(dy));
        sim.MouseMove(centre - wxPoint(0, dy > 0 ? moved : -moved));
        settle(2);
      }
      sim.MouseUp();
      settle(3);
    }
  }

  static std::string pictureOf(qelControl& control) {
    control.Refresh();
    return control.composeIfDirty() ? bytesOf(*control.m_pComposition) : std::string();
  }

  // Turns the knob by the pointer: the module's value and the knob's picture must change.
  void expectKnobTurns(II_miscCoreAccess& module, const qelPanelBinding& row, qelControl& knob) {
    float before = 0.0f;
    module.getFloat(row.code, &before);
    const std::string picture = pictureOf(knob);
    drag(knob, knob.getNormalizedValue() > 0.5f ? -30 : 30, [&] {
      float now = before;
      module.getFloat(row.code, &now);
      return now != before;
    });
    float after = before;
    module.getFloat(row.code, &after);
    EXPECT_NE(after, before) << row.xrcId;
    EXPECT_NE(pictureOf(knob), picture) << row.xrcId;
  }

  // Clicks the switch: its state and picture must change, and the module's flag with them
  // unless the switch is one word of a choice that may already be on.
  void expectSwitchToggles(II_miscCoreAccess& module, const qelPanelBinding& row, qelPushButton& button,
                           bool flagMustChange) {
    const bool pressed = button.m_bPressed;
    const std::string picture = pictureOf(button);
    bool was = false;
    module.getBool(row.code, &was);
    drag(button, 0, [&] { return button.m_bPressed != pressed; });
    EXPECT_NE(button.m_bPressed, pressed) << row.xrcId;
    EXPECT_NE(pictureOf(button), picture) << row.xrcId;
    bool now = was;
    module.getBool(row.code, &now);
    if (flagMustChange) {
      EXPECT_NE(now, was) << row.xrcId;
    }
  }

  // The panel as shown: its background with every control's composition on it.
  static void savePicture(qelBoundPanel& panel, const std::string& type) {
    qelBitmap shot(*panel.background());
    for (wxWindow* child : panel.GetChildren()) {
      auto* control = dynamic_cast<qelControl*>(child);
      if (control == nullptr || !control->composeIfDirty()) continue;
      shot.pasteBitmap(control->m_pComposition.get(), control->GetPosition().x, control->GetPosition().y,
                       control->m_pComposition->m_iWidth, control->m_pComposition->m_iHeight, 0, 0);
    }
    shot.toImage().SaveFile(wxString::FromUTF8(type + "_in_program.png"), wxBITMAP_TYPE_PNG);
  }

  // Each type of the family inserted in turn, its panel handed to check, the first one's
  // picture kept, the chain emptied again; at the end no image may have been missing.
  void runFamily(const std::function<void(const char* type, II_miscCoreAccess&, qelBoundPanel&)>& check) {
    qelPointerLock pointer;
    qelTestLogRecorder log;
    const qelPanelFamily& family = GetParam();
    for (const char* type : family.types) {
      SCOPED_TRACE(type);
      const int32_t index = insert(type);
      ASSERT_GE(index, 0);
      II_miscCoreAccess* module = engine->m_chain[index];
      auto* panel = dynamic_cast<qelBoundPanel*>(engine->getModuleGUI(index, gui));
      ASSERT_NE(panel, nullptr) << "the panel factory made the type's own panel";
      settle(10);
      check(type, *module, *panel);
      if (type == family.types.front()) savePicture(*panel, type);
      removeAll();
    }
    expectNothingMissing(log);
  }

  // No image was missing and no message box came up.
  void expectNothingMissing(const qelTestLogRecorder& log) {
    for (const std::string& message : log.messages()) {
      std::string lower = message;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_EQ(lower.find("missing"), std::string::npos) << message;
      EXPECT_EQ(lower.find("could not load"), std::string::npos) << message;
      EXPECT_EQ(lower.find("lacks"), std::string::npos) << message;
    }
    EXPECT_TRUE(boxes.shown.empty());
  }

  qelChooserAnswer chooser;
  II_miscModuleChooser* previousChooser = nullptr;
};
