// The fingerprints' re-record writes the committed file whole or not at all: a render that
// throws halfway leaves every committed row in place, and nothing beside the file.

#include "qelFingerprintTable.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

TEST(FingerprintTable, TheReRecordReplacesTheFileOnlyOnceEveryRowRendered) {
  const std::string file = qelTestMakeTempDir("fingerprints") + "/table.txt";
  const std::string committed = "# committed\nfirst 0000000000000001\nsecond 0000000000000002\n";
  qelTestWriteFile(file, committed);
  const struct {
    const char* what;
    std::map<std::string, qelFingerprintRenderer> cases;
    std::string failure;  // empty: the file is replaced
    std::string after;
  } runs[] = {
      {"a render throws",
       {{"first", [] { return uint64_t{0x10}; }},
        {"second", []() -> uint64_t { throw std::runtime_error("no such module"); }},
        {"third", [] { return uint64_t{0x30}; }}},
       "second did not render (no such module); " + file + " is left as it was",
       committed},
      {"every row renders",
       {{"first", [] { return uint64_t{0x10}; }}, {"second", [] { return uint64_t{0xabcdef}; }}},
       "",
       "# new\nfirst 0000000000000010\nsecond 0000000000abcdef\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    EXPECT_EQ(qelWriteFingerprints(file, "# new\n", run.cases), run.failure);
    EXPECT_EQ(qelTestReadFile(file), run.after);
    EXPECT_FALSE(std::filesystem::exists(file + ".new")) << "nothing is left beside the file";
  }
}

}  // namespace
