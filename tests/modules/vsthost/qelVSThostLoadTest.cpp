/*
 * Loads test plug-ins into a qelVSThost, or probes them, and compares the host's answers with the
 * calls the plug-in recorded. A watch's mark() is taken before an action and opcodesSince(mark)
 * afterwards lists what the plug-in was asked in between, so the place of the mark decides what a
 * check covers. A load leaves its library mapped even after a failure or an unload, while a probe
 * must leave nothing resident. Static state such as the busy indicator outlives a host and is
 * reset by the test that sets it.
 */
#include "modules/vsthost/qelVSThost.h"
#include "framework/qelMessage.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One row of the load table. Loading and mapping are separate outcomes: no_entry and null_entry
// give no plug-in, yet their libraries were opened and stay mapped. Only the missing file sets
// mapped to false.
struct LoadCase {
  const char* plugin;
  bool loads;
  const char* name;
  bool mapped = true;  // the library could be opened at all
};

class qelVSThostLoadTest : public ::testing::TestWithParam<LoadCase> {};

// A library once opened stays mapped whatever becomes of the load: its code may have left
// a callback behind (its own initialisation ran even where no plug-in came of it).
TEST_P(qelVSThostLoadTest, LoadsNamesAndKeepsEveryOpenedLibraryMapped) {
  const LoadCase& c = GetParam();
  {
    // The inner block ends the host's life before the last check, so residency is seen both with
    // the host alive and after its destructor.
    qelVSThost host;
    EXPECT_EQ(host.loadPlugin(qelTestPlugin::path(c.plugin)), c.loads);
    EXPECT_EQ(host.isLoaded(), c.loads);
    EXPECT_EQ(host.name(), c.name);
    EXPECT_EQ(qelTestPlugin::isResident(c.plugin), c.mapped);
    if (c.loads) {
      EXPECT_NE(host.getUniqueID(), 0u);
    }
  }
  EXPECT_EQ(qelTestPlugin::isResident(c.plugin), c.mapped) << "the destructor unloads; the library stays";
}

// Fuzz has no name of its own and gets its file's base name; a failed load leaves the name empty.
INSTANTIATE_TEST_SUITE_P(Variants, qelVSThostLoadTest,
                         ::testing::Values(LoadCase{"gain", true, "Qel Test Product"},
                                           LoadCase{"midi", true, "Test Effect"},
                                           LoadCase{"Fuzz", true, "Fuzz"},
                                           LoadCase{"only_main", true, "Qel Test Product"},
                                           LoadCase{"wrong_magic", true, "Qel Test Product"},
                                           LoadCase{"no_entry", false, ""},
                                           LoadCase{"null_entry", false, ""},
                                           LoadCase{"missing", false, "", false}));

TEST(qelVSThostLoad, FileThatIsNoLibraryFails) {
  const std::string path = qelTestMakeTempDir("vst") + "/text.so";
  // The file exists and ends in .so, so the failure comes from its content and not from a missing
  // file.
  qelTestWriteFile(path, "not a library\n");
  qelVSThost host;
  EXPECT_FALSE(host.loadPlugin(path));
  EXPECT_FALSE(host.isLoaded());
}

TEST(qelVSThostLoad, EmptyPathUnloadsAndFails) {
  qelVSThost host;
  // A plug-in is loaded first to show that the failing call still drops it: id and name go back to
  // 0 and empty.
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  EXPECT_FALSE(host.loadPlugin(""));
  EXPECT_FALSE(host.isLoaded());
  EXPECT_EQ(host.getUniqueID(), 0u);
  EXPECT_EQ(host.name(), "");
  EXPECT_TRUE(qelTestPlugin::isResident("gain")) << "unloaded; the library stays mapped";
}

TEST(qelVSThostLoad, LoadOpensAsksNamesAndMidiThenUnloadCloses) {
  qelTestPlugin watch("midi");
  qelVSThost host;
  const int32_t from = watch.mark();
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  EXPECT_TRUE(host.acceptsMidi());
  // The entry asks the version before anything else (-100 records the entry call).
  EXPECT_EQ(watch.callsSince(from).at(0).value, 2400);
  // The whole list is compared, so an added, dropped or reordered call during the load fails here.
  EXPECT_EQ(watch.opcodesSince(from),
            (std::vector<int32_t>{-100, effOpen, effGetEffectName, effGetProductString, effCanDo}));
  ASSERT_NE(watch.effect(), nullptr);
  // While loaded, the effect carries the host's address in resvd1; the unload below has to put it
  // back to 0.
  EXPECT_EQ(watch.effect()->resvd1, reinterpret_cast<intptr_t>(&host));

  // A second mark leaves the calls of the load out of the list checked below.
  const int32_t loaded = watch.mark();
  host.prepare(64);
  float left[64] = {};
  float* channels[] = {left};
  host.processReplacing(channels, 64, 1, 44100.0f);
  host.unloadPlugin();
  const std::vector<int32_t> ops = watch.opcodesSince(loaded);
  // Without this check an empty or one-entry list would make size() - 2 wrap around to a huge
  // index.
  ASSERT_GE(ops.size(), 2u);
  // Counted from the end, as the preparation and the block before it may record calls of their
  // own.
  EXPECT_EQ(ops[ops.size() - 2], 1200);
  EXPECT_EQ(ops.back(), effClose);
  EXPECT_EQ(watch.effect()->resvd1, 0) << "a late callback finds no host object";
}

TEST(qelVSThostLoad, SecondLoadUnloadsTheFirst) {
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("midi")));
  EXPECT_EQ(host.getUniqueID(), 0x51744701u);
  EXPECT_EQ(host.name(), "Test Effect");
}

// The same file loaded again after an unload: its library was never unmapped, and the
// load opens a fresh effect from it (its entry and effOpen once more), with the plug-in's
// own values and the host's processing state as a first load has them.
TEST(qelVSThostLoad, ALoadAfterAnUnloadOfTheSameFileOpensItAfresh) {
  const std::string path = qelTestPlugin::path("gain");
  float left[64], right[64];
  float* channels[] = {left, right};
  // The block is processed in place, so the output overwrites the ones. They are filled in again
  // for each call; otherwise a second block would start from the first one's result.
  auto playOnes = [&](qelVSThost& host) {
    std::fill(std::begin(left), std::end(left), 1.0f);
    std::fill(std::begin(right), std::end(right), 1.0f);
    host.processReplacing(channels, 64, 2, 44100.0f);
    return left[0];
  };
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(path));
  // All three differ from the plug-in's own 0.5, 0.25 and 0.75, so a value carried over to the
  // next load would show.
  const float turned[3] = {0.9f, 0.1f, 0.2f};
  ASSERT_TRUE(host.setParams(turned, 3));
  host.prepare(64);
  // An input of 1.0 times 2 times 0.9 gives 1.8.
  EXPECT_FLOAT_EQ(playOnes(host), 1.8f) << "twice the first parameter";
  EXPECT_EQ(host.samplePos(), 64.0);
  host.unloadPlugin();
  EXPECT_TRUE(qelTestPlugin::isResident("gain")) << "the library stays mapped";

  qelTestPlugin watch("gain");
  const int32_t from = watch.mark();
  ASSERT_TRUE(host.loadPlugin(path));
  EXPECT_EQ(watch.opcodesSince(from),
            (std::vector<int32_t>{-100, effOpen, effGetEffectName, effGetProductString, effCanDo}));
  EXPECT_EQ(watch.effect()->resvd1, reinterpret_cast<intptr_t>(&host));
  int32_t count = 0;
  const std::unique_ptr<float[]> values = host.getParams(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<float>(values.get(), values.get() + 3), (std::vector<float>{0.5f, 0.25f, 0.75f}))
      << "the new instance's own values";
  // The position stood at 64 before the unload; a new load starts counting from 0.
  EXPECT_EQ(host.samplePos(), 0.0);
  const int32_t played = watch.mark();
  host.prepare(64);
  // With the first parameter back at 0.5 the result is 1.0 * 2 * 0.5 = 1.0; had the old 0.9
  // survived, it would be 1.8 again.
  EXPECT_FLOAT_EQ(playOnes(host), 1.0f);
  const std::vector<int32_t> first = watch.opcodesSince(played);
  EXPECT_NE(std::find(first.begin(), first.end(), 1201), first.end()) << "resumed again by its first block";
  EXPECT_EQ(host.samplePos(), 64.0);
}

TEST(qelVSThostLoad, OverlongPluginTextsAreCutAndTerminated) {
  qelTestPlugin watch("bad_data");
  // The mode has to be set before the load, because the load itself already asks for the names.
  watch.setMode(QEL_TP_MODE_LONG_NAMES);
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("bad_data")));
  EXPECT_EQ(host.name(), std::string(300, 'x'));
  EXPECT_EQ(host.getProgramName(0), std::string(300, 'x'));
}

TEST(qelVSThostLoad, BaseNameDropsFolderAndExtension) {
  EXPECT_EQ(qelVSThost::baseName("/plug/ins/Fuzz.so"), "Fuzz");
  // Only the last extension goes, so a dot inside the name survives.
  EXPECT_EQ(qelVSThost::baseName("/plug/ins/Fuzz.x.so"), "Fuzz.x");
  EXPECT_EQ(qelVSThost::baseName("Fuzz"), "Fuzz");
  // The dot belongs to the folder. Cutting at the last dot of the whole path would lose the file
  // name.
  EXPECT_EQ(qelVSThost::baseName("/a.b/Fuzz"), "Fuzz");
}

// One row of the probe table. The id tells failures apart: 0xFFFFFFFE for a file that is no usable
// library, 0 where the entry gave no plug-in, and the plug-in's own id where it opened but was
// refused, as with many_ports. The reason stays empty on success.
struct ProbeCase {
  const char* plugin;
  bool answer;
  uint32_t id;
  const char* name;
  const char* reason = "";
};

// Shared by the probe's reason and the box of a refused load, so the two wordings cannot drift
// apart.
constexpr const char* kTooManyPorts = "2 inputs and 98 outputs; this host takes at most 64 of each";
constexpr const char* kNoEntry = "a library without a VST 2 entry (VSTPluginMain or main)";

class qelVSThostProbeTest : public ::testing::TestWithParam<ProbeCase> {};

// Probes in this process and through the helper process give the same outcome.
TEST_P(qelVSThostProbeTest, ProbeOutcome) {
  const ProbeCase& c = GetParam();
  for (const bool guarded : {false, true}) {
    // The three outputs start with stale values; a success must therefore also clear the reason,
    // not just leave it alone.
    uint32_t id = 7;
    std::string name = "old";
    std::string reason = "old";
    const std::string path = qelTestPlugin::path(c.plugin);
    // In queryFile the timeout comes before the reason, so the default has to be written out to
    // reach the last argument.
    EXPECT_EQ(guarded ? qelVSThost::queryFile(path, id, name, qelVSThost::kProbeTimeoutMs, &reason)
                      : qelVSThost::queryFileTry(path, id, name, &reason),
              c.answer);
    EXPECT_EQ(id, c.id) << "guarded " << guarded;
    EXPECT_EQ(name, c.name) << "guarded " << guarded;
    EXPECT_EQ(reason, c.reason) << "guarded " << guarded;
    EXPECT_FALSE(qelTestPlugin::isResident(c.plugin)) << "the probe keeps nothing loaded";
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, qelVSThostProbeTest,
                         ::testing::Values(ProbeCase{"missing", false, 0xFFFFFFFEu, "",
                                                     "not a loadable library: cannot open shared object file: No "
                                                     "such file or directory"},
                                           ProbeCase{"no_entry", false, 0xFFFFFFFEu, "", kNoEntry},
                                           ProbeCase{"ladspa", false, 0xFFFFFFFEu, "", "a LADSPA plug-in, not a VST 2 one"},
                                           ProbeCase{"lv2", false, 0xFFFFFFFEu, "", "an LV2 plug-in, not a VST 2 one"},
                                           ProbeCase{"null_entry", false, 0u, "", "its entry gave no plug-in"},
                                           ProbeCase{"gain", true, 0x51744700u, "Qel Test Product"},
                                           ProbeCase{"midi", true, 0x51744701u, "Test Effect"},
                                           ProbeCase{"Fuzz", true, 0x51744708u, "Fuzz"},
                                           ProbeCase{"only_main", true, 0x51744706u, "Qel Test Product"},
                                           ProbeCase{"many_ports", false, 0x5174470Bu, "Qel Test Product",
                                                     kTooManyPorts}));

// A plug-in with more ports than the host takes: opened, closed again at once, the library
// freed, and one box that names it and says why.
TEST(qelVSThostLoad, TooManyPortsClosesTheInstanceAndSaysWhy) {
  qelTestPlugin watch("many_ports");
  qelTestLogRecorder log;
  std::vector<std::pair<int32_t, std::string>> boxes;
  qelVSThost host;
  host.setMessageSink([&](int32_t style, const std::string& text) { boxes.emplace_back(style, text); });
  // A working plug-in is loaded first, so the checks after the refusal also show that the host
  // does not fall back to it.
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  const int32_t from = watch.mark();
  EXPECT_FALSE(host.loadPlugin(qelTestPlugin::path("many_ports")));
  EXPECT_FALSE(host.isLoaded());
  EXPECT_EQ(host.name(), "");
  EXPECT_EQ(host.getUniqueID(), 0u);
  const std::vector<int32_t> ops = watch.opcodesSince(from);
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back(), effClose) << "the instance is closed";
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effOpen), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effCanDo), 0) << "nothing more is asked of a refused plug-in";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, kQelBoxOkError);
  // The box still names the plug-in, although name() is already empty by now.
  EXPECT_EQ(boxes[0].second, std::string("The VST plug-in Qel Test Product cannot be used: it has ") + kTooManyPorts + ".");
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "not loaded"), 1);
  // The next load works as ever.
  EXPECT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  // The count is still 1: a successful load adds no box.
  EXPECT_EQ(boxes.size(), 1u);
}

// The load runs inside the busy indicator the GUI installs: taken once before the plug-in's
// entry runs, released after the effect is set up, and released before a refusal's box.
TEST(qelVSThostLoad, BusyIndicatorSpansTheLoadOnly) {
  struct Case {
    const char* plugin;
    bool loads;
  };
  // One load that succeeds, one refused with a box, and one whose file is absent, which takes and
  // releases the indicator but shows no box.
  for (const Case& c : {Case{"midi", true}, Case{"many_ports", false}, Case{"missing", false}}) {
    // The missing file has no plug-in to watch, so midi is watched in its place; its marks are not
    // compared in that case.
    qelTestPlugin watch(std::string(c.plugin) == "missing" ? "midi" : c.plugin);
    std::vector<std::string> events;
    int32_t takenAt = -1;
    int32_t releasedAt = -1;
    qelVSThost::setBusyIndicator([&]() -> std::shared_ptr<void> {
      events.push_back("busy");
      takenAt = watch.mark();
      // A shared_ptr built with a deleter runs it even for a null pointer, so the end of the last
      // copy is noted without owning a real object.
      return std::shared_ptr<void>(nullptr, [&](void*) {
        events.push_back("idle");
        releasedAt = watch.mark();
      });
    });
    qelVSThost host;
    host.setMessageSink([&](int32_t, const std::string&) { events.push_back("box"); });
    const int32_t before = watch.mark();
    EXPECT_EQ(host.loadPlugin(qelTestPlugin::path(c.plugin)), c.loads) << c.plugin;
    if (c.loads) {
      // Equal marks mean that the plug-in recorded no call between the two moments.
      EXPECT_EQ(takenAt, before) << "before the entry runs";
      EXPECT_EQ(releasedAt, watch.mark()) << "after the last call of the load";
    }
    // For many_ports the order matters: idle has to come before box, or the program would look
    // busy while it waits for the user.
    const std::vector<std::string> expected = std::string(c.plugin) == "many_ports"
                                                   ? std::vector<std::string>{"busy", "idle", "box"}
                                                   : std::vector<std::string>{"busy", "idle"};
    EXPECT_EQ(events, expected) << c.plugin;
    // Emptied so that the next check sees only what the empty path adds.
    events.clear();
    EXPECT_FALSE(host.loadPlugin("")) << "an empty path loads nothing and shows nothing";
    EXPECT_TRUE(events.empty());
    // The indicator is static and its lambda refers to variables of this loop pass. Left
    // installed, a later load would write to variables that are gone.
    qelVSThost::setBusyIndicator({});
  }
}

TEST(qelVSThostProbe, ProbeNeverResumesOrConfigures) {
  qelTestPlugin watch("gain");
  const int32_t from = watch.mark();
  uint32_t id = 0;
  std::string name;
  ASSERT_TRUE(qelVSThost::queryFileTry(qelTestPlugin::path("gain"), id, name));
  // The list is exact: a probe stops after the names and closes, without the effCanDo question a
  // load asks.
  EXPECT_EQ(watch.opcodesSince(from), (std::vector<int32_t>{-100, effOpen, effGetEffectName, effGetProductString,
                                                            effClose}));
}

}  // namespace
