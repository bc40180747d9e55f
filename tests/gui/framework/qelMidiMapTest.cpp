// MIDI learn: the texts of mappings, the wait for one message, the row it lands in,
// clearing, the single-parameter mode and the dialog's list.

#include "../controls/qelControlTestKit.h"
#include "app/qelRecordingEngine.h"
#include "engine/qelParamCodes.h"
#include "gui/framework/midimap/autoParamMidiMap.h"
#include "gui/framework/midimap/qelMidiLearner.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

namespace pc = qelParamCode;

// An engine that holds its MIDI map in memory, so a test can read back through at() what the model
// or the dialog stored. Names are built from the entries' own numbers, and setMidiMapping() is the
// one override that changes the map.
class MapEngine : public qelRecordingEngine {
 public:
  MapEngine() {
    // The tests address these entries by position: 2 is the one mapped at the start, to controller
    // 3, and 3 is the second parameter of module 1. A kind and number of -1 mean unmapped.
    // Reordering or adding entries breaks the row numbers and the expected count of four.
    map = {{-1, pc::kOutputLevel, -1, -1},
           {0, pc::kPowerDrive, -1, -1},
           {1, pc::kGain1, 0xB0, 3},
           {1, pc::kGain2, -1, -1}};
  }
  std::recursive_mutex* getLock() override { return &lock; }
  qelParamMap* getMidiMap() override { return &map; }
  int32_t getMidiMapModuleIndex(qelParamMap*, qelParamMap::iterator e) override { return e->iModule; }
  std::string getMidiMapModuleName(qelParamMap*, qelParamMap::iterator e) override {
    if (e->iModule < 0) return "Chain header";
    // The long name applies to module 1 alone, so entries 2 and 3 carry it. The flag is read at
    // the call, so it must be set before a list is filled.
    return e->iModule == 1 && longNames ? "amp_brennixKessickDeluxeTwin" : "amp" + std::to_string(e->iModule);
  }
  std::string getMidiMapParameterName(qelParamMap*, qelParamMap::iterator e) override {
    return std::string("P").append(std::to_string(e->iCode));
  }
  // An unmapped entry also returns true, with -1 in both outputs; the text for that pair is
  // expected to be empty.
  bool getMidiMapEvent(qelParamMap*, qelParamMap::iterator e, int32_t* kind, int32_t* number) override {
    *kind = e->iMidiKind;
    *number = e->iMidiNumber;
    return true;
  }
  // A negative kind clears a mapping and must bypass the mask: -1 & 0xF0 would give 240 and turn
  // "unmapped" into a kind. A learnt 0xB1 becomes 0xB0, which is 176.
  void setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) override {
    // Counts clears as well as learns, and before the entry is looked up, so a count of 0 proves
    // that no request reached the engine.
    ++mappings;
    // Stored by its kind, the channel bits cleared, as the engine's map keeps it.
    if (kind >= 0) kind &= 0xF0;
    // A known module and parameter pair is rewritten in place, which keeps the row positions
    // stable; an unknown pair is appended at the end.
    for (auto& e : map)
      if (e.iModule == module && e.iCode == code) {
        e.iMidiKind = kind;
        e.iMidiNumber = number;
        return;
      }
    map.push_back({module, code, kind, number});
  }
  // The position is not checked, so i must be below the map's size.
  const qelParamMapEntry& at(int i) { return *std::next(map.begin(), i); }
  // Recursive, so a thread that already holds the lock can take it again without deadlock.
  std::recursive_mutex lock;
  qelParamMap map;
  int mappings = 0;
  bool longNames = false;
};

// Counts the requests to apply a learnt message and schedules nothing, so the tests decide when
// applyLearned() runs and can look at the state between message and store.
class CountingModel : public qelMidiMapModel {
 public:
  int queued = 0;
 protected:
  void queueApply() override { ++queued; }
};

TEST(MidiMapModel, DescribesMessagesOnChannelOneByName) {
  // 0xB1 is 177, a controller on channel two, and falls back to the raw numbers although 0xB0 is
  // named. 0x80 is on channel one but has no name of its own, so it reads raw too.
  const struct {
    int status, data;
    const char* text;
  } cases[] = {{0x90, 60, "Note On (60)"},   {0xB0, 7, "CC (7)"},        {0xC0, 5, "Program Change (5)"},
               {0xE0, 0, "Pitch Bend (0)"},  {0xB1, 7, "Status=177 (ByteA=7)"}, {-1, -1, ""},
               {0x80, 60, "Status=128 (ByteA=60)"}};
  for (const auto& c : cases) EXPECT_EQ(qelMidiMapModel::describeMapping(c.status, c.data), c.text);
}

TEST(MidiMapModel, TheFirstMessageOfAWaitMapsTheSelectedRow) {
  MapEngine engine;
  CountingModel model;
  // Two -1 values ask for the whole map; a module and a parameter code narrow it to one entry.
  model.setSource(&engine, -1, -1);
  EXPECT_FALSE(model.learnMidiMessage(0xB0, 9, 100)) << "no row selected: ignored";
  model.selectRow(2);
  EXPECT_TRUE(model.learnMidiMessage(0xB0, 7, 100));
  EXPECT_FALSE(model.learnMidiMessage(0xB0, 8, 100)) << "a second message before the first is applied";
  EXPECT_EQ(model.queued, 1);
  // The result is the row that was stored, or -1 when nothing was. Controller 7 below, not 8,
  // shows that the refused second message did not overwrite the first.
  EXPECT_EQ(model.applyLearned(), 2);
  EXPECT_EQ(engine.at(2).iMidiKind, 176);
  EXPECT_EQ(engine.at(2).iMidiNumber, 7);
  EXPECT_EQ(engine.mappings, 1);
}

TEST(MidiMapModel, ClearUnmapsAndARowBeyondTheMapDoesNothing) {
  MapEngine engine;
  CountingModel model;
  model.setSource(&engine, -1, -1);
  model.selectRow(2);
  EXPECT_EQ(model.clearRow(), 2);
  EXPECT_EQ(engine.at(2).iMidiKind, -1);
  EXPECT_EQ(engine.at(2).iMidiNumber, -1);
  // The map has rows 0 to 3, so row 9 matches no entry. The count of 1 at the end comes from
  // clearRow() alone.
  model.selectRow(9);
  model.learnMidiMessage(0xB0, 1, 1);
  EXPECT_EQ(model.applyLearned(), -1);
  EXPECT_EQ(engine.mappings, 1);
}

TEST(MidiMapModel, SingleParameterWithoutParameterStoresNothing) {
  MapEngine engine;
  CountingModel model;
  // A module with parameter -1 picks out no entry, so the learnt message has nowhere to go and the
  // engine is not called.
  model.setSource(&engine, 1, -1);
  model.selectRow(0);
  model.learnMidiMessage(0xB0, 7, 1);
  EXPECT_EQ(model.applyLearned(), -1);
  EXPECT_EQ(engine.mappings, 0);
  model.setSource(&engine, 1, pc::kGain2);
  model.selectRow(0);
  model.learnMidiMessage(0xB0, 11, 1);
  // Row 0 is the position in the single-parameter view; the entry it stands for is at position 3
  // of the engine's map.
  EXPECT_EQ(model.applyLearned(), 0);
  EXPECT_EQ(engine.at(3).iMidiNumber, 11);
}

TEST(MidiMapModel, RowsShowTheEngineMap) {
  MapEngine engine;
  qelMidiMapModel model;
  model.setSource(&engine, -1, -1);
  const auto rows = model.rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].index, "-1");
  EXPECT_EQ(rows[0].module, "Chain header");
  EXPECT_EQ(rows[2].mapping, "CC (3)");
}

class MidiMapDialog : public qelWxTest {};

TEST_F(MidiMapDialog, FullListLearnsIntoTheRowAndReturnsToIdle) {
  MapEngine engine;
  autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
  dialog.fillParameterList(&engine, -1, -1);
  ASSERT_EQ(dialog.list()->GetItemCount(), 4);
  EXPECT_EQ(dialog.list()->GetItemBackgroundColour(0), wxColour(248, 248, 248));
  EXPECT_EQ(dialog.list()->GetItemBackgroundColour(1), wxColour(255, 255, 255));
  EXPECT_EQ(dialog.list()->GetItemText(0, 1), "Chain header");
  EXPECT_FALSE(dialog.clearButton()->IsThisEnabled());
  dialog.selectRow(2);
  EXPECT_EQ(dialog.statusText(), "Waiting for MIDI event...");
  EXPECT_TRUE(dialog.clearButton()->IsThisEnabled());
  dialog.learnMidiMessage(0xB0, 7, 64);
  // The learnt message is applied through a queued event, so the pending events have to run before
  // the row, the hint and the engine are checked.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(dialog.list()->GetItemText(2, 3), "CC (7)");
  EXPECT_EQ(dialog.statusText(), "Please select parameter from list...");
  EXPECT_EQ(engine.at(2).iMidiKind, 176);
}

// A row shows the mapping the map holds: a controller learnt on channel 2 is stored by its
// kind (176) and reads "CC (7)" at once, as it does when the dialog is opened again.
TEST_F(MidiMapDialog, ARowShowsTheStoredKindRightAfterTheLearn) {
  // One engine serves all the cases, so entry 1 still holds the previous case's mapping until the
  // next learn replaces it.
  MapEngine engine;
  // The status is masked before it is shown: 0xE5 becomes 0xE0 and reads as a pitch bend, while
  // 0x82 becomes 0x80, or 128, which has no name.
  const struct {
    int status;
    const char* shown;
  } cases[] = {{0xB1, "CC (7)"}, {0xB0, "CC (7)"}, {0x9F, "Note On (7)"}, {0xE5, "Pitch Bend (7)"},
               {0x82, "Status=128 (ByteA=7)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.fillParameterList(&engine, -1, -1);
    dialog.selectRow(1);
    dialog.learnMidiMessage(c.status, 7, 64);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(engine.at(1).iMidiKind, c.status & 0xF0);
    EXPECT_EQ(dialog.list()->GetItemText(1, 3), c.shown);
    // A second dialog on the same engine has seen no message, so its text can come from the stored
    // map alone.
    autoParamMidiMap reopened(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    reopened.fillParameterList(&engine, -1, -1);
    EXPECT_EQ(reopened.list()->GetItemText(1, 3), c.shown) << "reopened";
  }
}

// Every column is as wide as its widest text: a long module name shows whole, and the list
// widens to show all four columns.
TEST_F(MidiMapDialog, ColumnsShowTheirTextsWhole) {
  MapEngine engine;
  for (const bool longNames : {false, true}) {
    SCOPED_TRACE(longNames);
    engine.longNames = longNames;
    autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.fillParameterList(&engine, -1, -1);
    // The dialog is not shown here, so the layout is run by hand before any position or width is
    // measured.
    dialog.Layout();
    wxListCtrl* list = dialog.list();
    int total = 0;
    for (int c = 0; c < 4; ++c) {
      for (long r = 0; r < list->GetItemCount(); ++r)
        EXPECT_GT(list->GetColumnWidth(c), list->GetTextExtent(list->GetItemText(r, c)).x) << c << " " << r;
      total += list->GetColumnWidth(c);
    }
    // Short names leave the module column at 120 pixels; the long one sets it to its own text
    // width plus 16.
    EXPECT_EQ(list->GetColumnWidth(1), longNames ? list->GetTextExtent("amp_brennixKessickDeluxeTwin").x + 16 : 120);
    EXPECT_LE(total, list->GetClientSize().x) << "no column is pushed out of the list";
    EXPECT_LE(list->GetPosition().x + list->GetSize().x, dialog.GetClientSize().x);
  }
}

// Both hints show whole, in the full list and for a single parameter.
TEST_F(MidiMapDialog, TheHintShowsWhole) {
  MapEngine engine;
  for (const int32_t parameter : {-1, static_cast<int32_t>(pc::kGain1)}) {
    SCOPED_TRACE(parameter);
    autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.fillParameterList(&engine, parameter < 0 ? -1 : 1, parameter);
    dialog.Layout();
    // Row -1 measures the hint as filled, then row 0 is selected and the hint is measured again
    // without another Layout(), so a changed text must fit by itself.
    for (const int32_t row : {-1, 0}) {
      if (row >= 0) dialog.selectRow(row);
      wxStaticText* hint = dialog.statusLabel();
      ASSERT_NE(hint, nullptr);
      const wxString text = dialog.statusText();
      EXPECT_TRUE(text.EndsWith("...")) << text;
      EXPECT_GE(hint->GetSize().x, hint->GetTextExtent(text).x) << text;
      EXPECT_LE(hint->GetPosition().x + hint->GetSize().x, dialog.GetClientSize().x) << text;
    }
  }
}

// Learning waits for a message from the open MIDI input; without one the dialog says so
// and where to open one, in place of waiting for ever, and the hint shows whole.
TEST_F(MidiMapDialog, WithoutAMidiInputItSaysWhereToOpenOne) {
  MapEngine engine;
  const wxString noInput = wxString::FromUTF8("No MIDI input is open: choose one in File \u2192 MIDI devices.");
  EXPECT_EQ(autoParamMidiMap::noInputText(), noInput);
  // Unknown stands for no query being installed, which is expected to show the normal waiting text
  // rather than the missing-input one.
  enum class Input { Open, Closed, Unknown };
  const struct {
    const char* what;
    int32_t parameter;  // -1: the full list
    Input input;
    wxString waiting;
  } rows[] = {
      {"full list, input open", -1, Input::Open, "Waiting for MIDI event..."},
      {"full list, no input", -1, Input::Closed, noInput},
      {"one parameter, no input", pc::kGain1, Input::Closed, noInput},
      {"no host to ask", pc::kGain1, Input::Unknown, "Waiting for MIDI event..."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.input == Input::Unknown) {
      qelMidiLearner::setInputOpenQuery(nullptr);
    } else {
      const bool open = row.input == Input::Open;
      // The query is static and outlives this block, so the flag is captured by value. It is
      // installed before the dialog is built and filled.
      qelMidiLearner::setInputOpenQuery([open] { return open; });
    }
    autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.fillParameterList(&engine, row.parameter < 0 ? -1 : 1, row.parameter);
    // The full list starts waiting once a row is selected; a single parameter waits as soon as it
    // is filled in.
    if (row.parameter < 0) {
      EXPECT_EQ(dialog.statusText(), "Please select parameter from list...");
      dialog.selectRow(0);
    }
    dialog.Layout();
    EXPECT_EQ(dialog.statusText(), row.waiting);
    wxStaticText* hint = dialog.statusLabel();
    ASSERT_NE(hint, nullptr);
    EXPECT_GE(hint->GetSize().x, hint->GetTextExtent(row.waiting).x);
    EXPECT_LE(hint->GetPosition().x + hint->GetSize().x, dialog.GetClientSize().x);
  }
  // Removes the shared query, so later tests do not inherit the last answer.
  qelMidiLearner::setInputOpenQuery(nullptr);
}

// Learning one parameter shows no list: its window is no taller than the hint and Done,
// not an empty area of the full list's size.
// Cancel and Clear grey themselves once the wait ends: the one that held the keyboard
// hands it to the list, so that Escape and Tab still reach the window.
TEST_F(MidiMapDialog, AKeyThatGreysItselfHandsTheKeyboardToTheList) {
  MapEngine engine;
  for (const int key : {autoParamMidiMap::kCancelId, autoParamMidiMap::kClearId}) {
    SCOPED_TRACE(key);
    autoParamMidiMap dialog(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.fillParameterList(&engine, -1, -1);
    dialog.Show();
    dialog.Raise();
    dialog.selectRow(1);
    wxWindow* button = dialog.FindWindow(key);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsThisEnabled());
    button->SetFocus();
    // Keyboard focus can arrive late from the window system, so events are pumped for up to 50
    // rounds of 10 ms, about half a second.
    for (int i = 0; i < 50 && wxWindow::FindFocus() != button; ++i) {
      wxTheApp->Yield();
      wxMilliSleep(10);
    }
    ASSERT_EQ(wxWindow::FindFocus(), button) << "the key takes the keyboard";
    wxCommandEvent click(wxEVT_BUTTON, key);
    click.SetEventObject(button);
    // The click is handled synchronously, so the greyed button and the moved focus can be checked
    // at once.
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(button->IsThisEnabled());
    EXPECT_EQ(wxWindow::FindFocus(), dialog.list());
    dialog.Hide();
  }
}

TEST_F(MidiMapDialog, ASingleParameterWindowHasNoRoomForTheList) {
  MapEngine engine;
  autoParamMidiMap full(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
  full.fillParameterList(&engine, -1, -1);
  autoParamMidiMap single(nullptr, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
  single.fillParameterList(&engine, 1, pc::kGain1);
  ASSERT_NE(full.list(), nullptr);
  const int listHeight = full.list()->GetSize().y;
  EXPECT_GE(listHeight, 300);
  // With a list 300 high in a client area of 400, the single window may be at most 100 high. The
  // minimum size is held to the same bound, as it could otherwise force the window taller.
  EXPECT_LE(single.GetClientSize().y, full.GetClientSize().y - listHeight);
  EXPECT_LE(single.GetMinSize().y, full.GetMinSize().y - listHeight);
  // The hint still shows whole beside Done.
  wxStaticText* hint = single.statusLabel();
  ASSERT_NE(hint, nullptr);
  EXPECT_LE(hint->GetPosition().x + hint->GetSize().x, single.GetClientSize().x);
}

TEST_F(MidiMapDialog, SingleParameterClosesAfterTheFirstMessage) {
  MapEngine engine;
  // openMidiMap() returns after the dialog has closed, so the message is queued beforehand and
  // delivered while the dialog is open.
  wxTheApp->CallAfter([]() {
    ASSERT_TRUE(qelMidiLearner::isOpen());
    EXPECT_EQ(qelMidiLearner::openDialog()->statusText(), "Waiting for MIDI event...");
    EXPECT_EQ(qelMidiLearner::openDialog()->list(), nullptr);
    EXPECT_TRUE(qelMidiLearner::offer(0xB0, 21, 1));
  });
  EXPECT_EQ(qelMidiLearner::openMidiMap(nullptr, &engine, 1, pc::kGain1), 1);
  EXPECT_FALSE(qelMidiLearner::isOpen());
  // With the dialog closed nobody takes the message, so the same offer that succeeded inside the
  // callback is now refused.
  EXPECT_FALSE(qelMidiLearner::offer(0xB0, 21, 1));
  EXPECT_EQ(engine.at(2).iMidiNumber, 21);
}

}  // namespace
