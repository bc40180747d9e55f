#pragma once

// A real engine of the float precision with the test modules, its main GUI built into a
// frame through the program's own factories, and a tiny generated skin: the empty
// panel, the face's context menu, the two filler images and panel backgrounds. Needs a
// display (Xvfb in ./test).

#include "engine/qelEngineTestKit.h"
#include "framework/qelAppPaths.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/main/qelMainGuiFactory.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "gui/qelWxTestApp.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestSkin.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <fstream>
#include <gtest/gtest.h>

// Forwards the engine's chain-edit requests to its main GUI, as the host's notifier does.
class qelForwardingNotifier : public qelRecordingNotifier {
 public:
  void requestModuleRefresh() override {
    ++moduleRefreshes;
    if (engine != nullptr && engine->getGUIWindow() != nullptr) engine->getGUIWindow()->refreshModuleConfiguration(false);
  }
  void requestDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) override {
    cabinetRequests.push_back({module, impulse});
    if (engine != nullptr && engine->getGUIWindow() != nullptr) engine->getGUIWindow()->postDefaultCabinet(module, impulse);
  }
  II_miscNativeAccess* engine = nullptr;
};

class qelMainGuiFixture : public ::testing::Test {
 public:
  using Engine = qelTestEngine<float, 0>;

  void SetUp() override {
    ASSERT_TRUE(qelStartWxForTests());
    qelTestEvents().clear();
    qelInstallTestModules();
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    std::ofstream(qelTestDataDir() + "/options.ini") << "[options]\r\nunit_height = " << rows << "\r\n";
    qelInstallGuiNotifier(&notifier);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
    notifier.engine = engine.get();
    ASSERT_FALSE(qelDataDir().empty());
    qelWriteTestSkin(qelDataDir());
    qelInstallGuiFactories();
  }

  void TearDown() override {
    closeWindow();
    engine.reset();
    qelRemoveGuiFactories();
    qelInstallGuiNotifier(nullptr);
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }

  // The host's part: a frame with a panel of the engine's size, the GUI built into it.
  void openWindow() {
    const qelGuiSize size = engine->getGUISize();
    frame = new wxFrame(nullptr, wxID_ANY, "test");
    frame->SetClientSize(size.width, size.height);
    auto* area = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(size.width, size.height));
    gui = engine->createGUI(area);
    frame->Show();
  }

  void closeWindow() {
    delete frame;
    frame = nullptr;
    gui = nullptr;
  }

  // Runs what was posted to the GUI thread.
  void pump() {
    for (int i = 0; i < 5; ++i) wxTheApp->ProcessPendingEvents();
  }

  qelModulePanel* panelOf(int32_t index) {
    return dynamic_cast<qelModulePanel*>(engine->getModuleGUI(index, gui));
  }

  int32_t rows = 6;
  qelFakeHost host;
  qelForwardingNotifier notifier;
  qelTestMessagePresenter boxes;
  std::unique_ptr<Engine> engine;
  wxFrame* frame = nullptr;
  qelGenericGUI* gui = nullptr;
};
