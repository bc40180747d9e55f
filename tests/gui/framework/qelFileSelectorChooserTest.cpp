// The engine's file chooser: a file to save is named with the extension it is written
// under, and a name typed without it asks before that other file is replaced; a name
// that only begins the names of other files is taken as chosen, asking nothing.

#include "gui/framework/fileselector/qelFileSelectorChooser.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>

namespace {

class ScriptedSelections : public qelFileSelectorChooser {
 public:
  std::deque<std::string> selections;  // what the selector gives back, one per run
  std::deque<bool> answers;            // the answers to the overwrite question
  int questions = 0;
  int runs = 0;
  int nameRuns = 0;  // selections that ask nothing about the chosen name

 protected:
  wxString select(wxWindow*, const wxString&, const wxString&, bool) override {
    ++runs;
    if (selections.empty()) return wxString();
    const std::string s = selections.front();
    selections.pop_front();
    return wxString::FromUTF8(s);
  }
  wxString selectName(wxWindow* parent, const wxString& extension, const wxString& caption) override {
    ++nameRuns;
    return select(parent, extension, caption, true);
  }
  bool confirmOverwrite(wxWindow*) override {
    ++questions;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

struct Row {
  const char* name;
  qelFileChooser::Mode mode;
  std::vector<std::string> selections;  // below the folder
  std::deque<bool> answers;
  std::string chosen;  // below the folder; empty: none
  int questions;
  int runs;
};

TEST(FileSelectorChooser, ASavedFileIsNamedWithItsExtensionAndAskedAboutWhenItExists) {
  const std::string dir = qelTestMakeTempDir("chooser");
  std::ofstream(dir + "/old.bank") << "bank";
  const auto save = qelFileChooser::Mode::Save, open = qelFileChooser::Mode::Open,
             prefix = qelFileChooser::Mode::Prefix;
  const Row rows[] = {
      {"a new name gets the extension", save, {"new"}, {}, "new.bank", 0, 1},
      {"another extension gives way", save, {"new.txt"}, {}, "new.bank", 0, 1},
      {"the selector asked about the full name already", save, {"old.bank"}, {}, "old.bank", 0, 1},
      {"the name without the extension names an existing file: Yes", save, {"old"}, {true}, "old.bank", 1, 1},
      {"No chooses again", save, {"old", "other"}, {false}, "other.bank", 1, 2},
      {"No, then cancelled", save, {"old"}, {false}, "", 1, 2},
      {"cancelled", save, {}, {}, "", 0, 1},
      {"opening takes the file as chosen", open, {"old"}, {}, "old", 0, 1},
      // The name only begins the names of the files written: nothing to ask about it.
      {"a name for other files, as chosen", prefix, {"old.bank"}, {}, "old.bank", 0, 1},
      {"a name for other files, typed without the extension", prefix, {"old"}, {}, "old", 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedSelections chooser;
    for (const std::string& s : row.selections) chooser.selections.push_back(dir + "/" + s);
    chooser.answers = row.answers;
    const std::string chosen = chooser.choose(nullptr, row.mode, "bank", "Exporting bank ID 0...");
    EXPECT_EQ(chosen, row.chosen.empty() ? std::string() : dir + "/" + row.chosen);
    EXPECT_EQ(chooser.questions, row.questions);
    EXPECT_EQ(chooser.runs, row.runs);
    EXPECT_EQ(chooser.nameRuns, row.mode == prefix ? row.runs : 0);
  }
}

}  // namespace
