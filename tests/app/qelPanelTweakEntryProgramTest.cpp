// The Tweak entry of every module's context menu in the program's own window: enabled
// exactly where the Tweak dialog offers something to do, a page of the module or a
// measurement of it, so no entry can be chosen that opens an empty dialog. The tuners,
// the level meters and the spectrum analyser add no page and pass the sound through
// unchanged whatever they are set to, so every measurement of theirs would show a bare
// wire: their entry is greyed. The cabinet adds no page, but its response is what its
// dialog measures.

#include "qelPanelProgramRig.h"

#include "convolver/measure/qelOfflineRun.h"
#include "gui/framework/tweak/qelTweakPageList.h"
#include "support/qelTweakPageRecorder.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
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

// Whether the module's impulse response, as the dialog's measurements take it, is the
// impulse itself: nothing but a wire to measure.
bool measuresAWire(II_miscCoreAccess& module) {
  const qelAlignedBuffer<float> response = qelOfflineRun::impulse(module);
  double elsewhere = 0.0;
  for (int32_t i = 0; i < qelOfflineRun::kLength; ++i)
    if (i != qelOfflineRun::kImpulseFrame) elsewhere += std::fabs(response.pData[i]);
  return std::fabs(response.pData[qelOfflineRun::kImpulseFrame] - qelOfflineRun::kImpulseLevel) < 1e-6f &&
         elsewhere < 1e-6;
}

// The kinds of the measurement row the dialog puts above every module's pages.
const std::set<int32_t> kMeasurements = {TWEAK_PAGE_FREQUENCY_RESPONSE, TWEAK_PAGE_THD, TWEAK_PAGE_OSCILLOSCOPE,
                                         TWEAK_PAGE_TRANSIENT, TWEAK_PAGE_IR};

}  // namespace

TEST_P(TweakEntryInTheProgram, IsEnabledExactlyWhereTheDialogOffersAPageOrAMeasurement) {
  // Greyed: nothing of their own to edit, and a wire to measure.
  const std::set<std::string> opensEmpty = {"utl_tuner", "utl_multi_tuner", "utl_levels", "utl_stereo_levels",
                                            "utl_fanalyzer"};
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
    EXPECT_EQ(enabled, opensEmpty.count(type) == 0) << pages.pages.size() << " pages";
    // An enabled entry without pages opens the measurements alone: of the cabinet's
    // response, or of an equaliser or compressor at the settings the user gives it.
    if (!enabled) {
      EXPECT_TRUE(pages.pages.empty()) << "a module with pages of its own must be offered them";
      EXPECT_TRUE(measuresAWire(*module)) << "a greyed entry hides a measurement that shows something";
    }
    (enabled ? offered : withheld).insert(type);
    removeAll();
  }
  EXPECT_EQ(withheld, opensEmpty);
  for (const char* type : {"convolver", "reverb_3", "amp_brennixFenmore", "utl_tube", "utl_tonestack", "chorus"})
    EXPECT_EQ(offered.count(type), 1u) << type;
}

// The cabinet's dialog, as its entry opens it: the five measurements (its frequency
// response among them) and the "No editable components..." mark between input and output.
TEST_P(TweakEntryInTheProgram, TheCabinetsDialogOffersItsMeasurements) {
  const int32_t index = insert("convolver");
  ASSERT_GE(index, 0);
  auto* panel = dynamic_cast<qelModulePanel*>(engine->getModuleGUI(index, gui));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(tweakEntryEnabled(*panel));
  qelTweakPageList list;
  list.addDialogPages(engine->m_chain[index]);
  std::set<int32_t> measurements;
  std::vector<std::string> captions;
  for (size_t i = 0; i < list.pages.size(); ++i) {
    if (kMeasurements.count(list.pages[i].kind) != 0) measurements.insert(list.pages[i].kind);
    const wxString caption = list.caption(static_cast<int32_t>(i));
    if (!caption.empty()) captions.push_back(caption.ToStdString());
  }
  EXPECT_EQ(measurements, kMeasurements);
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Frequency analysis"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "No editable components..."), captions.end());
  EXPECT_FALSE(measuresAWire(*engine->m_chain[index])) << "the cabinet's response is there to be measured";
}

INSTANTIATE_TEST_SUITE_P(EveryType, TweakEntryInTheProgram, ::testing::Values(qelPanelFamily{"All", {}}),
                         qelPanelFamilyName);
