// Every module type the program registers gets a panel of its own: the generic panel's
// knobs set nothing a type's own controls would, so a type that falls back to it must
// be listed here with its reason.

#include "framework/qelModuleRegistry.h"
#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/panels/qelAmpPanels.h"
#include "gui/panels/qelEffectPanels.h"
#include "gui/panels/qelPanelLayouts.h"
#include "modules/qelModuleRegistrations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Types shown with the generic panel on purpose, with the reason.
struct GenericOnPurpose {
  const char* type;
  const char* why;
};
const std::vector<GenericOnPurpose> kGenericOnPurpose = {};

bool genericOnPurpose(const std::string& type) {
  for (const GenericOnPurpose& g : kGenericOnPurpose)
    if (type == g.type) return true;
  return false;
}

class PanelRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    qelRegisterAmpPanels();
    qelRegisterEffectPanels();
  }
};

}  // namespace

TEST_F(PanelRegistration, EveryRegisteredTypeHasItsOwnPanel) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  qelModuleRegistry::clearInstalled();
  ASSERT_EQ(cores.size(), qelModuleRegistry::stockTypes().size());
  for (const MODULE_CORE_INFO& core : cores) {
    if (!core.available) continue;
    EXPECT_TRUE(qelModulePanelFactory::hasPanel(core.sname) || genericOnPurpose(core.sname))
        << core.sname << " would get the generic panel: register its panel, or list it with the reason";
  }
}

TEST_F(PanelRegistration, EveryListedLayoutIsRegistered) {
  const auto layouts = qelListedPanelLayouts();
  ASSERT_FALSE(layouts.empty());
  for (const qelPanelLayout* layout : layouts)
    EXPECT_TRUE(qelModulePanelFactory::hasPanel(layout->typeName)) << layout->typeName << " (" << layout->xrcPanel
                                                                   << ") is listed but has no panel creator";
}
