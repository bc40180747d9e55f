// A bank file keeps its place and its mode through every rewrite, through the real engine:
// a bank that is a link to a file elsewhere is written there (the link stays, later saves
// go to the same file), a file that did not read whole is kept beside the file the link
// names, and a rewrite keeps the file's mode.

#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "qelExchangeTestKit.h"
#include "support/qelTestFiles.h"

#include <filesystem>

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

int modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

template <typename Prec>
class BankFilePlace : public qelExchangeFixture<Prec> {
 protected:
  // The names the bank file's records hold, in file order, read through the bank's path.
  std::string records(const std::string& path) {
    qelBankHeader header{};
    std::vector<qelProgramRecord> recs;
    if (!this->engine->getPresetManager()->readBank(path, header, &recs)) return "<unread>";
    std::string out;
    for (const qelProgramRecord& r : recs) out += std::to_string(r.head.programIndex) + " ";
    return out;
  }
  // Moves bank 0 to a folder elsewhere and leaves a relative link in its place.
  std::string linkAway() {
    const std::string away = qelTestMakeTempDir("elsewhere");
    const std::string target = away + "/mine.bank";
    fs::rename(this->bankFile(0), target);
    fs::create_symlink("../../" + fs::path(away).filename().string() + "/mine.bank", this->bankFile(0));
    this->engine->getPresetManager()->buildCache();
    return target;
  }
};
TYPED_TEST_SUITE(BankFilePlace, qelPrecisions);

TYPED_TEST(BankFilePlace, ALinkedBankIsWrittenWhereTheLinkLeads) {
  auto& e = *this->engine;
  const std::string target = this->linkAway();
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  EXPECT_EQ(e.savePresetToBank("", 0, "Second", -1), 1);   // NEW
  EXPECT_EQ(e.savePresetToBank("Renamed", 0, "Two", 1), 1);  // a rename, as SAVE stores it
  EXPECT_TRUE(e.resetProgram(false));                       // DELETE program 1
  EXPECT_EQ(e.savePresetToBank("", 0, "Third", -1), 1);
  EXPECT_TRUE(this->boxes.shown.empty());
  // The link is still a link; the file it names holds every change, with its mode.
  EXPECT_TRUE(fs::is_symlink(this->bankFile(0)));
  EXPECT_EQ(this->records(target), "0 1 ");
  EXPECT_EQ(modeOf(target), 0640);
  EXPECT_EQ(filesIn(fs::path(target).parent_path().string()), 1u);
  EXPECT_EQ(filesIn(qelTestDataDir() + "/banks"), 1u);
  const std::vector<qelNamedId> banks = e.getPresetManager()->getCachedBankNames();
  ASSERT_EQ(banks.size(), 1u);
  EXPECT_EQ(banks[0].name, "Renamed");
}

// A linked bank that did not read whole is kept beside the file the link names, which is
// the file the rewrite replaces: the bytes kept are the damaged ones.
TYPED_TEST(BankFilePlace, ALinkedDamagedBankIsKeptBesideItsFile) {
  auto& e = *this->engine;
  const std::string target = this->linkAway();
  const std::string damaged = qelTestReadFile(target) + std::string(7, '\x01');
  qelTestWriteFile(target, damaged);
  e.getPresetManager()->buildCache();
  EXPECT_EQ(e.savePresetToBank("", 0, "Saved", 0), 0);
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_NE(this->boxes.shown[0].text.find("The file as it was is kept as\n" + target + ".unreadable"),
            std::string::npos)
      << this->boxes.shown[0].text;
  EXPECT_EQ(qelTestReadFile(target + ".unreadable"), damaged);
  EXPECT_TRUE(fs::is_symlink(this->bankFile(0)));
  EXPECT_EQ(this->records(this->bankFile(0)), "0 ");
}

// A rewrite keeps the mode the user gave the file; one the owner may not write is not
// written, and keeps its mode and bytes.
TYPED_TEST(BankFilePlace, ARewriteKeepsTheFileMode) {
  auto& e = *this->engine;
  const std::string file = this->bankFile(0);
  for (const int mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
    EXPECT_EQ(e.savePresetToBank("", 0, "Lead", 0), 0);
    EXPECT_EQ(modeOf(file), mode);
  }
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const std::string held = qelTestReadFile(file);
  EXPECT_EQ(e.savePresetToBank("", 0, "Lead", 0), -1);
  EXPECT_EQ(modeOf(file), 0444);
  EXPECT_EQ(qelTestReadFile(file), held);
  ASSERT_EQ(this->errorBoxes().size(), 1u);
  EXPECT_NE(this->errorBoxes()[0].text.find("could not be written:\nRead-only file (mode 0444)\n"), std::string::npos);
  chmod(file.c_str(), 0644);
}

}  // namespace
