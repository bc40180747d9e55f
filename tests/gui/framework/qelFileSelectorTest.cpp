// The file selector: listing, filtering, hidden extensions, confinement to the root
// and the open and save verdicts, on a generated folder tree.

#include "gui/framework/fileselector/qelFileSelector.h"
#include "../controls/qelControlTestKit.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

wxString touch(const wxString& path) {
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  wxFFile(path, "w").Write("x");
  return path;
}

std::vector<std::string> texts(const std::vector<qelFileSelectorModel::Row>& rows, int icon) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    if (r.icon == icon) out.push_back(r.text.utf8_string());
  std::sort(out.begin(), out.end());
  return out;
}

class FileSelectorModel : public ::testing::Test {
 protected:
  void SetUp() override {
    root = wxString::FromUTF8(qelTestMakeTempDir("qel-files"));
    touch(root + "/a.wav");
    touch(root + "/b.EWAV");
    touch(root + "/c.wave");
    touch(root + "/Lead tone.wav");
    touch(root + "/.hidden.wav");
    touch(root + "/set1/inner.wav");
    touch(root + "/lead.amp_brennixTarn");
  }
  static wxArrayString list(std::initializer_list<const char*> items) {
    wxArrayString a;
    for (const char* i : items) a.Add(i);
    return a;
  }
  wxString root;
  qelFileSelectorModel model;
};

TEST_F(FileSelectorModel, ListsDirectoriesAndMatchingFiles) {
  model.setUpModel(root, wxString(), list({".WAV", "ewav"}), true);
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFolderIcon), (std::vector<std::string>{"set1"}));
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon),
            (std::vector<std::string>{"Lead tone.wav", "a.wav", "b.EWAV"}));
  EXPECT_EQ(model.rows()[0].icon, qelFileSelectorModel::kFolderIcon) << "directories first";
  EXPECT_EQ(model.infoText(), "Displaying files of type: *.WAV, *.ewav");
  EXPECT_EQ(model.m_startDirectory, root);
}

TEST_F(FileSelectorModel, AllTypesWithoutExtensions) {
  model.setUpModel(root, wxString(), wxArrayString(), true);
  EXPECT_EQ(model.infoText(), "Displaying files of all types.");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon).size(), 5u);
}

TEST_F(FileSelectorModel, FilterKeepsDirectoriesAndMarksFiles) {
  model.setUpModel(root, wxString(), list({"wav"}), true);
  model.fillList("LEAD");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFilteredIcon), (std::vector<std::string>{"Lead tone.wav"}));
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFolderIcon), (std::vector<std::string>{"set1"}));
}

TEST_F(FileSelectorModel, UpOneLevelStopsAtTheRoot) {
  model.setUpModel(root, wxString(), list({"wav"}), true);
  model.upOneLevel();
  EXPECT_EQ(model.currentDirectory(), root);
  model.enterDirectory("set1");
  EXPECT_EQ(model.currentDirectory(), root + "/set1");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon), (std::vector<std::string>{"inner.wav"}));
  model.upOneLevel();
  EXPECT_EQ(model.currentDirectory(), root);
  model.enterDirectory("set1");
  model.goToRoot();
  EXPECT_EQ(model.currentDirectory(), root);
}

TEST_F(FileSelectorModel, OpenNeedsAnExistingFileInsideTheListedFolder) {
  model.setUpModel(root, wxString(), list({"wav"}), true);
  EXPECT_EQ(model.choose("a.wav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, root + "/a.wav");
  EXPECT_EQ(model.choose("missing.wav"), qelFileSelectorModel::Verdict::Refuse);
  EXPECT_TRUE(model.m_chosenPath.empty());
  EXPECT_EQ(model.choose("set1/inner.wav"), qelFileSelectorModel::Verdict::Refuse) << "path parts stay out";
  EXPECT_EQ(model.choose("../a.wav"), qelFileSelectorModel::Verdict::Refuse);
}

TEST_F(FileSelectorModel, SaveAsksOnlyForExistingFiles) {
  model.setUpModel(root, wxString(), list({"wav"}), false);
  EXPECT_EQ(model.choose("new.wav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.choose("a.wav"), qelFileSelectorModel::Verdict::AskOverwrite);
  EXPECT_EQ(model.choose(""), qelFileSelectorModel::Verdict::Refuse) << "an empty name would write a hidden file";
  EXPECT_TRUE(model.m_chosenPath.empty());
}

TEST_F(FileSelectorModel, HiddenDefaultExtensionShowsTwoSpaces) {
  model.m_bHideDefaultExtension = true;
  model.setUpModel(root, wxString(), list({"amp_brennixTarn"}), true);
  EXPECT_EQ(model.infoText(), "Displaying files.");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon), (std::vector<std::string>{"lead  "}));
  EXPECT_EQ(model.choose("lead  "), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, root + "/lead.amp_brennixTarn");
  EXPECT_EQ(model.choose("lead"), qelFileSelectorModel::Verdict::Accept) << "typed without the extension";
  EXPECT_EQ(model.m_chosenPath, root + "/lead.amp_brennixTarn");
}

// Every name a user can give, in both modes, with and without the hidden extension: the
// verdict and the one file it names (the file an overwrite question is about).
TEST_F(FileSelectorModel, NamesGivenInEachModeNameOneFileOrAreRefused) {
  touch(root + "/wide plate.reverb_2");
  touch(root + "/Loud.REVERB_2");
  touch(root + "/take.reverb_2.reverb_2");
  using V = qelFileSelectorModel::Verdict;
  struct Row {
    bool save;
    bool hide;
    const char* extension;
    const char* name;
    V verdict;
    const char* chosen;  // below the root; empty: none
  };
  const Row rows[] = {
      // Plain listing of one type.
      {false, false, "wav", "a.wav", V::Accept, "a.wav"},
      {false, false, "wav", "a", V::Refuse, ""},
      {false, false, "wav", "", V::Refuse, ""},
      {false, false, "wav", "set1", V::Refuse, ""},
      {true, false, "wav", "a.wav", V::AskOverwrite, "a.wav"},
      {true, false, "wav", "new", V::Accept, "new"},
      {true, false, "wav", "", V::Refuse, ""},
      {true, false, "wav", "   ", V::Refuse, ""},
      {true, false, "wav", ".wav", V::Refuse, ""},
      {true, false, "wav", ".", V::Refuse, ""},
      {true, false, "wav", "..", V::Refuse, ""},
      {true, false, "wav", "set1/x.wav", V::Refuse, ""},
      // Names listed without their type: a row, a typed name with or without the type.
      {false, true, "reverb_2", "wide plate  ", V::Accept, "wide plate.reverb_2"},
      {false, true, "reverb_2", "wide plate", V::Accept, "wide plate.reverb_2"},
      {false, true, "reverb_2", "wide plate.reverb_2", V::Accept, "wide plate.reverb_2"},
      {false, true, "reverb_2", "Loud.REVERB_2", V::Accept, "Loud.REVERB_2"},
      {false, true, "reverb_2", "take    ", V::Accept, "take.reverb_2.reverb_2"},
      {false, true, "reverb_2", "wide", V::Refuse, ""},
      {false, true, "reverb_2", "", V::Refuse, ""},
      {true, true, "reverb_2", "wide plate", V::AskOverwrite, "wide plate.reverb_2"},
      {true, true, "reverb_2", "wide plate  ", V::AskOverwrite, "wide plate.reverb_2"},
      {true, true, "reverb_2", "new", V::Accept, "new.reverb_2"},
      {true, true, "reverb_2", "v1.2", V::Accept, "v1.2.reverb_2"},
      {true, true, "reverb_2", "", V::Refuse, ""},
      {true, true, "reverb_2", "  ", V::Refuse, ""},
      {true, true, "reverb_2", ".reverb_2", V::Refuse, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.save ? "save '" : "open '") + row.name + (row.hide ? "' hidden type" : "'"));
    qelFileSelectorModel m;
    m.m_bHideDefaultExtension = row.hide;
    m.setUpModel(root, wxString(), list({row.extension}), !row.save);
    EXPECT_EQ(m.choose(wxString::FromUTF8(row.name)), row.verdict);
    EXPECT_EQ(m.m_chosenPath, *row.chosen ? root + "/" + wxString::FromUTF8(row.chosen) : wxString());
  }
}

TEST_F(FileSelectorModel, HiddenTypeListsEveryNameWithoutIt) {
  touch(root + "/wide plate.reverb_2");
  touch(root + "/Loud.REVERB_2");
  model.m_bHideDefaultExtension = true;
  model.setUpModel(root, wxString(), list({"reverb_2"}), true);
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon),
            (std::vector<std::string>{"Loud.REVERB_2", "wide plate  "}));
  EXPECT_EQ(model.infoText(), "Displaying files.");
}

TEST_F(FileSelectorModel, UnreadableFolderListsNothing) {
  model.setUpModel(root + "/nowhere", wxString(), list({"wav"}), true);
  EXPECT_TRUE(model.rows().empty());
}

// The dialog around the model: a refused choice empties the field and leaves no path.
class FileSelectorDialog : public qelControlWindowTest {
 protected:
  class NoOverwrite : public qelFileSelector {
   public:
    using qelFileSelector::qelFileSelector;
    bool confirmOverwrite() override { return false; }
  };
};

TEST_F(FileSelectorDialog, RowsFieldAndVerdicts) {
  const wxString root = wxString::FromUTF8(qelTestMakeTempDir("qel-dialog"));
  touch(root + "/lead.wav");
  touch(root + "/clean.wav");
  NoOverwrite dialog(frame, qelFileSelector::kDialogId, "File Selector");
  wxArrayString extensions;
  extensions.Add("wav");
  dialog.setUpForSave(root, wxString(), extensions, "Save Impulse Response");
  EXPECT_EQ(dialog.GetTitle(), "Save Impulse Response");
  EXPECT_EQ(dialog.infoShown(), "Displaying files of type: *.wav");
  EXPECT_EQ(dialog.list()->GetItemCount(), 2);
  dialog.nameField()->ChangeValue("lead");
  wxCommandEvent changed(wxEVT_TEXT, qelFileSelector::kNameFieldId);
  dialog.OnNameChanged(changed);
  EXPECT_EQ(dialog.list()->GetItemCount(), 1);
  dialog.nameField()->ChangeValue("lead.wav");
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  dialog.OnOk(ok);
  EXPECT_TRUE(dialog.m_chosenPath.empty()) << "overwrite declined";
  dialog.nameField()->ChangeValue("other.wav");
  dialog.OnOk(ok);
  EXPECT_EQ(dialog.m_chosenPath, root + "/other.wav");
  wxCommandEvent cancel(wxEVT_BUTTON, qelFileSelector::kCancelId);
  dialog.OnCancel(cancel);
  EXPECT_TRUE(dialog.m_chosenPath.empty());
}

// The selector stays open on a refused name and keeps no path; a double click into a
// folder gives the name field the keyboard, so a name typed next names a file there.
TEST_F(FileSelectorDialog, ARefusedNameKeepsTheSelectorOpenAndAFolderKeepsTheKeyboardOnTheName) {
  const wxString root = wxString::FromUTF8(qelTestMakeTempDir("qel-dialog-names"));
  touch(root + "/sets/inner.Keloprogram");
  qelFileSelector dialog(frame, qelFileSelector::kDialogId, "File Selector");
  wxArrayString extensions;
  extensions.Add("Keloprogram");
  dialog.setUpForSave(root, wxString(), extensions, "Exporting program ID 1...");
  dialog.Show();
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  for (const char* name : {"", "  ", ".Keloprogram"}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    dialog.nameField()->ChangeValue(name);
    dialog.OnOk(ok);
    EXPECT_TRUE(dialog.m_chosenPath.empty());
    EXPECT_TRUE(dialog.IsShown()) << "the selector stays for another name";
  }
  ASSERT_EQ(dialog.list()->GetItemCount(), 1);
  dialog.list()->SetFocus();
  dialog.list()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, qelFileSelector::kListId);
  dialog.OnItemActivated(activated);
  EXPECT_EQ(dialog.currentDirectory(), root + "/sets");
  EXPECT_TRUE(gtk_widget_is_focus(dialog.nameField()->GetHandle())) << "typing goes to the name field";
  dialog.nameField()->ChangeValue("mine");
  dialog.OnOk(ok);
  EXPECT_EQ(dialog.m_chosenPath, root + "/sets/mine");
  EXPECT_FALSE(dialog.IsShown());
}

// How the overwrite question is answered, on the real box the selector shows.
enum class Answer { Escape, CloseButton, No, YesByReturn };

struct BoxAnswerer {
  Answer answer;
  bool acted = false;
  bool found = false;
  bool removed = false;  // the source ended itself
  int ticks = 0;
};

GtkWidget* shownBoxTitled(const char* title) {
  GList* all = gtk_window_list_toplevels();
  GtkWidget* box = nullptr;
  for (GList* w = all; w != nullptr && box == nullptr; w = w->next) {
    GtkWindow* window = GTK_WINDOW(w->data);
    if (GTK_IS_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window)) && gtk_window_get_title(window) &&
        std::string(gtk_window_get_title(window)) == title)
      box = GTK_WIDGET(window);
  }
  g_list_free(all);
  return box;
}

// A key pressed on the box, as the keyboard delivers it.
void pressKey(GtkWidget* box, guint keyval) {
  GdkDisplay* display = gtk_widget_get_display(box);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0)
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// What a window manager sends when its close button is pressed.
void pressCloseButton(GtkWidget* box) {
  GdkWindow* window = gtk_widget_get_window(box);
  Display* x = GDK_WINDOW_XDISPLAY(window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(window);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, GDK_WINDOW_XID(window), False, NoEventMask, &event);
  XFlush(x);
}

gboolean answerTheBox(gpointer data) {
  auto* a = static_cast<BoxAnswerer*>(data);
  GtkWidget* box = shownBoxTitled("File exists");
  if (box != nullptr) a->found = true;
  if (box != nullptr && !a->acted) {
    a->acted = true;
    switch (a->answer) {
      case Answer::Escape: pressKey(box, GDK_KEY_Escape); break;
      case Answer::CloseButton: pressCloseButton(box); break;
      case Answer::No: {
        GtkWidget* no = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
        if (no) gtk_button_clicked(GTK_BUTTON(no));
        break;
      }
      case Answer::YesByReturn: pressKey(box, GDK_KEY_Return); break;
    }
    return G_SOURCE_CONTINUE;
  }
  if (box == nullptr && a->found) {
    a->removed = true;
    return G_SOURCE_REMOVE;
  }
  // A box that the answer did not close is ended (as Cancel) so that the test goes on.
  if (++a->ticks > 200 && box != nullptr) {
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
    a->removed = true;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

TEST_F(FileSelectorDialog, OnlyYesOnTheOverwriteQuestionReplacesTheFile) {
  struct Row {
    const char* name;
    Answer answer;
    bool overwrites;
  };
  const Row rows[] = {{"Escape", Answer::Escape, false},
                      {"the box's close button", Answer::CloseButton, false},
                      {"No", Answer::No, false},
                      {"Yes, the default, by Return", Answer::YesByReturn, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BoxAnswerer answerer{row.answer};
    const guint source = g_timeout_add(25, answerTheBox, &answerer);
    const bool overwrites = qelFileSelector::askOverwrite(frame);
    if (!answerer.removed) g_source_remove(source);
    EXPECT_TRUE(answerer.found) << "the question was asked in a box titled 'File exists'";
    EXPECT_LE(answerer.ticks, 200) << "the answer closed the box";
    EXPECT_EQ(overwrites, row.overwrites);
  }
}

TEST(FileSelectorAnswers, OnlyYesAllowsTheOverwrite) {
  const struct {
    int answer;
    bool allows;
  } rows[] = {{wxYES, true}, {wxNO, false}, {wxCANCEL, false}, {wxOK, false}, {0, false}};
  for (const auto& row : rows) EXPECT_EQ(qelFileSelector::answerAllowsOverwrite(row.answer), row.allows) << row.answer;
}

}  // namespace

namespace {
std::vector<std::string> inOrder(const std::vector<qelFileSelectorModel::Row>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.text.utf8_string() + (r.icon == qelFileSelectorModel::kFolderIcon ? "/" : ""));
  return out;
}
}  // namespace

// The impulse picker: the user's impulses over the shipped collection, one tree sorted by
// name; a file of either place is chosen where it lies, the user's own of the same name first.
TEST_F(FileSelectorModel, MergedRootsListOneSortedTreeTheRootsOwnWinning) {
  const wxString shipped = wxString::FromUTF8(qelTestMakeTempDir("qel-shipped"));
  const wxString user = wxString::FromUTF8(qelTestMakeTempDir("qel-user"));
  touch(shipped + "/Default 4x12.ewav");
  touch(shipped + "/Collection/Duskan 4x12/sm57 (b).ewav");
  touch(shipped + "/Collection/Tarn 2x12/u87.ewav");
  touch(user + "/Mine.wav");
  touch(user + "/Default 4x12.ewav");
  touch(user + "/Collection/Duskan 4x12/Own.ewav");
  wxArrayString others;
  others.Add(shipped);
  model.setMergedRoots(others);
  model.setUpModel(user, wxString(), list({"wav", "ewav"}), true);
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Collection/", "Default 4x12.ewav", "Mine.wav"}));
  model.enterDirectory("Collection");
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Duskan 4x12/", "Tarn 2x12/"}));
  model.enterDirectory("Duskan 4x12");
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Own.ewav", "sm57 (b).ewav"}));
  EXPECT_EQ(model.choose("sm57 (b).ewav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, shipped + "/Collection/Duskan 4x12/sm57 (b).ewav");
  EXPECT_EQ(model.choose("Own.ewav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, user + "/Collection/Duskan 4x12/Own.ewav");
  model.goToRoot();
  EXPECT_EQ(model.choose("Default 4x12.ewav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, user + "/Default 4x12.ewav") << "the user's file of the same name wins";
}
