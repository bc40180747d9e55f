// The drop-down: its list model, the zones of its face, the popup list, renaming and files.

#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/dropdown/qelDropDownEditable.h"
#include "gui/controls/dropdown/qelDropDownExpanded2.h"
#include "gui/controls/dropdown/qelNameFieldText.h"
#include "gui/controls/qelSafeFormat.h"
#include "gui/input/qelEscapeCloser.h"
#include "qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

namespace {

// Exercises the drop-down from its pure helpers up to its windows: zones, text fitting and list
// lookup first, then a live control, its popup list and its rename field. The fixture calls mouse
// handlers directly and records the events that reach the parent panel, so a test can tell a
// user's choice from a silent change in code. A popup choice and a rename do not act at once: the
// choice waits for a timer, and the rename is written back once the modal editor has ended. Many
// checks therefore flush events or fire a timer by hand in between.
TEST(DropDownList, ZonesOfTheFace) {
  using Zone = qelDropDownList::Zone;
  const struct {
    int x, y;
    Zone press, motion;
  } rows[] = {{50, 10, Zone::Text, Zone::Text},           {175, 3, Zone::AllItems, Zone::AllItems},
              {190, 3, Zone::Previous, Zone::Previous},   {190, 15, Zone::Next, Zone::Next},
              {190, 10, Zone::Previous, Zone::Next},      {184, 10, Zone::None, Zone::None},
              {168, 10, Zone::None, Zone::None},          {10, 10, Zone::None, Zone::None},
              {200, 10, Zone::None, Zone::None}};
  // Pressing and hovering share the zones except in the middle of the step column: at (190, 10) a
  // press steps back while the motion tip says next. That is why the table has two columns and the
  // functions are separate.
  for (const auto& row : rows) {
    EXPECT_EQ(qelDropDownList::pressZone(row.x, row.y, 200, 20, 20), row.press) << row.x << "," << row.y;
    EXPECT_EQ(qelDropDownList::motionZone(row.x, row.y, 200, 20, 20), row.motion) << row.x << "," << row.y;
  }
}

TEST(DropDownList, FittedTextCutsWholeCharacters) {
  const auto width = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
  EXPECT_EQ(qelDropDownList::fitText("short", 100, true, width), "short");
  EXPECT_EQ(qelDropDownList::fitText("A long program name", 100, true, width), "A long ...");
  EXPECT_EQ(qelDropDownList::fitText("dir/sub/impulse.wav", 100, false, width), "...lse.wav");
  // Five two-byte letters measure 50 against a limit of 40, so one letter and three dots remain.
  // Counting characters, not bytes, shows that no letter was split.
  EXPECT_EQ(qelDropDownList::fitText(wxString::FromUTF8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"), 40, true, width).length(), 4u);
  // Even the dots are wider than 5, yet they are returned, so the result can exceed the limit it
  // was given.
  EXPECT_EQ(qelDropDownList::fitText("abc", 5, false, width), "...");
}

// A paste takes as many letters as the field has room for, the selection it replaces
// counted free, and cuts between letters of any length in UTF-8.
TEST(NameFieldText, APasteTakesTheLettersThatFitCutBetweenLetters) {
  const std::string e = "\xc3\xa9", cjk = "\xe9\x9f\xb3", guitar = "\xf0\x9f\x8e\xb8";
  const struct {
    std::string pasted;
    size_t held, selected, limit;
    std::string taken;
  } rows[] = {
      {"abcdef", 0, 0, 4, "abcd"},
      {"abcdef", 2, 0, 4, "ab"},
      {"abcdef", 4, 4, 4, "abcd"},
      {"abcdef", 4, 0, 4, ""},
      {"abcdef", 6, 0, 4, ""},
      {e + e + e, 0, 0, 2, e + e},
      {cjk + "x" + cjk, 1, 0, 3, cjk + "x"},
      {guitar + guitar + guitar, 3, 1, 4, guitar + guitar},
      {"ab", 0, 0, 127, "ab"},
  };
  // The room is the limit less the letters that stay: with 3 held, 1 selected and a limit of 4,
  // two letters fit. A field already holding 6 of 4 has no room, and the unsigned subtraction must
  // not wrap to a huge number.
  for (const auto& r : rows) {
    const std::string taken = qelNameFieldText::taken(r.pasted, r.held, r.selected, r.limit);
    EXPECT_EQ(taken, r.taken) << r.pasted << " held " << r.held << " selected " << r.selected;
  }
  EXPECT_EQ(qelNameFieldText::letters("a" + e + cjk + guitar), 4u);
  EXPECT_EQ(qelNameFieldText::firstLetters(cjk + guitar, 1), cjk);
}

TEST(DropDownList, PathsMatchWithoutCaseOrSlashKind) {
  EXPECT_TRUE(qelDropDownList::samePath("cabs/vintage/a.wav", "CABS\\VINTAGE\\A.WAV"));
  EXPECT_FALSE(qelDropDownList::samePath("cabs/a.wav", "cabs/b.wav"));
}

TEST(DropDownList, TipsShowItemTextsAsWritten) {
  qelDropDownList list;
  EXPECT_EQ(list.tipFor(-1), "No items");
  list.appendItem("100% %s %d", wxString(), 0);
  EXPECT_EQ(list.tipFor(-1), "Available items");
  // Tips pass through a printf-style formatter before they are shown, so tipFor must escape the
  // percent signs. Formatting the tip has to give the item's text back exactly.
  EXPECT_EQ(qelSafeFormat(list.tipFor(0), 0.0), "100% %s %d");
}

// Holds a drop-down on the test panel and a log of what it reports. The panel owns the control, so
// no test deletes it.
class DropDown : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    // Command events travel up from a control to its parent, so binding on the panel catches those
    // of any drop-down placed on it, including the second ones that some tests create.
    panel->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { events.push_back("select"); });
    panel->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { events.push_back("rename"); });
    drop = new qelDropDown(panel, 5, wxPoint(100, 50), wxSize(200, 20));
    drop->setSkinPath("dd");
    drop->setType(0);
  }
  void fill(int n) {
    for (int i = 0; i < n; ++i) drop->addItem(wxString::Format("Item %d", i), i * 10, false);
  }
  void press(int x, int y) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, y));
    down.m_leftDown = true;
    drop->OnLDown(down);
  }
  void release() {
    wxMouseEvent up(wxEVT_LEFT_UP);
    drop->OnLUp(up);
  }
  std::vector<std::string> takeEvents() {
    // The control queues its events, so they have to be delivered before the log is read. The swap
    // empties the log, and each call therefore returns just what happened since the last one.
    flushEvents();
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  qelDropDown* drop = nullptr;
  std::vector<std::string> events;
};

TEST_F(DropDown, IdsComeFromACounterThatIsNeverReset) {
  EXPECT_EQ(drop->addItem("a", 1, false), 0);
  EXPECT_EQ(drop->addItem("b", 2, false), 1);
  EXPECT_EQ(drop->addItem("c", 3, true), 2);
  EXPECT_EQ(drop->getSelectedText(), "c");
  EXPECT_EQ(drop->m_sToolTip, "c");
  drop->clear();
  EXPECT_EQ(drop->getSelectedValue(), 0);
  EXPECT_TRUE(drop->getSelectedText().empty());
  EXPECT_TRUE(drop->getSelectedExtra().empty());
  EXPECT_EQ(drop->m_sToolTip, "No items");
  // The count goes on at 3 after clear. If ids started again at 0, code that remembered an id from
  // before the clear could hit an unrelated new item.
  EXPECT_EQ(drop->addItem("d", 4, false), 3);
  EXPECT_TRUE(takeEvents().empty()) << "code changes are silent";
}

TEST_F(DropDown, SearchesSelectOrLeaveNothing) {
  drop->addItem("Clean", "Cabs\\Vintage\\A.WAV", 7, false);
  drop->addItem("Crunch", 9, false);
  drop->setCustomText("custom");
  EXPECT_FALSE(drop->selectByValue(42));
  // A failed search does not leave the earlier state in place: it drops the custom text as well,
  // and the face falls back to a dash.
  EXPECT_EQ(drop->faceText(), "-") << "the custom text is gone";
  EXPECT_TRUE(drop->selectByExtra("cabs/vintage/a.wav"));
  EXPECT_EQ(drop->getSelectedValue(), 7);
  EXPECT_TRUE(drop->selectByText("Crunch"));
  EXPECT_TRUE(drop->selectById(0));
  EXPECT_EQ(drop->getSelectedText(), "Clean");
}

TEST_F(DropDown, FileDirectoryEndsInASeparator) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {{"/data/impulses", "/data/impulses/"}, {"/data/impulses/", "/data/impulses/"}, {"C:\\ir\\", "C:\\ir\\"},
              {"", ""}};
  for (const auto& row : rows) {
    drop->setFileDirectory(row.in);
    EXPECT_EQ(drop->m_sFileDirectory, row.out);
  }
}

TEST_F(DropDown, StepColumnStopsAtTheEnds) {
  fill(3);
  press(190, 15);
  release();
  // No selection is index -1, so one step forward lands on item 0 without a special case in the
  // expected result.
  EXPECT_EQ(drop->m_iSelected, 0) << "next with nothing selected takes the first";
  EXPECT_TRUE(drop->m_sToolTip.empty());
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"select"}));
  press(190, 3);
  release();
  EXPECT_EQ(drop->m_iSelected, 0);
  EXPECT_TRUE(takeEvents().empty()) << "no step before the first";
  drop->select(2, false);
  press(190, 15);
  release();
  EXPECT_EQ(drop->m_iSelected, 2);
  press(190, 10);
  release();
  EXPECT_EQ(drop->m_iSelected, 1) << "the middle row steps back";
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"select"}));
  press(184, 10);
  release();
  EXPECT_EQ(drop->m_iSelected, 1);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(DropDown, MotionTipsNameTheZones) {
  fill(2);
  drop->select(1, false);
  const struct {
    int x, y;
    const char* tip;
  } rows[] = {{175, 5, "All items..."}, {190, 5, "Previous"}, {190, 10, "Next"}, {50, 10, "Item 1"}};
  for (const auto& row : rows) {
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(row.x, row.y));
    drop->OnMotionControl(move);
    EXPECT_EQ(drop->m_sToolTip, row.tip);
  }
}

// Over the name of an editable drop-down the tip shows the name, then what the skin says
// the name field does (its '%' shown as written).
TEST_F(DropDown, TheNameTipOfAnEditableDropDownSaysWhatARenameDoes) {
  drop->setEditable(true);
  drop->setNameHint("Click the name to rename it: 100% stored.");
  drop->addItem("Lead", 1, true);
  // The text position is worked out while the face is composed, so this must come before m_iTextX
  // is used to place the pointer.
  ASSERT_TRUE(drop->composeIfDirty());
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition(wxPoint(drop->m_iTextX + 10, 10));
  drop->OnMotionControl(move);
  EXPECT_EQ(qelSafeFormat(drop->m_sToolTip, 0.0), "Lead\n\nClick the name to rename it: 100% stored.");
}

TEST_F(DropDown, PopupChoiceArrivesAfterTheSelectionTimer) {
  fill(3);
  drop->select(1, false);
  // The press merely arms the list; the popup opens on release. An empty list is not even armed,
  // as a later test shows.
  press(175, 10);
  EXPECT_TRUE(drop->m_bAllItemsPressed);
  release();
  qelDropDownExpanded2* popup = drop->m_pPopup;
  ASSERT_NE(popup, nullptr);
  // Three rows of 16 with 4 above and 4 below make 56. Row 2 therefore starts at 4 + 2 * 16 = 36,
  // and the pointer at y = 40 lies inside it.
  EXPECT_EQ(popup->GetSize(), wxSize(300, 56));
  EXPECT_EQ(popup->selectedRow(), 1);
  qelBitmap frameImage;
  // Composing the frame fills in the row rectangles that are checked next.
  popup->composeFrame(frameImage);
  EXPECT_EQ(popup->rows()[0].rect, wxRect(0, 4, 300, 16));
  EXPECT_EQ(popup->rows()[2].rect.y, 36);
  wxMouseEvent over(wxEVT_MOTION);
  over.SetPosition(wxPoint(50, 40));
  popup->OnMotion(over);
  EXPECT_EQ(popup->hoveredRow(), 2);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(50, 40));
  popup->OnMouseDown(down);
  EXPECT_EQ(drop->m_pPopup, nullptr);
  flushEvents();
  EXPECT_TRUE(drop->m_selectionTimer.IsRunning());
  EXPECT_EQ(drop->m_iSelected, 1) << "the old selection until the timer";
  // The timer's handler is called directly, so the test does not depend on the delay running out.
  wxTimerEvent fired(drop->m_selectionTimer);
  drop->OnTimerSelectedItem(fired);
  EXPECT_EQ(drop->m_iSelected, 2);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"select"}));
}

TEST_F(DropDown, PendingChoiceBeyondARefilledListIsDropped) {
  fill(5);
  // Sets up a choice of row 4 that is still waiting when the list shrinks to two items. The index
  // must be checked when the timer fires, not when the row was clicked.
  drop->m_iPending = 4;
  drop->clear();
  fill(2);
  wxTimerEvent fired(drop->m_selectionTimer);
  drop->OnTimerSelectedItem(fired);
  EXPECT_EQ(drop->m_iSelected, -1);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(DropDown, EmptyListOpensNothing) {
  press(175, 10);
  EXPECT_FALSE(drop->m_bAllItemsPressed);
  release();
  EXPECT_EQ(drop->m_pPopup, nullptr);
}

TEST(DropDownPopup, ScrollGeometry) {
  // The selected row is placed in the middle of the 15 visible ones: 30 - 7 = 23. For row 39 that
  // would be 32, which is held at 40 - 15 = 25, and for row 3 it would be negative, which is held
  // at 0.
  EXPECT_EQ(qelDropDownExpanded2::topRowFor(30, 15, 40), 23);
  EXPECT_EQ(qelDropDownExpanded2::topRowFor(39, 15, 40), 25);
  EXPECT_EQ(qelDropDownExpanded2::topRowFor(3, 15, 40), 0);
  EXPECT_EQ(qelDropDownExpanded2::topRowFor(-1, 3, 3), 0);
  int p = 0, s = 0;
  // The track is 15 rows of 16, or 240. The thumb takes the visible share, 240 * 15 / 40 = 90, and
  // with 25 rows scrolled off it starts at 240 * 25 / 40 = 150.
  qelDropDownExpanded2::thumbGeometry(15, 40, 0, p, s);
  EXPECT_EQ(s, 90);
  EXPECT_EQ(p, 0);
  qelDropDownExpanded2::thumbGeometry(15, 40, 25, p, s);
  EXPECT_EQ(p, 150);
}

TEST_F(DropDown, LongListScrollsAndSortsByValue) {
  for (int i = 0; i < 40; ++i) drop->addItem(wxString::Format("P%d", i), i, false);
  drop->select(30, false);
  drop->openAllItems();
  qelDropDownExpanded2* popup = drop->m_pPopup;
  ASSERT_NE(popup, nullptr);
  // The window stops growing at 15 rows: 15 * 16 + 8 = 248. The remaining 25 items are reached by
  // scrolling.
  EXPECT_EQ(popup->GetSize(), wxSize(300, 248));
  EXPECT_EQ(popup->topRow(), 23);
  qelBitmap frameImage;
  popup->composeFrame(frameImage);
  EXPECT_EQ(popup->thumbRect().height, 91);
  EXPECT_EQ(popup->rows()[23].rect.width, 288) << "rows end before the scroll bar";
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  // A rotation of minus one delta is one notch towards the user, which moves the list down by one
  // row.
  wheel.m_wheelRotation = -120;
  wheel.m_wheelDelta = 120;
  popup->OnMouseWheel(wheel);
  EXPECT_EQ(popup->topRow(), 24);
  for (int i = 0; i < 5; ++i) popup->OnMouseWheel(wheel);
  EXPECT_EQ(popup->topRow(), 25) << "held at the end";
  popup->closeNow();
  flushEvents();

  drop->clear();
  drop->setNumbered(true);
  drop->addItem("three", 3, false);
  drop->addItem("one", 1, false);
  drop->addItem("one again", 1, false);
  // A numbered list is shown in order of value, with equal values keeping the order they were
  // added in. The index of a row still refers to the unsorted list, so the first row shown, "one",
  // has index 1. A choice has to be passed on by that index and not by its place on screen.
  drop->openAllItems();
  ASSERT_NE(drop->m_pPopup, nullptr);
  const auto& rows = drop->m_pPopup->rows();
  EXPECT_EQ(rows[0].text, "one");
  EXPECT_EQ(rows[1].text, "one again");
  EXPECT_EQ(rows[0].index, 1);
}

TEST_F(DropDown, PopupClosesWhenThePointerStaysAway) {
  fill(2);
  drop->openAllItems();
  qelDropDownExpanded2* popup = drop->m_pPopup;
  ASSERT_NE(popup, nullptr);
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  popup->OnLeave(leave);
  EXPECT_TRUE(popup->closeTimerRunning());
  // From here on the pointer position comes from the test. The timer handler looks at where the
  // pointer is now, so having left the popup once is not enough to close it.
  qelScriptedInput input;
  input.pointer = popup->ClientToScreen(wxPoint(10, 10));
  wxTimer timer;
  wxTimerEvent tick(timer);
  popup->OnTimer(tick);
  EXPECT_EQ(drop->m_pPopup, popup) << "back inside: stays";
  input.pointer = wxPoint(1200, 1000);
  popup->OnTimer(tick);
  EXPECT_EQ(drop->m_pPopup, nullptr);
  flushEvents();
  EXPECT_TRUE(takeEvents().empty());
}

// Escape, which reaches the window with the keyboard focus and never the popup, closes
// the open list without a choice (the program and bank lists of the header).
TEST_F(DropDown, EscapeClosesTheOpenListWithoutAChoice) {
  fill(3);
  drop->openAllItems();
  qelDropDownExpanded2* popup = drop->m_pPopup;
  ASSERT_NE(popup, nullptr);
  // The open popup must be registered with the closer, because that is how a key sent to another
  // window can find it.
  ASSERT_EQ(qelEscapeCloser::openPopups(), (std::vector<wxWindow*>{popup}));
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  // The key goes to the drop-down, not to the popup, just as it would with the focus outside the
  // list.
  drop->GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(drop->m_pPopup, nullptr);
  // The closed popup is still read through its pointer here, so closing must hide it and must not
  // delete the object at once.
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(qelEscapeCloser::openPopups().empty());
  EXPECT_TRUE(takeEvents().empty()) << "nothing chosen";
}

// Renaming through a scripted editor.
class ScriptedDropDown : public qelDropDown {
 public:
  using qelDropDown::qelDropDown;
  std::function<void(wxString&)> edit;
  wxString file;
  bool confirmed = true;  // Enter or "Done" ended the edit

 private:
  // Replaces the modal rename window. The callback changes the text as a user would, and confirmed
  // decides how the edit is said to have ended, so edit must be set before editSelectedItem is
  // called.
  bool runEditor(wxString& text) override {
    edit(text);
    return confirmed;
  }
  // Stands in for the file dialog. Clearing the file acts as a cancelled dialog, which selects
  // nothing and posts nothing.
  wxString runFileSelector() override { return file; }
};

TEST_F(DropDown, RenameWritesBackByIdAfterTheEdit) {
  auto* d = new ScriptedDropDown(panel, 6, wxPoint(100, 100), wxSize(200, 20));
  d->setEditable(true);
  d->addItem("Old", 1, true);
  d->edit = [](wxString& t) { t = "New"; };
  d->editSelectedItem();
  EXPECT_EQ(d->getSelectedText(), "New");
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"rename"}));
  d->edit = [](wxString&) {};
  d->editSelectedItem();
  EXPECT_TRUE(takeEvents().empty()) << "unchanged: no event";
  // The list is replaced while the editor is open. "Old" had id 0 and "Other" gets id 1, so the
  // write-back finds no item to change. Writing by position would have renamed "Other" to "Lost".
  d->edit = [d](wxString& t) {
    t = "Lost";
    d->clear();
    d->addItem("Other", 2, true);
  };
  d->editSelectedItem();
  EXPECT_EQ(d->getSelectedText(), "Other") << "the edited item is gone: nothing written";
  EXPECT_TRUE(takeEvents().empty());
  d->setEditable(false);
  d->edit = [](wxString&) { FAIL() << "not editable"; };
  d->editSelectedItem();
}

// The rename field's end says what became of the name: confirmed as it stands (Enter or
// "Done"), renamed (posted as a rename), or abandoned (Escape, a click outside).
TEST_F(DropDown, RenameSaysWhetherTheNameWasConfirmedChangedOrAbandoned) {
  using Result = qelDropDown::EditResult;
  auto* d = new ScriptedDropDown(panel, 6, wxPoint(100, 100), wxSize(200, 20));
  d->setEditable(true);
  d->addItem("Empty bank", 3, true);
  // The rows run on the same drop-down, and the one that really renames comes last, because the
  // rows before it expect to find "Empty bank" still selected.
  const struct {
    const char* name;
    const char* typed;  // null: the name as it stands
    bool confirmed;
    Result result;
    const char* shown;
    std::vector<std::string> events;
  } rows[] = {
      {"Enter on the offered name", nullptr, true, Result::Unchanged, "Empty bank", {}},
      {"abandoned", nullptr, false, Result::Cancelled, "Empty bank", {}},
      {"abandoned after typing", "Typed", false, Result::Cancelled, "Empty bank", {}},
      {"a name typed", "Clean", true, Result::Renamed, "Clean", {"rename"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const char* typed = row.typed;
    d->edit = [typed](wxString& t) {
      if (typed != nullptr) t = typed;
    };
    d->confirmed = row.confirmed;
    EXPECT_EQ(d->editSelectedItem(), row.result);
    EXPECT_EQ(d->getSelectedText(), row.shown);
    EXPECT_EQ(takeEvents(), row.events);
  }
}

// The real field: Enter confirms the name, changed or not; Escape confirms nothing.
TEST_F(DropDown, TheRenameFieldConfirmsOnEnterEvenUnchanged) {
  drop->addItem("Name", 1, true);
  wxString text = "Name";
  {
    qelDropDownEditable editor(drop, &text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, XRCID("IDS_TEXTEDIT"));
    editor.OnEnter(enter);
    EXPECT_TRUE(editor.confirmed());
    EXPECT_EQ(text, "Name");
  }
  {
    qelDropDownEditable editor(drop, &text);
    wxCommandEvent done(wxEVT_BUTTON, XRCID("IDS_PRESS_OK"));
    editor.OnButtonOk(done);
    EXPECT_TRUE(editor.confirmed());
  }
  {
    qelDropDownEditable editor(drop, &text);
    wxKeyEvent escape(wxEVT_CHAR);
    escape.m_keyCode = WXK_ESCAPE;
    // The Escape key is given to the text field and not to the window, since the field has the
    // keyboard focus and has to pass the cancel on.
    editor.textField()->OnChar(escape);
    EXPECT_FALSE(editor.confirmed());
  }
}

// A key pressed in the window, as the display hands it to the toolkit.
void pressKeyIn(wxWindow* window, guint keyval, GdkModifierType state) {
  GdkWindow* drawable = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
  GdkDisplay* display = gdk_window_get_display(drawable);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
  // The event holds its own reference to the window, and gdk_event_free releases it. Without the
  // extra reference the window's count would drop by one too many.
  key->key.window = GDK_WINDOW(g_object_ref(drawable));
  key->key.keyval = keyval;
  key->key.state = state;
  key->key.time = GDK_CURRENT_TIME;
  // The hardware code is looked up in the display's current keymap, since it varies with the
  // keyboard layout. The first match is used, and the list it came from is freed afterwards.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0)
    key->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  // GDK queues a copy of the event, so this one can be freed straight away.
  gdk_event_put(key);
  gdk_event_free(key);
}

// The window manager's request to close the window, as the display hands it to the toolkit.
void requestClose(wxWindow* window) {
  GdkEvent* request = gdk_event_new(GDK_DELETE);
  request->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()))));
  gdk_event_put(request);
  gdk_event_free(request);
}

// While the real field is open, the window's close button and its menus' keys (Alt+X, File
// -> Exit), pressed as the display hands them over, end the edit as Escape does, name
// unchanged, and then close the window or run the menu entry, once the gesture is done.
// The close button is heard after a paste too (reading another program's clipboard yields
// to the toolkit, which then sets its own event handler back). Other keys stay the field's.
TEST_F(DropDown, TheWindowsCloseButtonAndMenuKeysEndTheEditAndReachTheWindow) {
  auto* file = new wxMenu;
  file->Append(wxID_EXIT, "E&xit\tAlt-X");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  frame->SetMenuBar(bar);
  std::vector<std::string> reached;
  frame->Bind(wxEVT_MENU, [&reached](wxCommandEvent& e) { reached.push_back("menu " + std::to_string(e.GetId())); },
              wxID_EXIT);
  // The veto keeps the frame open, since the rows that follow still need it. The log records that
  // the request arrived.
  frame->Bind(wxEVT_CLOSE_WINDOW, [&reached](wxCloseEvent& e) {
    reached.push_back("close");
    e.Veto();
  });
  drop->setEditable(true);
  drop->setEditLimit(127);
  drop->addItem("Name", 1, true);
  struct Row {
    const char* way;
    std::vector<std::string> reached;
  };
  for (const Row& r : {Row{"Alt+X", {"menu " + std::to_string(wxID_EXIT)}}, Row{"close button", {"close"}},
                       Row{"close button after a paste", {"close"}}, Row{"Alt+Q", {}}, Row{"x", {}}}) {
    SCOPED_TRACE(r.way);
    reached.clear();
    bool watched = false;
    const std::string way = r.way;
    std::string held, typedKey;
    // editSelectedItem blocks in a modal loop, so the user's actions are queued beforehand and run
    // inside that loop. The locals captured by reference stay valid because the call does not
    // return until the field has closed.
    wxTheApp->CallAfter([this, way, &watched, &held, &typedKey]() {
      qelDropDownEditable* field = nullptr;
      // The editor is created inside editSelectedItem and the test has no pointer to it, so it is
      // found as the modal window of its class among the top-level ones.
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* e = dynamic_cast<qelDropDownEditable*>(w); e != nullptr && e->IsModal()) field = e;
      if (field == nullptr) return;
      field->textField()->ChangeValue("Typed");
      field->textField()->SetFocus();
      // Has to be read while the field is open, since the field is gone by the time the result is
      // checked.
      watched = field->watchesCloseButton();
      if (way == "close button") {
        // The request goes to the main frame and not to the field, as with a click on the frame's
        // own close button.
        requestClose(frame);
        return;  // the field's loop hands it over
      }
      if (way == "close button after a paste") {
        if (wxTheClipboard->Open()) {
          wxTheClipboard->SetData(new wxTextDataObject("Pasted"));
          wxTheClipboard->Close();
        }
        // Puts the caret behind "Typed", so the paste is added to it and gives "TypedPasted" in
        // place of replacing or preceding it.
        field->textField()->SetInsertionPointEnd();
        field->textField()->Paste();
        held = field->textField()->GetValue().ToStdString(wxConvUTF8);
        // A clipboard that another program holds is read in a yield to the toolkit (this
        // one is the test's own, read at once), and every yield sets GTK's own event
        // handler back.
        wxTheApp->Yield(true);
        // As a user's click, some time after the paste.
        wxTheApp->CallAfter([this, field] {
          requestClose(frame);
          while (gtk_events_pending()) gtk_main_iteration();
          // A request not heard leaves the field open: Escape ends it, and the test fails.
          if (field->IsModal()) {
            wxKeyEvent escape(wxEVT_CHAR);
            escape.m_keyCode = WXK_ESCAPE;
            field->textField()->OnChar(escape);
          }
        });
        return;
      }
      field->textField()->SetInsertionPointEnd();
      // Plain x and Alt+X share one key value and differ in the modifier state passed on the next
      // line. This is what separates typing a letter from calling the menu entry.
      const guint keyval = way == "x" ? GDK_KEY_x : way == "Alt+X" ? GDK_KEY_x : GDK_KEY_q;
      pressKeyIn(field, keyval, way == "x" ? GdkModifierType(0) : GDK_MOD1_MASK);
      while (gtk_events_pending()) gtk_main_iteration();
      // A key the window does not know leaves the field to end by Escape.
      if (field->IsModal()) {
        // The text is read before Escape is sent, because the field closes on it and the typed
        // letter would be lost with it.
        typedKey = field->textField()->GetValue().ToStdString(wxConvUTF8);
        wxKeyEvent escape(wxEVT_CHAR);
        escape.m_keyCode = WXK_ESCAPE;
        field->textField()->OnChar(escape);
      }
    });
    // Runs the modal loop in which the queued actions take place. Each row ends as cancelled, even
    // Alt+X and the close button, so "Typed" is not stored.
    EXPECT_EQ(drop->editSelectedItem(), qelDropDown::EditResult::Cancelled);
    EXPECT_EQ(drop->getSelectedText(), "Name");
    EXPECT_TRUE(reached.empty()) << "nothing reaches the window before the gesture is done";
    // The close request or menu command was held back until the edit had unwound. Delivering the
    // queued events lets it reach the frame.
    flushEvents();
    EXPECT_EQ(reached, r.reached);
    EXPECT_TRUE(watched) << "the close button is heard";
    if (way == "close button after a paste") {
      EXPECT_EQ(held, "TypedPasted");
    }
    // A key that is no menu's goes into the field as typed.
    if (way == "x") {
      EXPECT_EQ(typedKey, "Typedx");
    }
  }
  EXPECT_TRUE(takeEvents().empty()) << "no rename";
}

TEST_F(DropDown, FileChoiceSelectsByRelativePath) {
  auto* d = new ScriptedDropDown(panel, 6, wxPoint(100, 100), wxSize(200, 20));
  // With a file directory set, opening the list asks for a file and shows no popup. The directory
  // is cut off the chosen path, and the remaining "room/a.wav" matches the item's "Room\\A.WAV"
  // because case and slash kind are ignored.
  d->setFileDirectory("/data/ir");
  d->addItem("a", "Room\\A.WAV", 0, false);
  d->file = "/data/ir/room/a.wav";
  d->openAllItems();
  EXPECT_EQ(d->getSelectedExtra(), "Room\\A.WAV");
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"select"}));
  d->file = "/data/ir/new.wav";
  d->openAllItems();
  // A file outside the list clears the old selection, yet the event is still posted, so a listener
  // must be ready for no selected item.
  EXPECT_EQ(d->m_iSelected, -1);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"select"})) << "posted even without a match";
  d->file.clear();
  d->openAllItems();
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(DropDown, EditorStoresOnEnterButNotOnEscape) {
  qelTestLogRecorder log;
  drop->addItem("Name", 1, true);
  wxString text = "Name";
  {
    qelDropDownEditable editor(drop, &text);
    EXPECT_EQ(editor.textField()->GetSize().x, 200);
    editor.textField()->ChangeValue("Renamed");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, XRCID("IDS_TEXTEDIT"));
    editor.OnEnter(enter);
    EXPECT_EQ(text, "Renamed");
    EXPECT_TRUE(log.hasMessage("Fetching string value", QEL_LOG_STATUS));
    // A second Enter on the same editor must not store again, so the text changed after the first
    // one is ignored.
    editor.textField()->ChangeValue("Twice");
    editor.OnEnter(enter);
    EXPECT_EQ(text, "Renamed") << "stored once";
  }
  {
    qelDropDownEditable editor(drop, &text);
    editor.textField()->ChangeValue("Escaped");
    wxKeyEvent escape(wxEVT_CHAR);
    escape.m_keyCode = WXK_ESCAPE;
    editor.textField()->OnChar(escape);
    EXPECT_EQ(text, "Renamed");
  }
}

// The rename field opens over the name it renames, also where the window manager first put
// it elsewhere (centred over the main window).
TEST_F(DropDown, EditorOpensOverTheDropDown) {
  drop->addItem("Name", 1, true);
  wxString text = "Name";
  qelDropDownEditable editor(drop, &text);
  EXPECT_EQ(editor.place(), drop->GetScreenPosition());
  editor.Move(wxPoint(400, 200));  // as a window manager may place it
  editor.Show();
  // A window manager answers moves in its own time, so the position is polled for up to 50 rounds
  // of 20 ms, about a second. The loop ends early once the field is in place.
  for (int i = 0; i < 50 && editor.GetScreenPosition() != drop->GetScreenPosition(); ++i) {
    flushEvents();
    wxMilliSleep(20);
    wxYield();
  }
  EXPECT_EQ(editor.GetScreenPosition(), drop->GetScreenPosition());
  editor.Hide();
}

TEST_F(DropDown, FaceShowsTextValueBoxAndBevels) {
  drop->SetForegroundColour(wxColour(250, 250, 250));
  drop->SetBackgroundColour(wxColour(20, 20, 20));
  drop->setEditable(true);
  drop->addItem("Lead", 42, true);
  ASSERT_TRUE(drop->composeIfDirty());
  EXPECT_EQ(drop->m_iValueBoxWidth, 20);
  // The text starts 8 to the right of the value box, which is 20 wide, and may run for 132. It
  // therefore ends by 160 on a face of 200 and leaves the right-hand part to the buttons.
  EXPECT_EQ(drop->m_iTextX, 28);
  EXPECT_EQ(drop->m_iTextWidthLimit, 132);
  const qelBitmap& face = *drop->m_pComposition;
  // Counts the pixels in the text area that are clearly brighter than the background of 20. The
  // test asks for more than 10 of them and not for an exact picture, since font rendering differs
  // between systems.
  int bright = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 28; x < 60; ++x) {
      uint8_t r, g, b, a;
      face.getPixel(x, y, r, g, b, a);
      bright += r > 50;
    }
  EXPECT_GT(bright, 10) << "the item's text";
}

}  // namespace
