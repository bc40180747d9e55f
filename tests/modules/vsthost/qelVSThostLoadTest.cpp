#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LoadCase {
  const char* plugin;
  bool loads;
  const char* name;
};

class qelVSThostLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(qelVSThostLoadTest, LoadsNamesAndFreesFailures) {
  const LoadCase& c = GetParam();
  {
    qelVSThost host;
    EXPECT_EQ(host.loadPlugin(qelTestPlugin::path(c.plugin)), c.loads);
    EXPECT_EQ(host.isLoaded(), c.loads);
    EXPECT_EQ(host.name(), c.name);
    EXPECT_EQ(qelTestPlugin::isResident(c.plugin), c.loads) << "a failed load frees its library";
    if (c.loads) {
      EXPECT_NE(host.getUniqueID(), 0u);
    }
  }
  EXPECT_FALSE(qelTestPlugin::isResident(c.plugin)) << "the destructor unloads";
}

INSTANTIATE_TEST_SUITE_P(Variants, qelVSThostLoadTest,
                         ::testing::Values(LoadCase{"gain", true, "Qel Test Product"},
                                           LoadCase{"midi", true, "Test Effect"},
                                           LoadCase{"Fuzz", true, "Fuzz"},
                                           LoadCase{"only_main", true, "Qel Test Product"},
                                           LoadCase{"wrong_magic", true, "Qel Test Product"},
                                           LoadCase{"no_entry", false, ""},
                                           LoadCase{"null_entry", false, ""},
                                           LoadCase{"missing", false, ""}));

TEST(qelVSThostLoad, FileThatIsNoLibraryFails) {
  const std::string path = qelTestMakeTempDir("vst") + "/text.so";
  qelTestWriteFile(path, "not a library\n");
  qelVSThost host;
  EXPECT_FALSE(host.loadPlugin(path));
  EXPECT_FALSE(host.isLoaded());
}

TEST(qelVSThostLoad, EmptyPathUnloadsAndFails) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  EXPECT_FALSE(host.loadPlugin(""));
  EXPECT_FALSE(host.isLoaded());
  EXPECT_EQ(host.getUniqueID(), 0u);
  EXPECT_EQ(host.name(), "");
  EXPECT_FALSE(qelTestPlugin::isResident("gain"));
}

TEST(qelVSThostLoad, LoadOpensAsksNamesAndMidiThenUnloadCloses) {
  qelTestPlugin watch("midi");
  qelVSThost host;
  const int32_t from = watch.mark();
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  EXPECT_TRUE(host.acceptsMidi());
  // The entry asks the version before anything else (-100 records the entry call).
  EXPECT_EQ(watch.callsSince(from).at(0).value, 2400);
  EXPECT_EQ(watch.opcodesSince(from),
            (std::vector<int32_t>{-100, effOpen, effGetEffectName, effGetProductString, effCanDo}));
  ASSERT_NE(watch.effect(), nullptr);
  EXPECT_EQ(watch.effect()->resvd1, reinterpret_cast<intptr_t>(&host));

  const int32_t loaded = watch.mark();
  host.prepare(64);
  float left[64] = {};
  float* channels[] = {left};
  host.processReplacing(channels, 64, 1, 44100.0f);
  host.unloadPlugin();
  const std::vector<int32_t> ops = watch.opcodesSince(loaded);
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[ops.size() - 2], 1200);
  EXPECT_EQ(ops.back(), effClose);
  EXPECT_EQ(watch.effect()->resvd1, 0) << "a late callback finds no host object";
}

TEST(qelVSThostLoad, SecondLoadUnloadsTheFirst) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  EXPECT_FALSE(qelTestPlugin::isResident("gain"));
  EXPECT_EQ(host.name(), "Test Effect");
}

TEST(qelVSThostLoad, OverlongPluginTextsAreCutAndTerminated) {
  qelTestPlugin watch("bad_data");
  watch.setMode(QEL_TP_MODE_LONG_NAMES);
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("bad_data")));
  EXPECT_EQ(host.name(), std::string(300, 'x'));
  EXPECT_EQ(host.getProgramName(0), std::string(300, 'x'));
}

TEST(qelVSThostLoad, BaseNameDropsFolderAndExtension) {
  EXPECT_EQ(qelVSThost::baseName("/plug/ins/Fuzz.so"), "Fuzz");
  EXPECT_EQ(qelVSThost::baseName("/plug/ins/Fuzz.x.so"), "Fuzz.x");
  EXPECT_EQ(qelVSThost::baseName("Fuzz"), "Fuzz");
  EXPECT_EQ(qelVSThost::baseName("/a.b/Fuzz"), "Fuzz");
}

struct ProbeCase {
  const char* plugin;
  bool answer;
  uint32_t id;
  const char* name;
};

class qelVSThostProbeTest : public ::testing::TestWithParam<ProbeCase> {};

// Probes in this process and through the helper process give the same outcome.
TEST_P(qelVSThostProbeTest, ProbeOutcome) {
  const ProbeCase& c = GetParam();
  for (const bool guarded : {false, true}) {
    uint32_t id = 7;
    std::string name = "old";
    const std::string path = qelTestPlugin::path(c.plugin);
    EXPECT_EQ(guarded ? qelVSThost::queryFile(path, id, name) : qelVSThost::queryFileTry(path, id, name), c.answer);
    EXPECT_EQ(id, c.id) << "guarded " << guarded;
    EXPECT_EQ(name, c.name) << "guarded " << guarded;
    EXPECT_FALSE(qelTestPlugin::isResident(c.plugin)) << "the probe keeps nothing loaded";
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, qelVSThostProbeTest,
                         ::testing::Values(ProbeCase{"missing", false, 0xFFFFFFFEu, ""},
                                           ProbeCase{"no_entry", false, 0xFFFFFFFEu, ""},
                                           ProbeCase{"null_entry", false, 0u, ""},
                                           ProbeCase{"gain", true, 0x51744700u, "Qel Test Product"},
                                           ProbeCase{"midi", true, 0x51744701u, "Test Effect"},
                                           ProbeCase{"Fuzz", true, 0x51744708u, "Fuzz"},
                                           ProbeCase{"only_main", true, 0x51744706u, "Qel Test Product"}));

TEST(qelVSThostProbe, ProbeNeverResumesOrConfigures) {
  qelTestPlugin watch("gain");
  const int32_t from = watch.mark();
  uint32_t id = 0;
  std::string name;
  ASSERT_TRUE(qelVSThost::queryFileTry(qelTestPlugin::path("gain"), id, name));
  EXPECT_EQ(watch.opcodesSince(from), (std::vector<int32_t>{-100, effOpen, effGetEffectName, effGetProductString,
                                                            effClose}));
}

}  // namespace
