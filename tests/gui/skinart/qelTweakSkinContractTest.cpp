// Every picture the Tweak dialog can ask for is in the shipped skin: the circuit board,
// the icons of every page kind and record variant, and every picture that a module of
// the program places between its stages.

#include "../qelWxTestApp.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "framework/qelAppPaths.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelcModuleCore.h"
#include "gui/framework/tweak/qelTweakPageList.h"
#include "modules/qelModuleRegistrations.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "support/qelCountingModule.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <memory>

namespace {

// Shared setup for both tests: wx is started and the data folder points at the source tree's data,
// so icons are looked up in the committed skin.
class TweakSkinContract : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run, so without a display neither
    // directory is set.
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
  }
  // Uses EXPECT rather than ASSERT, so one run reports every page that lacks an icon; who tells
  // the lists apart in the output.
  static void expectIcons(const qelTweakPageList& list, const std::string& who) {
    for (const tweakPageEntry& p : list.pages) {
      EXPECT_NE(p.icon, nullptr) << who << ": page kind " << p.kind << " " << (p.label ? p.label : "");
      // A missing icon has already failed above; the guard keeps iconWidth() from being asked of a
      // page without one.
      if (p.icon != nullptr) {
        EXPECT_GT(p.iconWidth(), 0) << who << ": page kind " << p.kind;
      }
    }
  }
};

TEST_F(TweakSkinContract, TheDialogsOwnPicturesAndEveryKindsIcon) {
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(qelDataDir() + "/skins/circuitboard.jpg")));
  qelCountingModule module;
  // Both start zeroed, so iCircuit alone sets the two tube pages apart: 0 for the triode, 3 for
  // the pentode.
  qelTubeStageParams triode{}, pentode{};
  pentode.iCircuit = 3;
  qelSpeakerSettings speakers[3]{};
  speakers[0].count = 1;
  speakers[1].count = 2;
  speakers[2].count = 4;
  // One element more than there are models: the loop fills 0 to QEL_MIKE_MODELS - 1 and the extra
  // one keeps on = 0.
  qelMikingSettings mikes[QEL_MIKE_MODELS + 1]{};
  for (int32_t m = 0; m < QEL_MIKE_MODELS; ++m) {
    mikes[m].on = 1;
    mikes[m].model = m;
  }
  float level = 0, gains[1] = {}, inverse[1] = {};
  double dGains[1] = {}, dInverse[1] = {};
  // Captures the locals above by reference, so they must outlive the addDialogPages call that runs
  // it.
  module.tweakPages = [&](II_miscTweakPages& pages) {
    pages.addPowerSupply(nullptr, nullptr);
    pages.addTransformer(nullptr);
    pages.addNFB(&level);
    pages.addSignalIO(nullptr, nullptr);
    pages.addTube(&triode, "Triode", nullptr, 0, 0);
    pages.addTube(&pentode, "Pentode", nullptr, 0, 0);
    pages.addTonestack(nullptr, "Tone stack", 0, -1, -1);
    pages.addGenfilter(nullptr, static_cast<qelcGenfilter<float, 0>*>(nullptr), 1, "Filter", 0);
    pages.addCabinetBox(nullptr, "Cabinet", 0, -1, -1);
    for (auto& s : speakers) pages.addSpeakers(&s, nullptr, "Speakers", 0, -1, -1);
    for (auto& m : mikes) pages.addMicrophone(&m, 0, -1, -1);  // the last one is switched off
    pages.addDB(&level, gains, inverse, 1, "Level");
    pages.addDB(&level, dGains, dInverse, 1, "Level");
    pages.addBitmap("tweak_arrow_right.png", "", -1, -1);
  };
  // Declared before either list is filled, so the count at the end covers the warnings of both.
  qelTestLogRecorder log;
  qelTweakPageList list;
  list.addDialogPages(&module);
  expectIcons(list, "dialog");
  qelTweakPageList none;
  qelCountingModule empty;
  none.addDialogPages(&empty);
  expectIcons(none, "no pages");
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "is missing"), 0);
}

TEST_F(TweakSkinContract, EveryModulesPagesFindTheirPictures) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  // cores was filled before this and is still read below; clearing here leaves no registrations
  // behind for later tests.
  qelModuleRegistry::clearInstalled();
  qelTestEngine engine;
  int withPages = 0;
  for (const MODULE_CORE_INFO& core : cores) {
    // Entries without a float factory cannot be built here, and calling a null one would crash.
    if (!core.available || core.floatFactory == nullptr) continue;
    std::unique_ptr<qelcModuleCore<float, 0>> module(core.floatFactory(engine));
    qelTweakPageList list;
    list.currentColumn = 1;
    if (module->addTweakPages(&list) != 0) ++withPages;
    expectIcons(list, core.sname);
  }
  // Keeps the loop from passing on nothing: with no cores, or none adding pages, expectIcons would
  // have nothing to check. Eleven modules with pages are the fewest that pass.
  EXPECT_GT(withPages, 10) << "the models add their pages";
}

}  // namespace
