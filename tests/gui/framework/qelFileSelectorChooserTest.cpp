// The engine's file chooser over the real selector, below the home folder: a file to save
// is named with the extension it is written under before the selector asks about it, so
// a name typed without it asks about that file; every answer but Yes keeps the file, the
// selector and the typed name. Opening finds the file without its ending. A name that only
// begins the names of other files is taken as typed, asking nothing.

#include "gui/framework/fileselector/qelFileSelectorChooser.h"
#include "gui/framework/qelFileSelectorTestKit.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/textctrl.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr const char* kCancel = "<Cancel>";

// Types each name into the open selector in turn and presses Ok (kCancel: Cancel), and
// notes every selector window it met and the name field after each Ok that kept it open.
struct SelectorScript {
  std::deque<std::string> names;
  std::set<const wxWindow*> windows;
  std::vector<std::string> keptNames;

  void play() {
    wxTheApp->CallAfter([this] {
      qelFileSelector* selector = qelModalFileSelector();
      if (selector == nullptr) return play();
      windows.insert(selector);
      const std::string name = names.empty() ? kCancel : names.front();
      if (!names.empty()) names.pop_front();
      qelAnswerFileSelector(*selector, name == kCancel ? nullptr : name.c_str());
      if (!selector->IsModal()) return;
      keptNames.push_back(selector->nameField()->GetValue().utf8_string());
      play();
    });
  }
};

class FileSelectorChooser : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (IsSkipped()) return;
    home = qelTestMakeTempDir("chooser-home");
    const char* previous = std::getenv("HOME");
    previousHome = previous != nullptr ? previous : "";
    setenv("HOME", home.c_str(), 1);
  }
  void TearDown() override {
    if (!previousHome.empty()) setenv("HOME", previousHome.c_str(), 1);
    qelControlWindowTest::TearDown();
  }
  std::string home, previousHome;
};

TEST_F(FileSelectorChooser, ASavedFileIsNamedWithItsExtensionBeforeTheSelectorAsksAboutIt) {
  const auto save = qelFileChooser::Mode::Save, open = qelFileChooser::Mode::Open,
             prefix = qelFileChooser::Mode::Prefix;
  const struct {
    const char* name;
    qelFileChooser::Mode mode;
    std::deque<std::string> typed;
    std::deque<int32_t> answers;    // to "Overwrite file?"
    std::string chosen;             // below home; empty: none
    int questions;
    std::vector<std::string> kept;  // the name field after each Ok that kept the selector
  } rows[] = {
      {"a new name gets the extension", save, {"new"}, {}, "new.bank", 0, {}},
      {"another extension gives way", save, {"new.txt"}, {}, "new.bank", 0, {}},
      {"the full name of an existing file: Yes", save, {"old.bank"}, {kQelAnswerYes}, "old.bank", 1, {}},
      {"the name without the extension names an existing file: Yes", save, {"old"}, {kQelAnswerYes}, "old.bank", 1, {}},
      {"No keeps the selector and the name; another name", save, {"old", "other"}, {kQelAnswerNo}, "other.bank", 1, {"old"}},
      {"Escape or the close button, then Cancel", save, {"old", kCancel}, {kQelAnswerCancel}, "", 1, {"old"}},
      {"a box that got no answer, then Cancel", save, {"old", kCancel}, {0}, "", 1, {"old"}},
      {"cancelled", save, {kCancel}, {}, "", 0, {}},
      {"opening finds the file without its ending", open, {"old"}, {}, "old.bank", 0, {}},
      {"opening a missing file keeps the name", open, {"gone", kCancel}, {}, "", 0, {"gone"}},
      // The name only begins the names of the files written: nothing to ask about it.
      {"a name for other files, as typed", prefix, {"old.bank"}, {}, "old.bank", 0, {}},
      {"a name for other files, typed without the extension", prefix, {"old"}, {}, "old", 0, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(home + "/old.bank") << "bank";
    qelTestMessagePresenter boxes;
    boxes.answers = row.answers;
    SelectorScript script;
    script.names = row.typed;
    script.play();
    qelFileSelectorChooser chooser;
    const std::string chosen = chooser.choose(nullptr, row.mode, "bank", "Exporting bank ID 0...");
    EXPECT_EQ(chosen, row.chosen.empty() ? std::string() : home + "/" + row.chosen);
    ASSERT_EQ(static_cast<int>(boxes.shown.size()), row.questions);
    for (const auto& box : boxes.shown) EXPECT_EQ(box.text, "Overwrite file?\n\nold.bank");
    EXPECT_EQ(script.windows.size(), 1u) << "one selector window for the whole choice";
    EXPECT_EQ(script.keptNames, row.kept);
    std::ifstream old(home + "/old.bank");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "bank") << "the chooser writes nothing";
  }
}

// Shift + bank EXPORT: the caller asks about the files it would write while its selector
// stays; a name it does not take (No, Escape, the box's close button) keeps the same
// window and the typed name for another answer.
TEST_F(FileSelectorChooser, APrefixNameIsJudgedByTheCallerWhileTheSameSelectorStays) {
  const struct {
    const char* name;
    std::deque<std::string> typed;
    std::deque<bool> taken;         // the caller's verdicts, one per name
    std::string chosen;             // below home; empty: none
    std::vector<std::string> kept;  // the name field after each Ok that kept the selector
  } rows[] = {
      {"taken at once", {"mine"}, {true}, "mine", {}},
      {"not taken, then taken", {"mine", "mine"}, {false, true}, "mine", {"mine"}},
      {"not taken, then another name", {"mine", "other"}, {false, true}, "other", {"mine"}},
      {"not taken, then cancelled", {"mine", kCancel}, {false}, "", {"mine"}},
      {"an existing file of the name is the caller's to judge", {"old.bank"}, {true}, "old.bank", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(home + "/old.bank") << "bank";
    SelectorScript script;
    script.names = row.typed;
    script.play();
    std::deque<bool> taken = row.taken;
    std::vector<std::string> asked;
    qelFileSelectorChooser chooser;
    const std::string chosen =
        chooser.choosePrefix(nullptr, "bank", "Exporting bank ID 0...", [&](const std::string& path) {
          asked.push_back(path.substr(home.size() + 1));
          const bool verdict = !taken.empty() && taken.front();
          if (!taken.empty()) taken.pop_front();
          return verdict;
        });
    EXPECT_EQ(chosen, row.chosen.empty() ? std::string() : home + "/" + row.chosen);
    EXPECT_EQ(asked.size(), row.taken.size()) << "asked once per name given";
    EXPECT_EQ(script.windows.size(), 1u) << "one selector window for the whole choice";
    EXPECT_EQ(script.keptNames, row.kept);
  }
}

}  // namespace
