// Outside text that a failing store logs (a program's or a bank's name, the file a bank is
// imported from or exported to, the data folder's own name) reaches the session log as
// text, escaped exactly once, in the store's own records and in the box it shows alike,
// and a refusal is logged once.

#include "engine/preset/qelPresetManager.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelPBlog.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestRefusedReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(qelPBlogFile, OutsideTextIsEscapedOnceWhicheverStoreFailureLogsIt) {
  // Holds all five characters that the escaping changes, and no slash, so it can also serve as a
  // file or folder name.
  const std::string name = "<Amp & \"Cab\">'s";
  const std::string escaped = qelHtmlEscape(name);
  // Pins the escaped form by hand, because the expected records below are built with the same
  // function.
  ASSERT_EQ(escaped, "&lt;Amp &amp; &quot;Cab&quot;&gt;&#39;s");
  // The data folder's name is outside text too: every bank file's path holds it.
  const std::string dir = qelTestMakeTempDir("data " + name);
  const std::string outside = qelTestMakeTempDir("files");
  qelResetAppPaths();
  // The installation folder comes first, since the data folder is derived from it.
  qelSetInstallationDir(dir);
  qelSetDataDir("");
  const uint64_t threshold = qelLogLevelThreshold();
  qelTestMessagePresenter boxes;
  const uint8_t data[] = {'T', 'Q', '2', 'a'};
  qelPresetManager m(0);
  // Bank 0 serves the rename, the export and the copy to import; bank 1 is there for the refused
  // removal.
  ASSERT_TRUE(m.store(name, 0, name, -1, data, sizeof data).stored());
  ASSERT_TRUE(m.store(name, 1, name, -1, data, sizeof data).stored());
  const std::string bank0 = m.getBankFileName(0);
  const std::string source = outside + "/" + name + ".bank";
  // A sound copy of bank 0, so that its import can fail only when the new bank is written.
  std::filesystem::copy_file(bank0, source);
  const std::string damaged = outside + "/" + name + " cut.bank";
  qelTestWriteFile(damaged, "cut");

  struct Case {
    const char* failure;
    std::function<void()> run;
    // Must follow directly after a tag's closing bracket in the log, so it gives the message from
    // its first character.
    std::string record;  // one row's whole message
    std::string once;    // a text that only one row holds
  };
  const Case cases[] = {
      {"a program stored on a full disk",
       [&] {
         // Lasts until the lambda returns, so it covers both the store and the telling, and the
         // next row starts with room on the disk.
         qelTestFullDisk full;
         m.store("", 0, name, -1, data, sizeof data).tell();
       },
       "&quot;The new program &quot;" + escaped + "&quot; was not stored.", "was not stored"},
      {"a bank renamed where its file may not be replaced",
       [&] {
         // The added "!" tells the new name from the old one in the record, and escaping leaves it
         // as it is.
         qelTestRefusedReplace refused;
         m.store(name + "!", 0, name, 0, data, sizeof data).tell();
       },
       "&quot;Bank 0 was not renamed &quot;" + escaped + "!&quot;: it keeps its name &quot;" + escaped + "&quot;",
       "was not renamed"},
      {"a bank whose file may not be removed",
       [&] {
         qelTestRefusedReplace refused;
         m.deleteBank(1).tell();
       },
       "&quot;Bank 1 &quot;" + escaped + "&quot; was not deleted.", "was not deleted"},
      {"a bank import refused",
       [&] { m.importBank(damaged).tell(); },
       "The bank " + qelHtmlEscape(damaged) + " was not imported: ", "not imported"},
      {"a bank import whose new bank file cannot be written",
       [&] {
         // The expected record names the file of bank 2, the next one after banks 0 and 1. That
         // text is worked out while the array is built, before any row runs.
         qelTestFullDisk full;
         m.importBank(source).tell();
       },
       "Bank " + qelHtmlEscape(source) + " not imported: " + qelHtmlEscape(m.getBankFileName(2)) +
           " could not be written: ",
       "not imported: "},
      {"a bank exported on a full disk",
       [&] {
         qelTestFullDisk full;
         m.exportBank(0, outside + "/" + name + " copy.bank").tell();
       },
       "Could not export the bank to " + qelHtmlEscape(outside + "/" + name + " copy.bank") + ": ",
       "Could not export"},
  };
  // The rows share one manager and run in order. Each operation fails and must leave the banks as
  // they were, because later rows use them: the last one still exports bank 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    const std::string log = outside + "/Session.htm";
    // The log is switched on before the session log is opened. The inner block then destroys that
    // object before the file is read.
    qelLogSetEnabled(true);
    {
      qelPBlog pblog("raZidovez", log);
      ASSERT_TRUE(pblog.isOk());
      // Leaves only this row's boxes to be counted.
      boxes.shown.clear();
      c.run();
      EXPECT_EQ(boxes.shown.size(), 1u) << "the failure is told in one box";
    }
    qelLogSetEnabled(false);
    const std::string text = qelTestReadFile(log);
    EXPECT_NE(text.find(">" + c.record), std::string::npos) << c.record << "\n" << text.substr(text.find("<tr><td>"));
    EXPECT_NE(text.find(escaped), std::string::npos) << "the name is in the log";
    // Also needs a fresh log for each row, as all rows use the same path: "not imported: " would
    // otherwise be found in the record of the damaged bank as well.
    EXPECT_EQ(countOf(text, c.once), 1u) << c.once;
    // What a second escaping would leave: "&lt;" would become "&amp;lt;".
    for (const char* twice : {"&amp;amp;", "&amp;lt;", "&amp;gt;", "&amp;quot;", "&amp;#39;"})
      EXPECT_EQ(text.find(twice), std::string::npos) << twice;
  }
  // The threshold is shared by the whole process and the rows switched logging on and off, so the
  // value saved at the start is put back.
  qelLogSetLevelThreshold(threshold);
  qelResetAppPaths();
}

}  // namespace
