// The file selector: listing, filtering, hidden extensions, confinement to the root
// and the open and save verdicts, on a generated folder tree.

#include "gui/framework/fileselector/qelFileSelector.h"
#include "../controls/qelControlTestKit.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>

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
  EXPECT_EQ(model.choose(""), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, root + "/");
}

TEST_F(FileSelectorModel, HiddenDefaultExtensionShowsTwoSpaces) {
  model.m_bHideDefaultExtension = true;
  model.setUpModel(root, wxString(), list({"amp_brennixTarn"}), true);
  EXPECT_EQ(model.infoText(), "Displaying files.");
  EXPECT_EQ(texts(model.rows(), qelFileSelectorModel::kFileIcon), (std::vector<std::string>{"lead  "}));
  EXPECT_EQ(model.choose("lead  "), qelFileSelectorModel::Verdict::Accept);
  EXPECT_EQ(model.m_chosenPath, root + "/lead.amp_brennixTarn");
  EXPECT_EQ(model.choose("lead"), qelFileSelectorModel::Verdict::Refuse) << "typed without the extension";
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
