/*
 * Drives a host with small test plug-ins and judges it by the log of calls each plug-in received,
 * as well as by the audio and values that come back. A test takes a mark in the log, calls the
 * host, and compares what was logged after the mark, so the order of calls is checked and not just
 * the result. The cases cover the set-up sent before audio, slicing of long blocks, spare ports,
 * queued MIDI, and the reading and writing of parameters, state chunks and programs. Some tests
 * switch the plug-in into a mode that gives odd or delayed answers.
 */
#include "modules/vsthost/qelVSTStateCodec.h"
#include "modules/vsthost/qelVSThost.h"
#include "support/alloc/qelAllocationCounter.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both are compared with logged opcodes: kOn closes each set-up just before the first block, and
// kOff opens a repeated set-up.
constexpr int32_t kOn = 1201;
constexpr int32_t kOff = 1200;

// A prepared host with its plug-in loaded. The members' order matters: watch is built before the
// host and destroyed after it, so it spans the whole life of the loaded plug-in. The mark is taken
// last, which keeps the calls made by loading out of callsSince(from).
struct Loaded {
  explicit Loaded(const char* plugin, int32_t maxFrames = 512) : watch(plugin) {
    host.prepare(maxFrames);
    loaded = host.loadPlugin(qelTestPlugin::path(plugin));
    from = watch.mark();
  }
  qelTestPlugin watch;
  qelVSThost host;
  bool loaded = false;
  int32_t from = 0;
};

// Processes in place: the two vectors are both input and output. The frame count is the size of
// left, so right must be at least as long. Both pointers are handed over even when channels is 1.
void run(qelVSThost& host, std::vector<float>& left, std::vector<float>& right, int32_t channels, float rate) {
  float* ch[] = {left.data(), right.data()};
  host.processReplacing(ch, static_cast<int32_t>(left.size()), channels, rate);
}

// The format is the rate, the frame count and the channel count of a call; a change in one of them
// makes the host set the plug-in up again before it processes.
TEST(qelVSThostProcess, ConfiguresOnFirstBlockAndOnEveryFormatChangeOnly) {
  Loaded p("gain");
  ASSERT_TRUE(p.loaded);
  std::vector<float> l(64, 0.25f), r(64, 0.5f);
  run(p.host, l, r, 2, 44100.0f);
  std::vector<qelTestPluginCall> calls = p.watch.callsSince(p.from);
  EXPECT_EQ(p.watch.opcodesSince(p.from), (std::vector<int32_t>{effSetSampleRate, effSetBlockSize, kOn, QEL_TP_PROCESS}));
  EXPECT_EQ(calls[0].opt, 44100.0f);
  // The block size sent is that of the actual call, 64, and not the 512 frames the host was
  // prepared for.
  EXPECT_EQ(calls[1].value, 64);
  EXPECT_EQ(l[0], 0.25f) << "gain parameter 0.5 is unity";
  EXPECT_EQ(r[63], 0.5f);

  int32_t mark = p.watch.mark();
  run(p.host, l, r, 2, 44100.0f);
  run(p.host, l, r, 2, 44100.0f);
  EXPECT_EQ(p.watch.opcodesSince(mark), (std::vector<int32_t>{QEL_TP_PROCESS, QEL_TP_PROCESS}));
  // Three blocks of 64 frames have run by now, and 3 * 64 = 192.
  EXPECT_EQ(p.host.samplePos(), 192.0);

  // Only the frame count changes here, from 64 to 32, yet the whole set-up is sent again, with
  // kOff ahead of it.
  mark = p.watch.mark();
  std::vector<float> l2(32), r2(32);
  run(p.host, l2, r2, 2, 44100.0f);
  EXPECT_EQ(p.watch.opcodesSince(mark),
            (std::vector<int32_t>{kOff, effSetSampleRate, effSetBlockSize, kOn, QEL_TP_PROCESS}));

  mark = p.watch.mark();
  run(p.host, l2, r2, 2, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(p.watch.opcodesSince(mark), (std::vector<int32_t>{QEL_TP_PROCESS})) << "a NaN rate counts as equal";
  mark = p.watch.mark();
  run(p.host, l2, r2, 1, 44100.0f);
  EXPECT_EQ(p.watch.opcodesSince(mark).front(), kOff) << "a channel change reconfigures";
}

TEST(qelVSThostProcess, LongBlocksAreSlicedAtThePreparedSize) {
  // Prepared for 100 frames, so a call with 250 reaches the plug-in as 100 + 100 + 50, while the
  // sample position still moves on by the full 250.
  Loaded p("gain", 100);
  std::vector<float> l(250, 1.0f), r(250, 1.0f);
  run(p.host, l, r, 2, 48000.0f);
  std::vector<int64_t> processed;
  for (const qelTestPluginCall& c : p.watch.callsSince(p.from))
    if (c.opcode == QEL_TP_PROCESS) processed.push_back(c.value);
  EXPECT_EQ(processed, (std::vector<int64_t>{100, 100, 50}));
  EXPECT_EQ(p.host.samplePos(), 250.0);
  EXPECT_EQ(l[249], 1.0f);
}

TEST(qelVSThostProcess, MonoChainFeedsChannelZeroTwiceToATwoInputPlugin) {
  Loaded p("gain");
  std::vector<float> l(16, 0.75f), r(16, 0.0f);
  run(p.host, l, r, 1, 44100.0f);
  const qelTestPluginCall c = p.watch.callsSince(p.from).back();
  ASSERT_EQ(c.opcode, QEL_TP_PROCESS);
  EXPECT_EQ(c.opt, 0.75f) << "input 1 holds channel 0";
  // Bits 0 and 1 are set for the two entries, and bit 2 must be clear: it stands for the null that
  // ends the list. Masking with 0x7 leaves the higher bits out of the comparison.
  EXPECT_EQ(c.detail[0] & 0x7, 0x3) << "two channel entries, then the final null";
  EXPECT_EQ(l[0], 0.75f);
  EXPECT_EQ(r[0], 0.0f) << "the chain's second buffer is not touched in mono";
}

// One plug-in run with a given chain width. A mask of 0x3 means two non-null entries, 0x3f means
// six, more than the chain has channels.
struct PortCase {
  const char* plugin;
  int32_t channels;
  int32_t nonNull;  // bit mask of the non-null channel entries the plug-in saw
};

class qelVSThostPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(qelVSThostPortTest, ExtraPortsGetZeroedScratchNeverNull) {
  const PortCase& c = GetParam();
  Loaded p(c.plugin);
  ASSERT_TRUE(p.loaded);
  std::vector<float> l(32, 0.5f), r(32, 0.5f);
  // Two blocks are needed: the first lets the plug-in write into the scratch buffers, and only the
  // second can show whether they were zeroed again before use.
  for (int block = 0; block < 2; ++block) run(p.host, l, r, c.channels, 44100.0f);
  const qelTestPluginCall last = p.watch.callsSince(p.from).back();
  EXPECT_EQ(last.detail[0], c.nonNull);
  // Of the rows below only the mono "midi" one gets here; for it the logged input sample comes
  // from scratch and not from the chain's 0.5.
  if (c.channels == 1 && c.nonNull == 0x3) {
    EXPECT_EQ(last.opt, 0.0f) << "scratch input is silent although the plug-in wrote to it last block";
  }
  EXPECT_EQ(l[0], 0.5f) << "the plug-in's scratch outputs stay out of the chain";
}

INSTANTIATE_TEST_SUITE_P(Ports, qelVSThostPortTest,
                         ::testing::Values(PortCase{"midi", 1, 0x3}, PortCase{"bad_data", 2, 0x3f},
                                           PortCase{"bad_data", 1, 0x3f}));

// With no plug-in the audio passes unchanged. With a plug-in but no prepare() the plug-in gets no
// call at all, not even the set-up.
TEST(qelVSThostProcess, NothingHappensWithoutPluginOrPreparation) {
  std::vector<float> l(8, 0.5f), r(8, 0.5f);
  qelVSThost empty;
  empty.prepare(8);
  run(empty, l, r, 2, 44100.0f);
  EXPECT_EQ(l[0], 0.5f);

  qelTestPlugin watch("gain");
  qelVSThost unprepared;
  ASSERT_TRUE(unprepared.loadPlugin(qelTestPlugin::path("gain")));
  const int32_t from = watch.mark();
  run(unprepared, l, r, 2, 44100.0f);
  EXPECT_TRUE(watch.callsSince(from).empty());
}

TEST(qelVSThostProcess, PreparedProcessDoesNotAllocate) {
  Loaded p("midi");
  std::vector<float> l(512, 0.1f), r(512, 0.1f);
  run(p.host, l, r, 2, 44100.0f);
  // These buffers are created before the counting scope starts, so that their own allocations are
  // not counted.
  std::vector<float> l2(300, 0.1f), r2(300, 0.1f), l3(2000, 0.1f), r3(2000, 0.1f);
  p.host.queueMidiEvent(0x90, 60, 100);
  qelAllocationScope scope;
  // The counted part takes the costly paths: a new format with a queued MIDI event to deliver,
  // then 2000 frames against 512 prepared, which makes slices of 512, 512, 512 and 464.
  run(p.host, l2, r2, 1, 48000.0f);
  run(p.host, l3, r3, 2, 44100.0f);
  EXPECT_EQ(scope.count(), 0);
}

TEST(qelVSThostMidi, ThreeMessagesTravelOneEventEachBeforeTheBlock) {
  Loaded p("midi");
  ASSERT_TRUE(p.host.acceptsMidi());
  p.host.queueMidiEvent(0x90, 60, 100);
  p.host.queueMidiEvent(0x80, 60, 0);
  p.host.queueMidiEvent(0xB0, 7, 127);
  std::vector<float> l(32), r(32);
  run(p.host, l, r, 2, 44100.0f);
  std::vector<qelTestPluginCall> events;
  std::vector<int32_t> ops = p.watch.opcodesSince(p.from);
  // Messages queued before the first block wait until the plug-in has been set up and switched on,
  // and go out in the order they were queued.
  EXPECT_EQ(ops, (std::vector<int32_t>{effSetSampleRate, effSetBlockSize, kOn, effProcessEvents, effProcessEvents,
                                       effProcessEvents, QEL_TP_PROCESS}));
  for (const qelTestPluginCall& c : p.watch.callsSince(p.from))
    if (c.opcode == effProcessEvents) events.push_back(c);
  ASSERT_EQ(events.size(), 3u);
  const int32_t expected[3][3] = {{0x90, 60, 100}, {0x80, 60, 0}, {0xB0, 7, 127}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].detail[0], 1);   // one event
    EXPECT_EQ(events[i].detail[1], 24);  // byteSize
    EXPECT_EQ(events[i].detail[2], 1);   // realtime flag
    EXPECT_EQ(events[i].detail[3], 0);   // at frame 0
    for (int b = 0; b < 3; ++b) EXPECT_EQ(events[i].detail[4 + b], expected[i][b]);
  }
  const int32_t mark = p.watch.mark();
  run(p.host, l, r, 2, 44100.0f);
  EXPECT_EQ(p.watch.opcodesSince(mark), (std::vector<int32_t>{QEL_TP_PROCESS})) << "the queue was emptied";
}

TEST(qelVSThostMidi, DroppedWithoutMidiPluginAndBeyondTheQueue) {
  Loaded gain("gain");
  EXPECT_FALSE(gain.host.acceptsMidi());
  gain.host.queueMidiEvent(0x90, 60, 100);
  std::vector<float> l(32), r(32);
  run(gain.host, l, r, 2, 44100.0f);
  for (const qelTestPluginCall& c : gain.watch.callsSince(gain.from)) EXPECT_NE(c.opcode, effProcessEvents);

  Loaded midi("midi");
  // Five messages more than the queue holds. They are all alike, so the test fixes how many get
  // through, not which ones.
  for (int32_t i = 0; i < qelVSThost::kMidiQueueCapacity + 5; ++i) midi.host.queueMidiEvent(0x90, 1, 1);
  run(midi.host, l, r, 2, 44100.0f);
  int32_t sent = 0;
  for (const qelTestPluginCall& c : midi.watch.callsSince(midi.from)) sent += c.opcode == effProcessEvents ? 1 : 0;
  EXPECT_EQ(sent, qelVSThost::kMidiQueueCapacity);
}

TEST(qelVSThostState, SetParamsMakesValuesSafeAndClampsTheCount) {
  Loaded p("gain");
  // Five values for three parameters: NaN arrives as 0.5, the denormal FLT_MIN / 4 as 0, and 0.3
  // unchanged. Both 0.9 values are dropped, and the call still succeeds.
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), FLT_MIN / 4.0f, 0.3f, 0.9f, 0.9f};
  EXPECT_TRUE(p.host.setParams(values, 5));
  std::vector<qelTestPluginCall> sets;
  for (const qelTestPluginCall& c : p.watch.callsSince(p.from))
    if (c.opcode == QEL_TP_SET_PARAMETER) sets.push_back(c);
  ASSERT_EQ(sets.size(), 3u) << "the plug-in has three parameters";
  EXPECT_EQ(sets[0].opt, 0.5f);
  EXPECT_EQ(sets[1].opt, 0.0f);
  EXPECT_EQ(sets[2].opt, 0.3f);
  EXPECT_FALSE(p.host.setParams(values, 0));

  int32_t count = -1;
  std::unique_ptr<float[]> read = p.host.getParams(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(read[0], 0.5f);
  EXPECT_EQ(read[2], 0.3f);
}

// The count is treated as 0: reading gives an empty but non-null array, unlike the null returned
// without a plug-in, and writing fails because no value is left to set.
TEST(qelVSThostState, NegativeParameterCountIsZero) {
  Loaded p("bad_data");
  int32_t count = -1;
  EXPECT_NE(p.host.getParams(count), nullptr);
  EXPECT_EQ(count, 0);
  const float one = 1.0f;
  EXPECT_FALSE(p.host.setParams(&one, 1));
}

TEST(qelVSThostState, ChunkRoundTripAndSizeZeroCallsNothing) {
  Loaded p("midi");
  int32_t size = -1;
  std::unique_ptr<uint8_t[]> chunk = p.host.getChunk(size);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk.get()), 5), "chunk");
  const std::string next = "another";
  EXPECT_TRUE(p.host.setChunk(next.data(), static_cast<int32_t>(next.size())));
  chunk = p.host.getChunk(size);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk.get()), static_cast<size_t>(size)), next);

  // Size 0 counts as success without reaching the plug-in, while a negative size is refused.
  const int32_t mark = p.watch.mark();
  EXPECT_TRUE(p.host.setChunk(next.data(), 0));
  EXPECT_TRUE(p.watch.callsSince(mark).empty());
  EXPECT_FALSE(p.host.setChunk(next.data(), -3));
}

// A null chunk and a negative size both become a non-null buffer of size 0, so a caller can tell
// them from the null of a host without a plug-in.
TEST(qelVSThostState, UnusableChunkAnswersAreEmpty) {
  for (int32_t mode : {QEL_TP_MODE_CHUNK_NULL, QEL_TP_MODE_CHUNK_NEGATIVE}) {
    qelTestPlugin watch("bad_data");
    watch.setMode(mode);
    qelVSThost host;
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("bad_data")));
    int32_t size = -1;
    EXPECT_NE(host.getChunk(size), nullptr);
    EXPECT_EQ(size, 0) << "mode " << mode;
  }
}

// The MIDI plug-in's sized state: as many bytes as the test set, none of which compress,
// the same bytes as its fixed noise state as far as that one goes.
TEST(qelVSThostState, SizedNoiseChunkHasTheSetSizeAndDoesNotCompress) {
  struct Case {
    int32_t set;
    int32_t size;
  };
  // Sizes out of range are clamped: -1 gives 0 bytes, and one byte above the maximum gives the
  // maximum.
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {QEL_TP_NOISE_CHUNK_BYTES, QEL_TP_NOISE_CHUNK_BYTES},
                        {1 << 20, 1 << 20}, {QEL_TP_MAX_SIZED_CHUNK_BYTES + 1, QEL_TP_MAX_SIZED_CHUNK_BYTES}};
  Loaded p("midi");
  ASSERT_TRUE(p.loaded);
  p.watch.setMode(QEL_TP_MODE_NOISE_CHUNK);
  int32_t noiseSize = 0;
  const std::unique_ptr<uint8_t[]> noise = p.host.getChunk(noiseSize);
  ASSERT_EQ(noiseSize, QEL_TP_NOISE_CHUNK_BYTES);
  p.watch.setMode(QEL_TP_MODE_SIZED_NOISE_CHUNK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    p.watch.setChunkSize(c.set);
    int32_t size = -1;
    const std::unique_ptr<uint8_t[]> chunk = p.host.getChunk(size);
    ASSERT_EQ(size, c.size);
    // Only the common beginning can be compared, since either state may be the shorter one.
    const size_t shared = static_cast<size_t>(std::min(size, noiseSize));
    EXPECT_EQ(std::memcmp(chunk.get(), noise.get(), shared), 0);
    // Compression is tried up to 1 MiB (1 << 20 bytes); a larger state is checked for its size and
    // its first bytes only.
    if (size > 0 && size <= (1 << 20)) {
      EXPECT_GE(qelVSTStateCodec::compress(chunk.get(), static_cast<size_t>(size)).size(), static_cast<size_t>(size));
    }
  }
  p.watch.setChunkSize(0);
  p.watch.setMode(QEL_TP_MODE_CHUNK_NULL);
}

// The MIDI plug-in's blocking state call holds its caller until the test lets it go, one
// call per release, while the plug-in keeps processing on another thread; a release with
// no call waiting lets no later call through.
TEST(qelVSThostState, BlockingChunkWaitsForEachRelease) {
  Loaded p("midi");
  ASSERT_TRUE(p.loaded);
  std::vector<float> l(64, 0.25f), r(64, 0.0f);
  run(p.host, l, r, 2, 48000.0f);  // configured before any state call
  p.watch.setMode(QEL_TP_MODE_BLOCKING_CHUNK);
  EXPECT_FALSE(p.watch.chunkCallWaiting());
  p.watch.releaseChunkCall();  // nobody waits: nothing is kept for later
  // The first round shows that the early release was not saved up, the second that one release
  // frees one call.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    std::atomic<bool> returned{false};
    int32_t size = -1;
    std::unique_ptr<uint8_t[]> chunk;
    std::thread caller([&] {
      chunk = p.host.getChunk(size);
      returned = true;
    });
    // Returns once the call is held inside the plug-in, so the three blocks below really run
    // during it.
    ASSERT_TRUE(p.watch.waitForChunkCall());
    const int32_t mark = p.watch.mark();
    for (int block = 0; block < 3; ++block) {
      // r still holds the last block's output; without clearing it the 0.25 check could pass on
      // old samples.
      std::fill(r.begin(), r.end(), 0.0f);
      run(p.host, l, r, 2, 48000.0f);
      EXPECT_EQ(r[63], 0.25f) << "processing goes on while the state call waits";
    }
    EXPECT_EQ(p.watch.opcodesSince(mark), (std::vector<int32_t>{QEL_TP_PROCESS, QEL_TP_PROCESS, QEL_TP_PROCESS}));
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(p.watch.chunkCallWaiting());
    p.watch.releaseChunkCall();
    // size and chunk are plain variables written by the other thread, so they may be read only
    // after the join.
    caller.join();
    EXPECT_FALSE(p.watch.chunkCallWaiting());
    ASSERT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(chunk.get()), 5), "chunk");
  }
  // Leaves the blocking mode, in which a state call returns only after a release.
  p.watch.setMode(QEL_TP_MODE_CHUNK_NULL);
}

TEST(qelVSThostState, ProgramsAndAnswersWithoutPlugin) {
  Loaded p("gain");
  EXPECT_EQ(p.host.getProgramName(1), "Second");
  EXPECT_EQ(p.host.getProgramName(5), "");
  EXPECT_TRUE(p.host.loadPreset(1));
  EXPECT_EQ(p.watch.callsSince(p.from).back().value, 1);

  // Without a plug-in the answers differ by call: getChunk returns null and leaves size at 9,
  // getParams returns null but sets count to 0, and setChunk reports success.
  qelVSThost none;
  int32_t size = 9;
  int32_t count = 9;
  EXPECT_FALSE(none.loadPreset(0));
  EXPECT_EQ(none.getProgramName(0), "");
  EXPECT_EQ(none.getChunk(size), nullptr);
  EXPECT_EQ(size, 9);
  EXPECT_TRUE(none.setChunk("x", 1));
  EXPECT_EQ(none.getParams(count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(none.setParams(nullptr, 1));
}

}  // namespace
