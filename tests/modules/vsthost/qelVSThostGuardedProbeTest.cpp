/*
 * Probes plug-in files through queryFile, where a crash or a hang must not reach the calling
 * program. Each probe answers with a bool and fills an id and a name. The other tests check the
 * path of the helper program and, without starting a probe, the text that probeReply builds.
 */
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A hang is cut short here; the program waits longer.
constexpr int32_t kTestTimeoutMs = 3000;

TEST(qelVSThostGuardedProbe, CrashSignalOrHangGiveTheCrashOutcome) {
  for (const char* plugin : {"crash_open", "hang"}) {
    // Both outputs start with values no outcome gives, so a probe that left them untouched would
    // fail here.
    uint32_t id = 7;
    std::string name = "old";
    EXPECT_FALSE(qelVSThost::queryFile(qelTestPlugin::path(plugin), id, name, kTestTimeoutMs)) << plugin;
    EXPECT_EQ(id, 0xFFFFFFFFu) << plugin;
    EXPECT_EQ(name, plugin) << "the base name";
  }
}

TEST(qelVSThostGuardedProbe, CrashIsLoggedOnceAndTheNextProbeWorks) {
  qelTestLogRecorder log;
  uint32_t id = 0;
  std::string name;
  const std::string crashing = qelTestPlugin::path("crash_open");
  EXPECT_FALSE(qelVSThost::queryFile(crashing, id, name));
  EXPECT_EQ(id, 0xFFFFFFFFu);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "queryFile crashed with file " + crashing), 1);
  EXPECT_TRUE(qelVSThost::queryFile(qelTestPlugin::path("gain"), id, name));
  EXPECT_EQ(id, 0x51744700u);
  EXPECT_EQ(name, "Qel Test Product");
}

TEST(qelVSThostGuardedProbe, HelperLiesBesideTheRunningProgram) {
  const std::string helper = qelVSThost::probeHelperPath();
  char self[4096] = {};
  // readlink writes no terminating NUL. The zeroed buffer and the byte held back keep self a valid
  // string.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string dir = self;
  dir.erase(dir.find_last_of('/'));
  EXPECT_EQ(helper, dir + "/tessaron-jyx-vstprobe");
  EXPECT_EQ(access(helper.c_str(), X_OK), 0);
}

TEST(qelVSThostGuardedProbe, PathIsPassedAsOneArgumentNeverThroughAShell) {
  // A name a shell would split or expand probes as the one file it names.
  const std::string dir = qelTestMakeTempDir("vst probe");
  const std::string path = dir + "/$(touch pwned); Fuzz*.so";
  ASSERT_EQ(symlink(qelTestPlugin::path("gain").c_str(), path.c_str()), 0);
  uint32_t id = 0;
  std::string name;
  // The length is given because a plain literal would end at the NUL: 13 bytes up to the newline,
  // then 1 + 1 + 3 make 18.
  EXPECT_TRUE(qelVSThost::queryFile(path, id, name));
  EXPECT_EQ(id, 0x51744700u);
  // A shell would run the touch in its working folder, so both likely places are checked.
  EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(access("pwned", F_OK), 0);
}

TEST(qelVSThostGuardedProbe, ReplyRoundTripsMarkersAndNames) {
  EXPECT_EQ(qelVSThost::probeReply(false, 0xFFFFFFFEu, ""), "QELPROBE 0 4294967294\n");
  EXPECT_EQ(qelVSThost::probeReply(true, 42u, "A\nB"), "QELPROBE 1 42\nA\nB");
  // The reason of a plug-in that cannot be used follows a NUL byte, which no name holds.
  EXPECT_EQ(qelVSThost::probeReply(false, 7u, "N", "why"), std::string("QELPROBE 0 7\nN\0why", 18));
}

}  // namespace
