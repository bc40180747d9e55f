#include "framework/qelPBlog.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace {

// Exposes the wx record operation.
struct TestPBlog : qelPBlog {
  using qelPBlog::DoLogRecord;
  using qelPBlog::qelPBlog;
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class qelPBlogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    threshold = qelLogLevelThreshold();
    path = qelTestDataDir() + "/Session.htm";
  }
  void TearDown() override {
    qelLogSetEnabled(false);
    qelLogSetLevelThreshold(threshold);
  }
  uint64_t threshold = 0;
  std::string path;
};

TEST_F(qelPBlogFile, HeaderRowsAndFooter) {
  qelLogSetEnabled(true);
  {
    TestPBlog log("raZidovez", path);
    EXPECT_TRUE(log.isOk());
    EXPECT_TRUE(qelPBlogIsOpen());
    QEL_LOG(QEL_LOG_INFO, "marker THIS_OF_PBLOG and THIS_OF_PBLOG");
    log.DoLogRecord(wxLOG_Warning, "can't open <x>", wxLogRecordInfo());
  }
  const std::string text = qelTestReadFile(path);
  const std::string head =
      "<html>\n<head>\n<title>raZidovez session log</title>\n<style type=\"text/css\">td { font-family: Verdana, "
      "Arial, Helvetica, sans-serif; font-size: 7pt }\n";
  EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 200);
  EXPECT_NE(text.find("</style>\n</head>\n<body>\nSizeof wxLongLong = 8<br>"), std::string::npos);
  EXPECT_NE(text.find("Architecture is Little Endian.<br>Os is: "), std::string::npos);
  EXPECT_NE(text.find("Processor: " + qelGetProcessorTargetName() +
                      "<br><br><table border=\"1\" style=\"border-collapse: collapse\" cellpadding=\"0\" "
                      "cellspacing=\"0\" bordercolor=\"#111111\" width=\"1150\"><tr><td><table border=\"0\""),
            std::string::npos);
  EXPECT_EQ(text.find("THIS_OF_PBLOG"), std::string::npos);
  size_t replaced = 0;
  for (size_t at = text.find("PBLog this: 0x"); at != std::string::npos; at = text.find("PBLog this: 0x", at + 1)) {
    const std::string digits = text.substr(at + 14, 9);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.begin() + 8, [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    EXPECT_FALSE(std::isxdigit(static_cast<unsigned char>(digits[8])));
    ++replaced;
  }
  EXPECT_EQ(replaced, 4u);  // two tooltips, two in the message
  EXPECT_NE(text.find(">wxWarning</td>"), std::string::npos);
  EXPECT_NE(text.find("title=\"Unknown (Line 0)"), std::string::npos);
  EXPECT_NE(text.find(">can&#39;t open &lt;x&gt;</a>"), std::string::npos);
  EXPECT_TRUE(endsWith(text,
                       "</td></tr></table><br>The log file was closed properly because this very line was written in "
                       "the destructor.<br><br></body>\n</html>\n"));
}

TEST_F(qelPBlogFile, EachRunReplacesTheFileAndLoggingOffLeavesNone) {
  qelLogSetEnabled(true);
  {
    qelPBlog first("raZidovez", path);
    QEL_LOG(QEL_LOG_INFO, "first run");
  }
  {
    qelPBlog second("raZidovez", path);
    QEL_LOG(QEL_LOG_INFO, "second run");
  }
  const std::string text = qelTestReadFile(path);
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);

  qelLogSetEnabled(false);
  {
    qelPBlog off("raZidovez", path);
    EXPECT_FALSE(off.isOk());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(qelPBlogFile, EmptyPathIsRefused) {
  qelLogSetEnabled(true);
  const bool existed = std::filesystem::exists("/Session.htm");
  {
    qelPBlog log("raZidovez", "");
    EXPECT_FALSE(log.isOk());
    EXPECT_TRUE(log.path().empty());
    QEL_LOG(QEL_LOG_INFO, "goes nowhere");
  }
  EXPECT_EQ(std::filesystem::exists("/Session.htm"), existed);
}

TEST(qelPBlogProcessor, NamesAKnownClass) {
  const std::string name = qelGetProcessorTargetName();
  const char* known[] = {"pentium_4_sse3", "pentium_m", "pentium_4", "pentium_iii", "pentium_iii_no_xmm_regs",
                         "pentium_ii", "pentium_MMX", "pentium_pro", "pentium", "generic"};
  EXPECT_NE(std::find(std::begin(known), std::end(known), name), std::end(known)) << name;
}

}  // namespace
