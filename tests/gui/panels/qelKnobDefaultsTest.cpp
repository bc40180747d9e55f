// A double click on a knob sends the module back to where a fresh module starts: every
// panel the program registers, built on the shipped skin over a real module; each knob
// the panel binds is turned to the far end of its travel, then double-clicked, and the
// module's parameter must read what a fresh module of its type reads.

#include "app/qelRecordingEngine.h"
#include "engine/qelParamCodes.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelcModuleCore.h"
#include "gui/controls/knob/qelKnob.h"
#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/panels/qelAmpPanels.h"
#include "gui/panels/qelBoundPanel.h"
#include "gui/panels/qelEffectPanels.h"
#include "gui/panels/qelPanelLayouts.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelTestEngine.h"
#include "../qelShippedSkin.h"
#include "../qelWxTestApp.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<MODULE_CORE_INFO>& moduleTypes() {
  static const std::vector<MODULE_CORE_INFO> cores = [] {
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
    std::vector<MODULE_CORE_INFO> list;
    qelModuleRegistry::loadModuleCoreList(list);
    qelModuleRegistry::clearInstalled();
    return list;
  }();
  return cores;
}

const MODULE_CORE_INFO* moduleType(const std::string& name) {
  for (const MODULE_CORE_INFO& core : moduleTypes())
    if (core.sname == name && core.floatFactory != nullptr) return &core;
  return nullptr;
}

bool bindsKnobs(const qelPanelLayout& layout) {
  return std::any_of(layout.rows.begin(), layout.rows.end(),
                     [](const qelPanelBinding& row) { return row.kind == qelBindKind::Knob && row.code >= 0; });
}

// Every type whose listed layout binds knobs, once.
std::vector<std::string> panelTypes() {
  qelRegisterAmpPanels();
  qelRegisterEffectPanels();
  std::vector<std::string> types;
  for (const qelPanelLayout* layout : qelListedPanelLayouts())
    if (bindsKnobs(*layout) && std::find(types.begin(), types.end(), layout->typeName) == types.end())
      types.emplace_back(layout->typeName);
  return types;
}

class KnobDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(qelLoadShippedSkin());
    frame = new wxFrame(nullptr, wxID_ANY, "knob defaults", wxPoint(0, 0), wxSize(800, 400));
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    qelUnloadShippedSkin();
  }
  // The double click as the knob receives it, then the glide's ticks until it lands,
  // and the changes it posts to the panel.
  static void doubleClick(qelKnob& knob) {
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&knob);
    knob.GetEventHandler()->ProcessEvent(click);
    for (int tick = 0; knob.m_bGlide && tick < 200; ++tick) knob.stepMotion(0, false);
    knob.m_timer.Stop();
    wxTheApp->ProcessPendingEvents();
  }
  // Every knob of the type's panel: away, double click, back where a fresh module starts.
  void checkPanel(const std::string& type) {
    const MODULE_CORE_INFO* core = moduleType(type);
    ASSERT_NE(core, nullptr) << "no module of the panel's type";
    qelTestEngine services;
    std::unique_ptr<qelcModuleCore<float, 0>> fresh(core->floatFactory(services));
    std::unique_ptr<qelcModuleCore<float, 0>> module(core->floatFactory(services));
    qelRecordingEngine engine;
    auto* panel =
        dynamic_cast<qelBoundPanel*>(qelModulePanelFactory::createOwnPanel(type, frame, *module, &engine, 0, 0));
    ASSERT_NE(panel, nullptr);
    // Goes before the module it shows, however the check ends.
    const std::unique_ptr<qelBoundPanel, void (*)(qelBoundPanel*)> destroyed(panel, [](qelBoundPanel* p) { p->Destroy(); });
    ASSERT_TRUE(panel->OnCreatePanelAndControls());
    panel->OnReflectPresetOnGUI();
    int checked = 0;
    for (size_t i = 0; i < panel->layout().rows.size(); ++i) {
      const qelPanelBinding& row = panel->layout().rows[i];
      auto* knob = dynamic_cast<qelKnob*>(panel->member(static_cast<int>(i)));
      if (row.kind != qelBindKind::Knob || row.code < 0 || knob == nullptr) continue;
      SCOPED_TRACE(row.xrcId);
      float start = 0.0f;
      if (fresh->getFloat(row.code, &start) == 0) {
        ADD_FAILURE() << "the module does not answer the knob's code " << row.code;
        continue;
      }
      const float lo = std::min(knob->m_fMin, knob->m_fMax);
      const float hi = std::max(knob->m_fMin, knob->m_fMax);
      const float span = hi - lo;
      // Away to the far end of the knob's travel, through the panel as a turn would go.
      knob->setValue(knob->getValue() - lo > hi - knob->getValue() ? lo : hi);
      panel->runGesture(static_cast<int>(i));
      float moved = 0.0f;
      module->getFloat(row.code, &moved);
      EXPECT_GT(std::fabs(moved - start), 0.01f * span) << "the turn did not move the parameter off " << start;
      doubleClick(*knob);
      float after = 0.0f;
      module->getFloat(row.code, &after);
      EXPECT_NEAR(after, start, 1e-4f * span + 1e-6f) << "a fresh " << type << " starts at " << start;
      ++checked;
    }
    EXPECT_GT(checked, 0) << "the panel binds no knob";
  }

  wxFrame* frame = nullptr;
  wxLogNull quiet;
};

// One table over every panel that binds knobs (amps, preamps, power stages, pedals,
// effects, equalisers, utilities); the skin is loaded once for all of them.
TEST_F(KnobDefaults, DoubleClickReturnsEveryKnobOfEveryPanelToTheFreshModulesValue) {
  const std::vector<std::string> types = panelTypes();
  EXPECT_GT(types.size(), 30u);
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    checkPanel(type);
  }
}

// The panel menu's Reset reaches the module's defaults: the rhythm channel's BRIGHT and
// CRUNCH, switched on by the user, are off again, as a fresh amplifier starts.
TEST_F(KnobDefaults, TheMenusResetTurnsTheFenmoresSwitchesBackOff) {
  qelRegisterAmpPanels();
  const MODULE_CORE_INFO* core = moduleType("amp_brennixFenmore");
  ASSERT_NE(core, nullptr);
  qelTestEngine services;
  std::unique_ptr<qelcModuleCore<float, 0>> module(core->floatFactory(services));
  qelRecordingEngine engine;
  auto* panel = qelModulePanelFactory::createOwnPanel("amp_brennixFenmore", frame, *module, &engine, 0, 0);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->OnCreatePanelAndControls());
  module->prepare();
  for (const int32_t code : {qelParamCode::kTypeA, qelParamCode::kTypeB, qelParamCode::kTypeC})
    ASSERT_EQ(module->setBool(code, true), 1);
  wxCommandEvent reset(wxEVT_MENU, XRCID("IDS_RESET"));
  reset.SetEventObject(panel);
  panel->GetEventHandler()->ProcessEvent(reset);
  for (const int32_t code : {qelParamCode::kTypeA, qelParamCode::kTypeB, qelParamCode::kTypeC}) {
    bool on = true;
    module->getBool(code, &on);
    EXPECT_FALSE(on) << "code " << code << " after the menu's Reset";
  }
  EXPECT_TRUE(module->isPrepared()) << "Reset prepares the module again";
  panel->Destroy();
}

}  // namespace
