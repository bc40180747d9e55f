// The Tweak entry of every module's context menu in the program's own window: enabled
// exactly when the module adds Tweak pages, so no entry can be chosen that opens
// nothing (the tuners, the level meters and the spectrum analyser have no pages).

#include "qelPanelProgramRig.h"

#include "support/qelTweakPageRecorder.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <set>

namespace {

using TweakEntryInTheProgram = qelPanelProgramRig;

bool tweakEntryEnabled(qelModulePanel& panel) {
  std::unique_ptr<wxMenu> menu(panel.buildContextMenu());
  if (!menu) return false;
  wxMenuItem* item = menu->FindItem(XRCID("IDS_TWEAK"));
  return item != nullptr && item->IsEnabled();
}

}  // namespace

TEST_P(TweakEntryInTheProgram, IsEnabledExactlyForEveryTypeThatAddsTweakPages) {
  std::set<std::string> offered, withheld;
  for (const auto& stock : qelModuleRegistry::stockTypes()) {
    const std::string type(stock.name);
    SCOPED_TRACE(type);
    const int32_t index = insert(type.c_str());
    ASSERT_GE(index, 0);
    II_miscCoreAccess* module = engine->m_chain[index];
    auto* panel = dynamic_cast<qelModulePanel*>(engine->getModuleGUI(index, gui));
    ASSERT_NE(panel, nullptr);
    qelTweakPageRecorder pages;
    module->addTweakPages(&pages);
    const bool enabled = tweakEntryEnabled(*panel);
    EXPECT_EQ(enabled, !pages.pages.empty()) << pages.pages.size() << " pages";
    (enabled ? offered : withheld).insert(type);
    removeAll();
  }
  for (const char* type : {"utl_tuner", "utl_multi_tuner", "utl_levels", "utl_stereo_levels", "utl_fanalyzer"})
    EXPECT_EQ(withheld.count(type), 1u) << type;
  for (const char* type : {"amp_brennixFenmore", "utl_tube", "utl_tonestack", "chorus"})
    EXPECT_EQ(offered.count(type), 1u) << type;
}

INSTANTIATE_TEST_SUITE_P(EveryType, TweakEntryInTheProgram, ::testing::Values(qelPanelFamily{"All", {}}),
                         qelPanelFamilyName);
