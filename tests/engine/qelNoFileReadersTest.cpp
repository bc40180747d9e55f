// The engine's readers of the data folder with something that is no file in a file's
// place (a named pipe, a folder, a device): each returns at once, says what it met, and
// leaves the thing where it is; the options give their defaults, a bank is left out of the
// lists and told once, and no store writes over it.
#include "engine/preset/qelPresetManager.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelTextFile.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"
#include "support/qelTestStored.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class NoFileReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
  }
  void TearDown() override { qelResetAppPaths(); }
};

std::string refusal(const std::string& path, qelNoFile kind) {
  return kind == qelNoFile::Folder ? "\"" + path + "\" is a folder, not a file."
                                   : "\"" + path + "\" is not a regular file (a named pipe, a device or a socket).";
}

TEST_F(NoFileReaders, OptionsThatAreNoFileGiveTheDefaultsAndStayInPlace) {
  const std::string path = qelTestDataDir() + "/options.ini";
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    qelTestLogRecorder log;
    {
      qelPipeWatch watch(path);
      qelTextFile* file = qelOptionsStore::open(false);
      EXPECT_TRUE(qelOptionsStore::getBool(file, "auto select cabs", true));
      EXPECT_EQ(qelOptionsStore::getInt(file, "unit_height", 7), 7);
      qelOptionsStore::close(file);
      // Read again as the start does: the same thing, passed over without a second line.
      EXPECT_FALSE(qelOptionsStore::readBool("qualitymode", false));
      EXPECT_FALSE(watch.waited()) << "the options reader waited on the pipe";
    }
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "options.ini"), 1);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "It is passed over."), 1);
    {
      qelPipeWatch watch(path);
      qelOptionsStore::writeBool("log once", true);
      EXPECT_FALSE(watch.waited());
    }
    EXPECT_EQ(log.count(QEL_LOG_ERROR, "Could not create"), 0) << "nothing is created in its place";
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
  }
}

TEST_F(NoFileReaders, ABankThatIsNoFileIsLeftOutToldOnceAndNeverWrittenOver) {
  const std::string banks = qelTestDataDir() + "/banks";
  const std::string path = banks + "/3.bank";
  const uint8_t data[] = {'T', 'Q', '2', 'a', 1, 2, 3, 4};
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(banks);
    {
      qelPresetManager writer(0);
      ASSERT_EQ(qelTestStored(writer.store("Mine", 0, "Clean", 0, data, sizeof data)), 0);
    }
    std::filesystem::create_directories(banks);
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    const std::string told = "A bank was not read: its file is no file.\n" + refusal(path, row.kind) +
                             "\n\nThe lists leave the bank out, and nothing is stored in its place.";
    qelTestMessagePresenter boxes;
    qelTestLogRecorder log;
    qelPipeWatch watch(path);
    // The start's manager: the banks are read once and what was no file is told in one box.
    qelPresetManager* manager = createPresetManager(0);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->notFilesText(), told);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, told);
    EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
    const std::vector<qelNamedId> listed = manager->getCachedBankNames();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, 0);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "It is passed over."), 1);
    // Loading, storing into and listing it again never open it as a file.
    qelAlignedBuffer<uint8_t> loaded;
    std::string why;
    EXPECT_FALSE(manager->getPresetContent(3, 0, loaded, nullptr, &why));
    EXPECT_EQ(why, refusal(path, row.kind));
    EXPECT_LT(qelTestStored(manager->store("Other", 3, "Stored", 0, data, sizeof data)), 0);
    EXPECT_NE(manager->newBank(false).index, 3);
    EXPECT_FALSE(watch.waited()) << "a bank reader waited on the pipe";
    releasePresetManager(manager);
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
  }
}

}  // namespace
