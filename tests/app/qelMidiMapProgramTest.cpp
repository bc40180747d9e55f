// File -> MIDI mapping in the program: the dialog opened through the host's wrapper, as
// the main window opens it, shows the real engine's map of a real chain, and a mapping
// learnt in it is kept by the engine, drives its knob and comes back after a restart
// (the chain written to live_preset.dat at exit and read at the next start). MIDI comes
// in through the wrapper's MIDI entry, as the MIDI poll hands it on.

#include "app/host/qelFormatWrapperLive.h"
#include "app/ui/qelWxGuiNotifier.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelModuleRegistry.h"
#include "gui/framework/midimap/autoParamMidiMap.h"
#include "gui/framework/midimap/qelMidiLearner.h"
#include "gui/qelWxTestApp.h"
#include "qelProgramTestData.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;

struct ShownRow {
  std::string index, module, parameter, mapping;
  bool operator==(const ShownRow&) const = default;
};

class MidiMapProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    // The cabinet and the amp's reverb load their shipped impulses; the chain is written
    // and read with the shipped preset keys.
    qelPrepareProgramData({"impulses", "reverbs", "keys"});
    qelInstallGuiNotifier(&notifier);
    qelMidiLearner::setInputOpenQuery([] { return true; });
    wrapper.createEngine();
  }

  void TearDown() override {
    wrapper.deleteEngines();
    qelMidiLearner::setInputOpenQuery(nullptr);
    qelInstallGuiNotifier(nullptr);
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }

  II_miscNativeAccess& engine() { return *wrapper.currentEngine(); }

  // A Duskan amp and a cabinet behind it, as the chooser puts them in.
  void buildChain() {
    engine().insertModuleLast(engine().findCoreIndex("amp_brennixDuskan"));
    engine().insertModuleLast(engine().findCoreIndex("convolver"));
    ASSERT_EQ(engine().getModuleCount(), 2);
  }

  // Runs the dialog as the window opens it (module -1: the full list, else one
  // parameter) and hands the open dialog to `inside`, which must close it.
  int32_t runDialog(int32_t module, int32_t parameter, std::function<void(autoParamMidiMap&)> inside) {
    wxTheApp->CallAfter([inside] {
      autoParamMidiMap* dialog = qelMidiLearner::openDialog();
      ASSERT_NE(dialog, nullptr);
      inside(*dialog);
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    return wrapper.openMidiMap(nullptr, module, parameter);
  }

  static std::string text(wxListCtrl* list, long row, int column) {
    return list->GetItemText(row, column).ToStdString(wxConvUTF8);
  }

  static std::vector<ShownRow> shownRows(autoParamMidiMap& dialog) {
    std::vector<ShownRow> rows;
    wxListCtrl* list = dialog.list();
    if (list == nullptr) return rows;
    for (long r = 0; r < list->GetItemCount(); ++r)
      rows.push_back({text(list, r, 0), text(list, r, 1), text(list, r, 2), text(list, r, 3)});
    return rows;
  }

  static long rowOf(const std::vector<ShownRow>& rows, const std::string& index, const std::string& parameter) {
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r].index == index && rows[r].parameter == parameter) return static_cast<long>(r);
    return -1;
  }

  // What the user does in the list: picks the row, then moves a control.
  void learnInList(autoParamMidiMap& dialog, long row, int32_t status, int32_t data1) {
    wxListEvent chosen(wxEVT_LIST_ITEM_SELECTED, autoParamMidiMap::kListId);
    chosen.SetIndex(row);
    dialog.OnItemSelected(chosen);
    EXPECT_TRUE(dialog.isWaiting());
    EXPECT_TRUE(wrapper.receiveMidi(status, data1, 64));
    wxTheApp->ProcessPendingEvents();
  }

  // The engine's own map entry of a module's parameter; null when it has none.
  const qelParamMapEntry* entryOf(int32_t module, int32_t code) {
    for (const qelParamMapEntry& e : *engine().getMidiMap())
      if (e.iModule == module && e.iCode == code) return &e;
    return nullptr;
  }

  // The chain header's INPUT knob taught through its "Midi learn...": its panel names no
  // module, which the engine answers with -2.
  void learnHeaderInput(int32_t controller) {
    runDialog(-2, pc::kInputLevel, [this, controller](autoParamMidiMap& dialog) {
      EXPECT_EQ(dialog.list(), nullptr);
      EXPECT_TRUE(wrapper.receiveMidi(0xB0, controller, 9));
      wxTheApp->ProcessPendingEvents();
      EXPECT_FALSE(dialog.IsModal()) << "the first message closes it";
    });
  }

  qelTestMessagePresenter boxes;
  qelFormatWrapperLive wrapper;
  qelWxGuiNotifier notifier{wrapper};
};

TEST_F(MidiMapProgram, TheFullListShowsEveryParameterOfTheChainByModuleAndName) {
  buildChain();
  learnHeaderInput(7);
  const size_t entries = engine().getMidiMap()->size();
  std::vector<ShownRow> rows;
  EXPECT_EQ(runDialog(-1, -1, [&](autoParamMidiMap& dialog) { rows = shownRows(dialog); }), 1);
  // One row per entry of the engine's map, in its order: the Duskan's knobs and keys,
  // the cabinet's, and the header's input level taught above.
  ASSERT_GT(entries, 2u);
  ASSERT_EQ(rows.size(), entries);
  size_t amp = 0, cabinet = 0;
  auto entry = engine().getMidiMap()->begin();
  for (const ShownRow& row : rows) {
    SCOPED_TRACE(row.index + " " + row.parameter);
    EXPECT_EQ(row.index, std::to_string(entry->iModule));
    ++entry;
    if (row.index == "0") {
      EXPECT_EQ(row.module, "amp_brennixDuskan");
      EXPECT_FALSE(row.parameter.empty()) << "every knob and key of the amp has a stock name";
      ++amp;
    }
    if (row.index == "1") {
      EXPECT_EQ(row.module, "convolver");
      ++cabinet;
    }
  }
  EXPECT_GT(amp, 5u);
  EXPECT_GT(cabinet, 0u);
  EXPECT_EQ(amp + cabinet + 1, rows.size());
  EXPECT_EQ(rows.back(), (ShownRow{"-1", "Chain header", "Input level", "CC (7)"}));
  EXPECT_GE(rowOf(rows, "0", "Gain type 1"), 0);
  EXPECT_GE(rowOf(rows, "0", "Enable or disable module"), 0);
  EXPECT_GE(rowOf(rows, "1", "Enable or disable module"), 0);
  EXPECT_GE(rowOf(rows, "1", "Treble adjust"), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MidiMapProgram, ALearntMappingIsKeptDrivesItsKnobAndIsListedAfterARestart) {
  buildChain();
  learnHeaderInput(7);
  // Gain taught in the list by a controller on channel 2.
  std::string shown;
  runDialog(-1, -1, [&](autoParamMidiMap& dialog) {
    const long gain = rowOf(shownRows(dialog), "0", "Gain type 1");
    ASSERT_GE(gain, 0);
    learnInList(dialog, gain, 0xB1, 20);
    shown = shownRows(dialog)[gain].mapping;
    EXPECT_FALSE(dialog.isWaiting());
  });
  EXPECT_EQ(shown, "CC (20)") << "the row reads the kind the map holds";
  const qelParamMapEntry* gain = entryOf(0, pc::kGain1);
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->iMidiKind, 0xB0) << "stored by its kind, as the routing matches it";
  EXPECT_EQ(gain->iMidiNumber, 20);
  const qelParamMapEntry* header = entryOf(-1, pc::kInputLevel);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->iMidiKind, 0xB0);
  EXPECT_EQ(entryOf(-2, pc::kInputLevel), nullptr);

  // The controller turns the knob, on whichever channel it sends.
  II_miscCoreAccess* amp = engine().findModule("amp_brennixDuskan");
  ASSERT_NE(amp, nullptr);
  EXPECT_TRUE(wrapper.receiveMidi(0xB1, 20, 127));
  float value = 0.0f;
  ASSERT_TRUE(amp->getFloat(pc::kGain1, &value));
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_TRUE(wrapper.receiveMidi(0xB5, 20, 0));
  ASSERT_TRUE(amp->getFloat(pc::kGain1, &value));
  EXPECT_FLOAT_EQ(value, 0.0f);

  // Exit and the next start.
  const std::string path = qelLivePresetPath();
  ASSERT_TRUE(qelSaveLivePreset(engine(), path));
  wrapper.deleteEngines();
  wrapper.createEngine();
  ASSERT_EQ(engine().getModuleCount(), 0);
  ASSERT_EQ(qelApplyLivePreset(engine(), path), qelLivePresetResult::Applied);
  ASSERT_EQ(engine().getModuleCount(), 2);
  std::vector<ShownRow> rows;
  runDialog(-1, -1, [&](autoParamMidiMap& dialog) { rows = shownRows(dialog); });
  const long again = rowOf(rows, "0", "Gain type 1");
  ASSERT_GE(again, 0);
  EXPECT_EQ(rows[again], (ShownRow{"0", "amp_brennixDuskan", "Gain type 1", "CC (20)"}));
  const long input = rowOf(rows, "-1", "Input level");
  ASSERT_GE(input, 0);
  EXPECT_EQ(rows[input], (ShownRow{"-1", "Chain header", "Input level", "CC (7)"}));

  // Clear in the list forgets it, and the engine's entry stays, unassigned.
  runDialog(-1, -1, [&](autoParamMidiMap& dialog) {
    wxListEvent chosen(wxEVT_LIST_ITEM_SELECTED, autoParamMidiMap::kListId);
    chosen.SetIndex(again);
    dialog.OnItemSelected(chosen);
    wxCommandEvent clear(wxEVT_BUTTON, autoParamMidiMap::kClearId);
    dialog.OnClear(clear);
    EXPECT_EQ(shownRows(dialog)[again].mapping, "");
  });
  ASSERT_NE(entryOf(0, pc::kGain1), nullptr);
  EXPECT_EQ(entryOf(0, pc::kGain1)->iMidiKind, -1);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
