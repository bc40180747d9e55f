// Shift + bank EXPORT of programs whose names are longer than a file name can be: every
// program is written under a name the folder takes, and a program that still cannot be
// written is named in the one box, with the system's reason.

#include "engine/preset/qelPresetManager.h"
#include "framework/qelShiftKey.h"
#include "framework/qelUnicode.h"
#include "qelExchangeTestKit.h"

#include <unistd.h>

namespace {

template <typename Prec>
using LongNameExport = qelExchangeFixture<Prec>;
TYPED_TEST_SUITE(LongNameExport, qelPrecisions);

std::string repeated(const char* letter, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += letter;
  return s;
}

TYPED_TEST(LongNameExport, EveryProgramIsWrittenAndOneNotWrittenIsNamed) {
  auto& e = *this->engine;
  const std::string cjk = repeated("\u5B57", 100);       // 300 bytes
  const std::string emoji = repeated("\U0001F3B8", 75);  // 300 bytes
  ASSERT_EQ(e.savePresetToBank("Bank", 0, cjk, -1), 1);
  ASSERT_EQ(e.savePresetToBank("Bank", 0, emoji, -1), 2);
  qelPresetManager* manager = createPresetManager(0);
  const long limit = pathconf(this->folder.c_str(), _PC_NAME_MAX);
  const std::string tooLong(static_cast<size_t>(limit) - 4, 'n');  // no number and name fit after it
  struct Row {
    const char* name;
    std::string chosen;  // below the folder
    bool blockProgram2;  // a folder stands where program 2's file goes
    bool exported;
    std::string box;     // the error box; empty: none
    size_t written;      // program files there afterwards
  };
  const Row rows[] = {
      {"every program written", "set", false, true, "", 3},
      {"a program's place taken by a folder", "set", true, false,
       "The bank's programs could not be exported:\nProgram 2 \"" + emoji + "\": Is a directory\n(%FILE2%)", 2},
      {"a chosen name too long for any program's file", tooLong, false, false,
       "The bank's programs could not be exported:\nProgram 0 \"Lead/Solo\": File name too long\nProgram 1 \"" + cjk +
           "\": File name too long\n...\n(in " + this->folder + ")\n\n3 files were not written.",
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(this->folder);
    std::filesystem::create_directories(this->folder);
    const std::string prefix = this->folder + "/" + row.chosen + "_";
    const std::vector<qelNamedId> files = manager->presetFileNames(0, prefix, "Keloprogram");
    ASSERT_EQ(files.size(), 3u);
    if (row.blockProgram2) std::filesystem::create_directory(files[2].name);
    this->boxes.shown.clear();
    this->boxes.answers = {kQelAnswerYes};  // to replace what is there
    this->chooser.paths = {this->folder + "/" + row.chosen};
    qelSetShiftKeyDown(true);
    EXPECT_EQ(e.exportBank(), row.exported);
    qelSetShiftKeyDown(false);
    const auto errors = this->errorBoxes();
    std::string box = row.box;
    if (const size_t at = box.find("%FILE2%"); at != std::string::npos) box.replace(at, 7, files[2].name);
    ASSERT_EQ(errors.size(), box.empty() ? 0u : 1u);
    if (!box.empty()) {
      EXPECT_EQ(errors[0].text, box);
    }
    size_t written = 0;
    std::error_code ec;  // a name too long is no file
    for (const qelNamedId& f : files) {
      if (!std::filesystem::is_regular_file(f.name, ec)) continue;
      ++written;
      const std::string name = std::filesystem::path(f.name).filename().string();
      EXPECT_TRUE(qelIsWellFormedUtf8(reinterpret_cast<const uint8_t*>(name.data()), name.size())) << name;
      EXPECT_LE(name.size(), static_cast<size_t>(limit));
    }
    EXPECT_EQ(written, row.written);
    // Nothing else is left in the folder: no part-written or temporary file.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(this->folder)) ++entries;
    EXPECT_EQ(entries, row.written + (row.blockProgram2 ? 1u : 0u));
  }
  releasePresetManager(manager);
}

}  // namespace
