// The file selector: listing, filtering, hidden extensions, confinement to the root
// and the open and save verdicts, on a generated folder tree.

#include "gui/framework/fileselector/qelFileSelector.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include <gtk/gtk.h>
#include <sys/stat.h>

namespace {

// Makes the missing parent folders, then a one-byte file, replacing any file already there. The
// temporary closes at the semicolon, so the file is complete when the path is returned.
wxString touch(const wxString& path) {
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  wxFFile(path, "w").Write("x");
  return path;
}

// Picks the rows that carry one icon and sorts their texts by byte value, which puts "Lead
// tone.wav" before "a.wav". A comparison through it therefore says nothing about the order of the
// list; inOrder() serves for that.
std::vector<std::string> texts(const std::vector<qelFileSelectorModel::Row>& rows, int icon) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    if (r.icon == icon) out.push_back(r.text.utf8_string());
  std::sort(out.begin(), out.end());
  return out;
}

// Gives each test a fresh folder tree and an untouched model. The files are picked to tell rules
// apart: endings in both cases, a longer ending that begins like wav, a hidden file, a file one
// folder down and a module settings file.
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
  // The last argument is true for opening and false for saving. Types match with case aside and
  // with or without a leading dot, but as a whole: ".WAV" finds a.wav, and c.wave stays out.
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
  // The root holds six files; .hidden.wav is left out, which gives five.
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon).size(), 5u);
}

TEST_F(FileSelectorModel, FilterKeepsDirectoriesAndMarksFiles) {
  model.setUpModel(root, wxString(), list({"wav"}), true);
  // "LEAD" matches "Lead tone.wav" with case aside. lead.amp_brennixTarn begins the same way but
  // is not of the listed type, and set1 stays although it does not match, so the user can still
  // walk into it.
  model.fillList("LEAD");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFilteredIcon), (std::vector<std::string>{"Lead tone.wav"}));
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFolderIcon), (std::vector<std::string>{"set1"}));
}

TEST_F(FileSelectorModel, UpOneLevelStopsAtTheRoot) {
  model.setUpModel(root, wxString(), list({"wav"}), true);
  // Already at the root, going up must change nothing; otherwise the user could leave the tree the
  // caller set.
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
  // A refusal clears the path accepted just before, so a caller reading m_chosenPath cannot pick
  // up the earlier file.
  EXPECT_TRUE(model.m_chosenPath.empty());
  EXPECT_EQ(model.choose("set1/inner.wav"), qelFileSelectorModel::Verdict::Accept) << "a folder below is followed";
  EXPECT_EQ(model.m_chosenPath, root + "/set1/inner.wav");
  EXPECT_EQ(model.choose("../a.wav"), qelFileSelectorModel::Verdict::Refuse) << "never above the listed folder";
}

TEST_F(FileSelectorModel, SaveAsksOnlyForExistingFiles) {
  model.setUpModel(root, wxString(), list({"wav"}), false);
  EXPECT_EQ(model.choose("new.wav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.choose("a.wav"), qelFileSelectorModel::Verdict::AskOverwrite);
  // The ending is added before the check for an existing file. Checking the bare "a" would find
  // nothing and let a.wav be overwritten without a question.
  EXPECT_EQ(model.choose("a"), qelFileSelectorModel::Verdict::AskOverwrite) << "a is saved as a.wav";
  // The path is already set while the answer is open, so the question can name the file and a Yes
  // needs no second lookup.
  EXPECT_EQ(model.m_chosenPath, root + "/a.wav");
  EXPECT_EQ(model.choose(""), qelFileSelectorModel::Verdict::Refuse) << "an empty name would write a hidden file";
  EXPECT_TRUE(model.m_chosenPath.empty());
}

TEST_F(FileSelectorModel, HiddenDefaultExtensionShowsTwoSpaces) {
  // Set before setUpModel(), which fills the rows and the info text; both depend on this flag.
  model.m_bHideDefaultExtension = true;
  model.setUpModel(root, wxString(), list({"amp_brennixTarn"}), true);
  EXPECT_EQ(model.infoText(), "Module settings files of type: *.amp_brennixTarn");
  // The two trailing spaces stand in for the dropped ".amp_brennixTarn". choose() must turn such a
  // row's text back into the real file name, as the next lines check.
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon), (std::vector<std::string>{"lead  "}));
  EXPECT_EQ(model.choose("lead  "), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, root + "/lead.amp_brennixTarn");
  EXPECT_EQ(model.choose("lead"), qelFileSelectorModel::Verdict::Accept) << "typed without the extension";
  EXPECT_EQ(model.m_chosenPath, root + "/lead.amp_brennixTarn");
}

// Every name a user can give, in both modes, with and without the hidden extension: the
// verdict and the one file it names (the file an overwrite question is about).
TEST_F(FileSelectorModel, NamesGivenInEachModeNameOneFileOrAreRefused) {
  // Three cases for the hidden ending: a name with a space in it, an ending in another case, and a
  // name that carries the ending twice.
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
  // Saving in a plain listing replaces the last ending: "a.txt" gives a.wav and "v1.2" gives
  // v1.wav. With the type hidden the ending is appended instead, since the user cannot see it:
  // "v1.2" gives v1.2.reverb_2. "A.WAV" is accepted without a question because A.wav and a.wav are
  // different files here. The four spaces after "take" stand for two endings, two spaces each.
  const Row rows[] = {
      // Plain listing of one type.
      {false, false, "wav", "a.wav", V::Accept, "a.wav"},
      {false, false, "wav", "a", V::Accept, "a.wav"},
      {false, false, "wav", "", V::Refuse, ""},
      {false, false, "wav", "set1", V::Refuse, ""},
      {true, false, "wav", "a.wav", V::AskOverwrite, "a.wav"},
      {true, false, "wav", "new", V::Accept, "new.wav"},
      {true, false, "wav", "a", V::AskOverwrite, "a.wav"},
      {true, false, "wav", "a.txt", V::AskOverwrite, "a.wav"},
      {true, false, "wav", "A.WAV", V::Accept, "A.wav"},
      {true, false, "wav", "v1.2", V::Accept, "v1.wav"},
      {true, false, "wav", "", V::Refuse, ""},
      {true, false, "wav", "   ", V::Refuse, ""},
      {true, false, "wav", ".wav", V::Refuse, ""},
      {true, false, "wav", ".", V::Refuse, ""},
      {true, false, "wav", "..", V::Refuse, ""},
      {true, false, "wav", "set1/x", V::Accept, "set1/x.wav"},
      {true, false, "wav", "set1/inner", V::AskOverwrite, "set1/inner.wav"},
      {true, false, "wav", "nowhere/x.wav", V::Refuse, ""},
      {true, false, "wav", "../x.wav", V::Refuse, ""},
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
    // A new model for each row, so no path or verdict carries over from the row before.
    qelFileSelectorModel m;
    m.m_bHideDefaultExtension = row.hide;
    // The last argument means opening, hence the negation of save.
    m.setUpModel(root, wxString(), list({row.extension}), !row.save);
    EXPECT_EQ(m.choose(wxString::FromUTF8(row.name)), row.verdict);
    // A refused name must leave an empty path, not the root with a slash after it, so the empty
    // case is built separately.
    EXPECT_EQ(m.m_chosenPath, *row.chosen ? root + "/" + wxString::FromUTF8(row.chosen) : wxString());
  }
}

// Opening, a name is found as the list shows it, without its ending, or below a typed
// folder; whatever is refused says why, and names what was typed.
TEST_F(FileSelectorModel, OpenFindsTheListedFileAndSaysWhyItRefuses) {
  touch(root + "/short300.Keloprogram");
  // Tells appending from replacing: "short300.txt" must find this file, while replacing the ending
  // would lead to short300.Keloprogram, which exists too.
  touch(root + "/short300.txt.Keloprogram");
  // A file without the listed type is still found when its exact name is typed.
  touch(root + "/plain");
  touch(root + "/dmg/short300.Keloprogram");
  touch(root + "/dmg/deeper/x.Keloprogram");
  // A folder whose name ends like a wanted file. Existing under the right name is not enough to be
  // accepted, whether the ending is typed or added.
  wxFileName::Mkdir(root + "/afolder.Keloprogram", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  // A named pipe exists and has the right ending, but a plain open for reading would wait until
  // something writes to it. The rows below rely on it, so the test stops if it cannot be made.
  ASSERT_EQ(mkfifo((root + "/pipe.Keloprogram").utf8_str(), 0600), 0);
  using V = qelFileSelectorModel::Verdict;
  // Refusals name the file as it was looked up: "afolder" is reported as "afolder.Keloprogram"
  // because that is what was found, while "missing" stays as typed because nothing was.
  // "dmg/../short300" leads back to an existing file and is refused all the same: any ".." is
  // enough.
  const struct {
    const char* name;
    V verdict;
    const char* chosen;   // below the root; empty: none
    const char* refusal;  // empty: none
  } rows[] = {
      {"short300.Keloprogram", V::Accept, "short300.Keloprogram", ""},
      {"short300", V::Accept, "short300.Keloprogram", ""},
      {"short300.txt", V::Accept, "short300.txt.Keloprogram", ""},
      {"plain", V::Accept, "plain", ""},
      {"dmg/short300.Keloprogram", V::Accept, "dmg/short300.Keloprogram", ""},
      {"dmg/short300", V::Accept, "dmg/short300.Keloprogram", ""},
      {"dmg/deeper/x", V::Accept, "dmg/deeper/x.Keloprogram", ""},
      {"afolder.Keloprogram", V::Refuse, "",
       "\"afolder.Keloprogram\" is a folder: double-click it in the list to open it."},
      {"afolder", V::Refuse, "", "\"afolder.Keloprogram\" is a folder: double-click it in the list to open it."},
      {"dmg", V::Refuse, "", "\"dmg\" is a folder: double-click it in the list to open it."},
      {"pipe.Keloprogram", V::Refuse, "",
       "\"pipe.Keloprogram\" is not a regular file (a named pipe, a device or a socket)."},
      {"pipe", V::Refuse, "", "\"pipe.Keloprogram\" is not a regular file (a named pipe, a device or a socket)."},
      {"missing", V::Refuse, "", "There is no file \"missing\" here."},
      {"dmg/missing", V::Refuse, "", "There is no file \"dmg/missing\" here."},
      {"nowhere/short300", V::Refuse, "", "There is no file \"nowhere/short300\" here."},
      {"dmg/", V::Refuse, "", "Type a file name after the folder's name."},
      {"", V::Refuse, "", "Type a file name, or choose a file in the list."},
      {"../short300", V::Refuse, "",
       "A typed name stays in this folder or in a folder below it (no \"..\", no \"/\" first)."},
      {"dmg/../short300", V::Refuse, "",
       "A typed name stays in this folder or in a folder below it (no \"..\", no \"/\" first)."},
      {"/etc/passwd", V::Refuse, "",
       "A typed name stays in this folder or in a folder below it (no \"..\", no \"/\" first)."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    qelFileSelectorModel m;
    m.setUpModel(root, wxString(), list({"Keloprogram"}), true);
    EXPECT_EQ(m.choose(wxString::FromUTF8(row.name)), row.verdict);
    EXPECT_EQ(m.m_chosenPath, *row.chosen ? root + "/" + wxString::FromUTF8(row.chosen) : wxString());
    // Accepted rows expect an empty reason, so this also checks that success leaves no message
    // behind.
    EXPECT_EQ(m.m_refusal, wxString::FromUTF8(row.refusal));
  }
}

// Saving, the refusals say why too; a name that ends up a folder is no file to write.
TEST_F(FileSelectorModel, SaveSaysWhyItRefuses) {
  // "take" becomes "take.wav" first, and only that name runs into this folder.
  wxFileName::Mkdir(root + "/take.wav", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  ASSERT_EQ(mkfifo((root + "/pipe.wav").utf8_str(), 0600), 0);
  // A missing folder is reported by the folder's name alone, "nowhere", as the file is not
  // expected to exist yet. The rule against hidden names applies to the last part of the path, so
  // "set1/.x" is refused like ".wav".
  const struct {
    const char* name;
    const char* refusal;
  } rows[] = {
      {"take", "\"take.wav\" is a folder: double-click it in the list to open it."},
      // Written into, a named pipe would hold the program until something reads it.
      {"pipe", "\"pipe.wav\" is not a regular file (a named pipe, a device or a socket)."},
      {"nowhere/x", "There is no folder \"nowhere\" here."},
      {".wav", "A name that starts with \".\" would make a hidden file."},
      {"set1/.x", "A name that starts with \".\" would make a hidden file."},
      {"  ", "Type a file name, or choose a file in the list."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows share the fixture's model, so the last refusal is still in place when "fresh" is
    // chosen below and has to be cleared by it.
    model.setUpModel(root, wxString(), list({"wav"}), false);
    EXPECT_EQ(model.choose(wxString::FromUTF8(row.name)), qelFileSelectorModel::Verdict::Refuse);
    EXPECT_TRUE(model.m_chosenPath.empty());
    EXPECT_EQ(model.m_refusal, wxString::FromUTF8(row.refusal));
  }
  EXPECT_EQ(model.choose("fresh"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_TRUE(model.m_refusal.empty()) << "an accepted name clears the reason";
}

TEST_F(FileSelectorModel, HiddenTypeListsEveryNameWithoutIt) {
  touch(root + "/wide plate.reverb_2");
  touch(root + "/Loud.REVERB_2");
  model.m_bHideDefaultExtension = true;
  model.setUpModel(root, wxString(), list({"reverb_2"}), true);
  // Files are matched with case aside, but only the ending spelled exactly like the type is
  // hidden. "Loud.REVERB_2" is therefore listed in full.
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon),
            (std::vector<std::string>{"Loud.REVERB_2", "wide plate  "}));
  EXPECT_EQ(model.infoText(), "Module settings files of type: *.reverb_2");
}

TEST_F(FileSelectorModel, UnreadableFolderListsNothing) {
  // The start folder does not exist. The listing must come back empty, without folder rows, and
  // not fall back to some other folder.
  model.setUpModel(root + "/nowhere", wxString(), list({"wav"}), true);
  EXPECT_TRUE(model.rows().empty());
}

// The dialog around the model: a refused choice keeps the field, says why and leaves no path.
class FileSelectorDialog : public qelControlWindowTest {
 protected:
  // Answers the overwrite question with No without opening a box, so OnOk() can be run straight
  // through.
  class NoOverwrite : public qelFileSelector {
   public:
    using qelFileSelector::qelFileSelector;
    bool confirmOverwrite() override { return false; }
  };
};

// Drives the dialog by calling its handlers directly with events made by hand; it is never shown.
// The steps build on each other: the declined overwrite must leave no path, the next name sets
// one, and Cancel has to drop it again.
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
  // ChangeValue() sends no text event, unlike SetValue(), so the handler that filters the list is
  // called by hand.
  dialog.nameField()->ChangeValue("lead");
  wxCommandEvent changed(wxEVT_TEXT, qelFileSelector::kNameFieldId);
  dialog.OnNameChanged(changed);
  // Two files were listed; the text "lead" leaves lead.wav and drops clean.wav.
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
  // Cancel clears the path accepted just before, so an empty path means that nothing was chosen.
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
  // Shown without a modal loop, so the test keeps control and can tell from IsShown() whether
  // OnOk() closed the dialog.
  dialog.Show();
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  // An empty name, spaces only, a bare ending and a missing folder: four refusals with different
  // causes that must all leave the dialog in the same state.
  for (const char* name : {"", "  ", ".Keloprogram", "nowhere/mine"}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    dialog.nameField()->ChangeValue(name);
    dialog.OnOk(ok);
    EXPECT_TRUE(dialog.m_chosenPath.empty());
    EXPECT_TRUE(dialog.IsShown()) << "the selector stays for another name";
    EXPECT_EQ(dialog.nameField()->GetValue(), name) << "the name stays to be mended";
    EXPECT_EQ(dialog.refusalShown(), dialog.m_refusal);
    EXPECT_FALSE(dialog.refusalShown().empty()) << "a line says why";
  }
  wxCommandEvent typed(wxEVT_TEXT, qelFileSelector::kNameFieldId);
  dialog.OnNameChanged(typed);
  EXPECT_TRUE(dialog.refusalShown().empty()) << "typing again clears the reason";
  // The field still holds "nowhere/mine", which matches no file. The one row left is the folder
  // "sets", since folders stay through any filter.
  ASSERT_EQ(dialog.list()->GetItemCount(), 1);
  // The list gets the keyboard first; otherwise the focus check below would prove nothing about
  // OnItemActivated().
  dialog.list()->SetFocus();
  // The event made by hand is given no row index, so row 0 is marked as selected in the list
  // itself.
  dialog.list()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, qelFileSelector::kListId);
  dialog.OnItemActivated(activated);
  EXPECT_EQ(dialog.currentDirectory(), root + "/sets");
  // Asks GTK which widget has the focus within its own window, which does not depend on the
  // desktop having made that window active.
  EXPECT_TRUE(gtk_widget_is_focus(dialog.nameField()->GetHandle())) << "typing goes to the name field";
  dialog.nameField()->ChangeValue("mine");
  dialog.OnOk(ok);
  // The typed name is joined to the folder just entered, not to the root the dialog was set up
  // with.
  EXPECT_EQ(dialog.m_chosenPath, root + "/sets/mine.Keloprogram");
  EXPECT_FALSE(dialog.IsShown());
}

// A name typed without its ending where the file with it exists: the question names the
// file that would be written, in the program's question box; every answer but Yes keeps
// the file, the same selector and the typed name; Yes chooses it.
TEST_F(FileSelectorDialog, TheOverwriteQuestionConcernsTheWrittenFileAndOnlyYesChoosesIt) {
  const wxString root = wxString::FromUTF8(qelTestMakeTempDir("qel-dialog-overwrite"));
  touch(root + "/x.wav");
  qelFileSelector dialog(frame, qelFileSelector::kDialogId, "File Selector");
  wxArrayString extensions;
  extensions.Add("wav");
  dialog.setUpForSave(root, wxString(), extensions, "Save Impulse Response");
  dialog.Show();
  // Stands in for the real message boxes: it hands out the answers queued in `answers` and records
  // each box in `shown`. It has to exist before the first OnOk() that asks.
  qelTestMessagePresenter boxes;
  const struct {
    const char* name;
    int32_t answer;
  } refusing[] = {{"Escape or the close button", kQelAnswerCancel}, {"No", kQelAnswerNo}, {"no answer", 0}};
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  for (const auto& row : refusing) {
    SCOPED_TRACE(row.name);
    boxes.shown.clear();
    // One answer is queued for each pass and the record is emptied before it, so a count of one
    // means exactly one question for this OnOk().
    boxes.answers = {row.answer};
    dialog.nameField()->ChangeValue("x");
    dialog.OnOk(ok);
    // Must hold before shown[0] is read.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Overwrite file?\n\nx.wav");
    EXPECT_EQ(boxes.shown[0].style, qelMessageIconed(kQelBoxYesNoKeeping)) << "No, which keeps x.wav, is the default key";
    EXPECT_TRUE(dialog.m_chosenPath.empty());
    EXPECT_TRUE(dialog.IsShown()) << "the same selector stays";
    EXPECT_EQ(dialog.nameField()->GetValue(), "x") << "with the typed name";
  }
  // The field is not filled again: "x" is still there from the last refusal, so pressing Ok once
  // more with Yes is enough.
  boxes.answers = {kQelAnswerYes};
  dialog.OnOk(ok);
  EXPECT_EQ(dialog.m_chosenPath, root + "/x.wav");
  EXPECT_FALSE(dialog.IsShown());
}

// Module settings are listed without their type: the question names the file as the
// user typed it and as the list shows it.
TEST_F(FileSelectorDialog, TheOverwriteQuestionNamesAFileAsTheListShowsIt) {
  const wxString root = wxString::FromUTF8(qelTestMakeTempDir("qel-dialog-settings"));
  touch(root + "/my.amp_brennixDuskan");
  touch(root + "/Loud.AMP_BRENNIXDUSKAN");
  qelFileSelector dialog(frame, qelFileSelector::kDialogId, "File Selector");
  dialog.m_bHideDefaultExtension = true;
  wxArrayString extensions;
  extensions.Add("amp_brennixDuskan");
  dialog.setUpForSave(root, wxString(), extensions, "Save module parameters");
  ASSERT_EQ(dialog.list()->GetItemCount(), 2);
  // With case aside "Loud..." sorts before "my", so "my" is row 1. The uppercase ending is not
  // hidden, which is why the last row of the table expects it in the question.
  EXPECT_EQ(dialog.list()->GetItemText(1), "my  ");
  dialog.Show();
  qelTestMessagePresenter boxes;
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  // The first three forms lead to the same file, my.amp_brennixDuskan, and the question must call
  // it "my" each time, without the two spaces and without the ending.
  const struct {
    const char* typed;
    const char* named;
  } rows[] = {{"my", "my"},
              {"my  ", "my"},
              {"my.amp_brennixDuskan", "my"},
              // Listed with its ending in another case, it is named so.
              {"Loud.AMP_BRENNIXDUSKAN", "Loud.AMP_BRENNIXDUSKAN"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    boxes.shown.clear();
    // No leaves the file and the dialog as they were, so each row starts from the same state.
    boxes.answers = {kQelAnswerNo};
    dialog.nameField()->ChangeValue(row.typed);
    dialog.OnOk(ok);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, std::string("Overwrite file?\n\n") + row.named);
  }
}

// The longest refusal, in a selector of the usual width: wrapped, every line of it lies
// inside the window.
TEST_F(FileSelectorDialog, ARefusalShowsWholeInsideTheWindow) {
  const wxString root = wxString::FromUTF8(qelTestMakeTempDir("qel-dialog-refusal"));
  qelFileSelector dialog(frame, qelFileSelector::kDialogId, "File Selector");
  wxArrayString extensions;
  extensions.Add("Keloprogram");
  // Uses the open mode, where the other dialog tests use the save mode; the rule about ".." has
  // the same wording and the longest text.
  dialog.setUpForOpen(root, wxString(), extensions, "Importing bank");
  dialog.Show();
  dialog.nameField()->ChangeValue("../x");
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  dialog.OnOk(ok);
  wxString shown = dialog.refusalShown();
  // Wrapping puts line breaks where spaces were. They are turned back so the whole sentence can be
  // compared, wherever the breaks fall.
  shown.Replace("\n", " ");
  EXPECT_EQ(shown, "A typed name stays in this folder or in a folder below it (no \"..\", no \"/\" first).");
  wxStaticText* line = nullptr;
  // The label is found among the dialog's children by its text, because the checks below need the
  // control's rectangle and not just its string.
  for (wxWindow* child : dialog.GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr && text->GetLabel() == dialog.refusalShown())
      line = text;
  ASSERT_NE(line, nullptr);
  // n line breaks make n + 1 lines. The count feeds the height check, so the test holds for any
  // font or window width that forces at least one break.
  const int lines = static_cast<int>(dialog.refusalShown().Freq('\n')) + 1;
  EXPECT_GT(lines, 1) << "wrapped to the window's width";
  const wxRect rect = line->GetRect();
  EXPECT_GE(rect.height, lines * line->GetCharHeight()) << "tall enough for every line";
  EXPECT_LE(rect.GetBottom(), dialog.GetClientSize().y);
  EXPECT_LE(rect.GetRight(), dialog.GetClientSize().x);
  // The rectangle may lie inside the window and still cut the text off. Comparing with the best
  // size makes sure that the longest line fits the control.
  EXPECT_GE(line->GetSize().x, line->GetBestSize().x) << "wide enough for the longest line";
}

// Every answer other than Yes must protect the file, including Ok, which this question does not
// offer, and 0, which stands for a box that got no answer.
TEST(FileSelectorAnswers, OnlyYesAllowsTheOverwrite) {
  const struct {
    int answer;
    bool allows;
  } rows[] = {{kQelAnswerYes, true}, {kQelAnswerNo, false}, {kQelAnswerCancel, false}, {kQelAnswerOk, false}, {0, false}};
  for (const auto& row : rows) EXPECT_EQ(qelFileSelector::answerAllowsOverwrite(row.answer), row.allows) << row.answer;
}

}  // namespace

namespace {
// Keeps the rows in list order and marks folders with a trailing "/", so a single comparison
// covers order, names and kind. texts() sorts and would hide a wrong order.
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
  // "Default 4x12.ewav" and the folder "Collection/Duskan 4x12" exist in both trees, the first to
  // test which file wins and the second to test merging below the root. "Tarn 2x12" is in the
  // shipped tree alone.
  touch(shipped + "/Default 4x12.ewav");
  touch(shipped + "/Collection/Duskan 4x12/sm57 (b).ewav");
  touch(shipped + "/Collection/Tarn 2x12/u87.ewav");
  touch(user + "/Mine.wav");
  touch(user + "/Default 4x12.ewav");
  touch(user + "/Collection/Duskan 4x12/Own.ewav");
  wxArrayString others;
  others.Add(shipped);
  // The extra roots are given before setUpModel(), which builds the first listing.
  model.setMergedRoots(others);
  model.setUpModel(user, wxString(), list({"wav", "ewav"}), true);
  // Names present in both trees appear once: one "Collection/" and one "Default 4x12.ewav".
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Collection/", "Default 4x12.ewav", "Mine.wav"}));
  // The user's tree has no "Tarn 2x12", so that row can only come from the shipped one. Merging
  // has to happen again in each folder entered, not just at the root.
  model.enterDirectory("Collection");
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Duskan 4x12/", "Tarn 2x12/"}));
  model.enterDirectory("Duskan 4x12");
  EXPECT_EQ(inOrder(model.rows()), (std::vector<std::string>{"Own.ewav", "sm57 (b).ewav"}));
  EXPECT_EQ(model.choose("sm57 (b).ewav"), qelFileSelectorModel::Verdict::Accept);
  // The path points into the shipped tree although the listing started in the user's: the row is
  // resolved to the place where the file really lies, and nothing is copied.
  EXPECT_EQ(model.m_chosenPath, shipped + "/Collection/Duskan 4x12/sm57 (b).ewav");
  EXPECT_EQ(model.choose("Own.ewav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, user + "/Collection/Duskan 4x12/Own.ewav");
  model.goToRoot();
  EXPECT_EQ(model.choose("Default 4x12.ewav"), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, user + "/Default 4x12.ewav") << "the user's file of the same name wins";
}

// Names as a file manager orders them: folders first, then files, each by name with case
// aside and numbers by their value.
TEST_F(FileSelectorModel, ListsFoldersFirstThenNamesInAFileManagersOrder) {
  const wxString folder = wxString::FromUTF8(qelTestMakeTempDir("qel-order"));
  // Created out of order, so the result cannot come from creation order. split_9 and Split_10
  // differ in case and in digit count, which a plain byte comparison would get wrong twice.
  for (const char* name : {"p0exp.wav", "split_01.wav", "split_02.wav", "split_00.wav", "Split_10.wav", "split_9.wav",
                           "Amp.wav", "amp 2.wav", "amp 10.wav"})
    touch(folder + "/" + name);
  for (const char* name : {"dmg", "Sets", "b2", "b10"}) wxFileName::Mkdir(folder + "/" + name);
  model.setUpModel(folder, wxString(), list({"wav"}), true);
  // Numbers compare by value, so b2 comes before b10 and split_9 before Split_10. With case aside
  // "dmg" comes before "Sets", although an uppercase S has the lower byte value. "amp 2.wav" and
  // "amp 10.wav" precede "Amp.wav" because the space after the common "amp" sorts before the dot.
  EXPECT_EQ(inOrder(model.rows()),
            (std::vector<std::string>{"b2/", "b10/", "dmg/", "Sets/", "amp 2.wav", "amp 10.wav", "Amp.wav", "p0exp.wav",
                                      "split_00.wav", "split_01.wav", "split_02.wav", "split_9.wav", "Split_10.wav"}));
}
