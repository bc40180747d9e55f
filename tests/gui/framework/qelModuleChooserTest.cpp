// The module chooser: which modules it lists and in how many columns, the names and
// descriptions from the skin folder, the category kept between openings, and the
// result of a choice or of closing.

#include "../controls/qelControlTestKit.h"
#include "framework/qelAppPaths.h"
#include "support/qelTestDataDir.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/framework/chooser/chooseModuleDialog.h"
#include "gui/framework/chooser/qelModuleChooserModel.h"
#include "gui/framework/chooser/qelModuleDescription.h"
#include "gui/framework/chooser/qelDialogModuleChooser.h"
#include "gui/framework/chooser/qelVisibleScrollBar.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>

namespace {

using Model = qelModuleChooserModel;

// Fills only the name, category and availability that the tests below depend on. A record made
// with `available` false stands for a registry entry that must stay out of the list.
MODULE_CORE_INFO module(const char* name, int category, bool available = true) {
  MODULE_CORE_INFO m;
  m.sname = name;
  m.category = category;
  m.available = available;
  return m;
}

// Creates missing parent folders first, because opening a file for writing does not make them.
// Binary mode keeps the "\r\n" in the texts byte for byte, and the temporary file object closes at
// the end of the statement, so the file is complete on return.
void writeText(const std::string& relative, const std::string& text) {
  const wxString path = wxString::FromUTF8(qelDataDir() + "/" + relative);
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  wxFFile(path, "wb").Write(text.data(), text.size());
}

// Checks both sides of the limit: 809 is the widest screen with one column, 810 the narrowest with
// two.
TEST(ModuleChooserModel, ColumnsFollowTheScreenWidth) {
  EXPECT_EQ(Model::columnsFor(809), 1);
  EXPECT_EQ(Model::columnsFor(810), 2);
}

TEST(ModuleChooserModel, ListsTheCategorysAvailableModules) {
  // The results are positions in this vector, not in the filtered list: category 4 gives 1 and 2
  // for B and C, while "merge" at 3 is dropped as unavailable. With no categories the category
  // filter falls away, but availability still counts, so 3 is missing there too.
  const std::vector<MODULE_CORE_INFO> modules = {module("A", 1), module("B", 4), module("C", 4),
                                                 module("merge", 4, false)};
  const std::vector<qelModuleCategory> categories = {{4, "Amps", 14}, {1, "Effects", 12}};
  EXPECT_EQ(Model::shownModules(categories, modules, 4), (std::vector<int>{1, 2}));
  EXPECT_EQ(Model::shownModules(categories, modules, 7), (std::vector<int>{})) << "a category without button";
  EXPECT_EQ(Model::shownModules({}, modules, 4), (std::vector<int>{0, 1, 2})) << "no categories: every module";
}

class ModuleChooser : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    // A skip raised in the base set-up only ends that function, so it has to be checked here
    // before anything else is prepared.
    if (IsSkipped()) return;
    // The selected category outlives a dialog, so without this reset a test would open on whatever
    // an earlier one had chosen.
    Model::resetForTests();
    // Every listed module gets its logo and description, so a test that removes none of them can
    // expect no message box.
    for (const char* t : {"A", "B", "C"}) {
      qelWriteSkinImage(std::string("skins/") + t + "_logo.jpg", 40, 20, wxColour(200, 100, 0));
      writeText(std::string("skins/") + t + ".ini", std::string("Module name=") + t + " name\r\nDescription=About " + t);
    }
  }
  // The order matters: the tests expect A at index 0 as the only Effects module, and B and C at 1
  // and 2 as the Amps.
  std::vector<MODULE_CORE_INFO> modules = {module("A", 1), module("B", 4), module("C", 4)};
  std::vector<qelModuleCategory> categories = {{4, "Amps", 14}, {1, "Effects", 12}};
  qelTestMessagePresenter boxes;
};

TEST_F(ModuleChooser, DescriptionSignsAndDefaults) {
  // Covers a section header and spaces around the equals sign; both must be ignored for the name
  // to come out as "Stomp" plus its sign.
  writeText("skins/stomp.ini", "[x]\r\nModule name = Stomp(TM)\r\nDescription = (C) us (R)\r\n");
  writeText("skins/blank.ini", "Module name=\r\n");
  const auto stomp = qelModuleDescription::read("stomp", "stomp", "No description available");
  EXPECT_EQ(qelModuleDescription::withSigns(stomp.name), "Stomp\u2122");
  EXPECT_EQ(qelModuleDescription::withSigns(stomp.description), "\u00A9 us \u00AE");
  // The file exists but gives no usable value: the empty name falls back to the second argument,
  // and the absent description to the third.
  const auto blank = qelModuleDescription::read("blank", "blank", "No description available");
  EXPECT_EQ(blank.name, "blank") << "an empty value keeps the type name";
  EXPECT_EQ(blank.description, "No description available");
  // `exists` tells a missing file from one that is merely empty.
  const auto none = qelModuleDescription::read("none", "none", "x");
  EXPECT_FALSE(none.exists);
}

// A module's description is a shipped file: the user's data folder first, then the data
// beside the program.
TEST_F(ModuleChooser, DescriptionFoundInTheUsersFolderOrTheShippedData) {
  // The program folder is process-wide state, so it is put back at the end. The checks in between
  // are all EXPECTs, which do not return early, so a failed one still reaches the restoring line.
  const std::string previous = qelExecutableDir();
  const std::string program = qelTestMakeTempDir("program");
  qelSetExecutableDir(program);
  const auto ship = [&](const std::string& relative, const std::string& text) {
    const wxString path = wxString::FromUTF8(program + "/data/" + relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile(path, "wb").Write(text.data(), text.size());
  };
  ship("skins/shippedOnly.ini", "Module name=From the program\r\n");
  ship("skins/both.ini", "Module name=Shipped\r\n");
  // Same relative name as the shipped file above but different text, so the name read back shows
  // which folder won.
  writeText("skins/both.ini", "Module name=The user's\r\n");
  writeText("skins/userOnly.ini", "Module name=Own\r\n");
  struct Row {
    const char* type;
    bool exists;
    const char* name;
  };
  for (const Row& row : {Row{"shippedOnly", true, "From the program"}, Row{"both", true, "The user's"},
                         Row{"userOnly", true, "Own"}, Row{"neither", false, ""}}) {
    // The default name is empty, so the "neither" row proves that nothing was read from either
    // place.
    const auto read = qelModuleDescription::read(row.type, "", "x");
    EXPECT_EQ(read.exists, row.exists) << row.type;
    EXPECT_EQ(read.name, row.name) << row.type;
  }
  qelSetExecutableDir(previous);
}

TEST_F(ModuleChooser, ResultIsTheIndexInTheGivenList) {
  chooseModuleDialog dialog(nullptr, 10004, "Modules");
  // Set before the modules are handed over, so the layout no longer depends on the real screen:
  // 809 gives one column.
  dialog.m_iScreenWidthOverride = 809;
  dialog.setModuleCores(categories, modules, 4);
  EXPECT_EQ(dialog.m_iColumns, 1);
  EXPECT_EQ(dialog.m_pListPanel->GetChildren().GetCount(), 2u);
  // ShowModal blocks until the dialog ends, so the click is queued beforehand and runs inside the
  // modal loop.
  wxTheApp->CallAfter([&dialog]() {
    // The button id carries the index in `modules`: C is the second entry shown, but its id offset
    // and the result are both 2.
    wxCommandEvent click(wxEVT_BUTTON, Model::kSelectIdBase + 2);
    dialog.GetEventHandler()->ProcessEvent(click);
  });
  dialog.ShowModal();
  EXPECT_EQ(dialog.m_iResult, 2);
  EXPECT_TRUE(boxes.shown.empty());
}

// The chooser the program installs for the panels: the dialog, opened on the asked
// category over the asking window, hands back the chosen record's registry index.
TEST_F(ModuleChooser, TheProgramsChooserRunsTheDialogOverTheAskingWindow) {
  wxFrame owner(nullptr, wxID_ANY, "owner");
  wxWindow* parentSeen = nullptr;
  wxTheApp->CallAfter([&parentSeen]() {
    for (wxWindow* w : wxTopLevelWindows) {
      // The dialog is created inside the chooser, so the test can reach it only by searching the
      // top-level windows for its type.
      auto* dialog = dynamic_cast<chooseModuleDialog*>(w);
      if (dialog == nullptr) continue;
      parentSeen = dialog->GetParent();
      EXPECT_EQ(dialog->GetId(), qelDialogModuleChooser::kDialogId);
      EXPECT_EQ(dialog->m_pListPanel->GetChildren().GetCount(), 2u) << "the Amps category is shown";
      wxCommandEvent click(wxEVT_BUTTON, Model::kSelectIdBase + 1);
      dialog->GetEventHandler()->ProcessEvent(click);
    }
  });
  qelDialogModuleChooser chooser;
  EXPECT_EQ(chooser.chooseModule(&owner, categories, modules, 4), 1);
  EXPECT_EQ(parentSeen, &owner);
  // Queued anew for the second opening, since the first callback has already run.
  wxTheApp->CallAfter([]() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<chooseModuleDialog*>(w)) dialog->Close();
  });
  EXPECT_EQ(chooser.chooseModule(&owner, categories, modules, 4), -1) << "closed without a choice";
}

TEST_F(ModuleChooser, ClosingWithoutChoiceGivesMinusOne) {
  chooseModuleDialog dialog(nullptr, 10004, "Modules");
  dialog.setModuleCores(categories, modules, 1);
  wxTheApp->CallAfter([&dialog]() { dialog.Close(); });
  dialog.ShowModal();
  EXPECT_EQ(dialog.m_iResult, -1);
}

TEST_F(ModuleChooser, CategoryLabelSelectsAndTheChoiceOutlivesTheDialog) {
  {
    chooseModuleDialog dialog(nullptr, 10004, "Modules");
    // With -1 no category is asked for and the kept one is used. After the reset that is 0, which
    // none of the modules has, so the list starts empty.
    dialog.setModuleCores(categories, modules, -1);
    EXPECT_EQ(dialog.m_pListPanel->GetChildren().GetCount(), 0u) << "category 0 at the first opening";
    qelStaticText* effects = nullptr;
    for (wxWindow* w : dialog.GetChildren())
      if (auto* t = dynamic_cast<qelStaticText*>(w); t && t->m_sText == "Effects") effects = t;
    ASSERT_NE(effects, nullptr);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    effects->OnLDownControl(press);
    // No modal loop is running here, so events the label has posted must be delivered by hand
    // before the list is checked.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Model::selectedCategory(), 1);
    EXPECT_EQ(dialog.m_pListPanel->GetChildren().GetCount(), 1u);
    // Clicking the label must also leave the category's button pressed, not just change the list.
    auto* button = dynamic_cast<qelPushButton*>(dialog.FindWindow(Model::kCategoryIdBase + 1));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->m_bPressed);
  }
  chooseModuleDialog next(nullptr, 10004, "Modules");
  next.setModuleCores(categories, modules, -1);
  EXPECT_EQ(next.m_pListPanel->GetChildren().GetCount(), 1u) << "the next chooser opens on Effects";
}

TEST_F(ModuleChooser, MissingFilesAreReportedAndTheEntryStays) {
  // B loses both files and C only its description, yet two messages are expected: B's logo, then
  // B's description. C's missing description adds none, and both entries stay listed.
  wxRemoveFile(wxString::FromUTF8(qelDataDir() + "/skins/B_logo.jpg"));
  wxRemoveFile(wxString::FromUTF8(qelDataDir() + "/skins/B.ini"));
  wxRemoveFile(wxString::FromUTF8(qelDataDir() + "/skins/C.ini"));
  chooseModuleDialog dialog(nullptr, 10004, "Modules");
  dialog.setModuleCores(categories, modules, 4);
  EXPECT_EQ(dialog.m_pListPanel->GetChildren().GetCount(), 2u);
  std::vector<std::string> texts;
  for (const auto& b : boxes.shown) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"jpg logo for module B does not exist.",
                                             "*.ini file for module B does not exist."}))
      << "a missing description is reported once per process";
}

}  // namespace

// A category longer than the list's 512 pixels shows its scroll bar beside the entries,
// not as an overlay that appears only under the pointer.
TEST_F(ModuleChooser, ALongListShowsItsScrollBar) {
  std::vector<MODULE_CORE_INFO> many;
  // Repeating the same record is enough, because only the number of rows matters, and all of them
  // share A's logo and description.
  for (int i = 0; i < 30; ++i) many.push_back(module("A", 1));
  chooseModuleDialog dialog(nullptr, 10004, "Modules");
  dialog.setModuleCores(categories, many, 1);
  // Makes sure the content really is taller than the visible area, so the scroll bar is checked on
  // a list that needs it.
  EXPECT_GT(dialog.m_pListPanel->GetSize().y, dialog.m_pScrolledWindow->GetClientSize().y);
  EXPECT_TRUE(qelVerticalScrollBarAlwaysShown(dialog.m_pScrolledWindow));
}
