/*
 * Calls the PortAudio callback directly, without a device, and looks at the output buffers, the
 * return code and the pointers the engine was given. The fixture links the callback block to a
 * wrapper around DoublingEngine and injects the CPU load through a function pointer. Outputs start
 * at a marker value, so doubled input, silence and an untouched channel can be told apart. The
 * later tables check how stored channel, rate and device settings are decoded or replaced before
 * use.
 */
#include "app/audio/qelAudioCallbackBlock.h"
#include "app/audio/qelAudioSettings.h"
#include "app/audio/qelDenormalMode.h"
#include "app/audio/qelPaStreamCallback.h"
#include "qelRecordingEngine.h"
#include "qelSlotWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// Copies its inputs to its outputs times two, or throws when told.
class DoublingEngine : public qelRecordingEngine {
 public:
  int processed = 0;
  float* lastIn[3] = {};
  int failure = 0;  // 1 throws a runtime error, 2 an allocation failure
  // Counts the call and notes the pointers before any throw, so both can be checked after a
  // failure. Three input pointers are read, so the caller's array must have three entries; a null
  // one ends the copying loop.
  void processReplacing(float** in, float** out, int32_t frames) override {
    ++processed;
    for (int c = 0; c < 3; ++c) lastIn[c] = in[c];
    if (failure == 1) throw std::runtime_error("broken block");
    if (failure == 2) throw std::bad_alloc();
    for (int c = 0; c < 2 && in[c]; ++c)
      for (int32_t i = 0; i < frames; ++i) out[c][i] = 2.0f * in[c][i];
  }
};

// Global because the injected function receives just the stream and has no other way to a test's
// data. The value outlasts a test, so a test that runs the callback sets it first.
double g_load = 0.0;
double injectedLoad(PaStream*) { return g_load; }

constexpr int kFrames = 32;

struct CallbackFixture : ::testing::Test {
  DoublingEngine engine;
  qelSlotWrapper wrapper{&engine};
  qelAudioCallbackBlock block;
  std::array<std::array<float, kFrames>, 2> in{}, out{};
  const float* inPtrs[2] = {in[0].data(), in[1].data()};
  float* outPtrs[2] = {out[0].data(), out[1].data()};

  void SetUp() override {
    block.wrapper = &wrapper;
    block.processChannels = 2;
    block.streamInputChannels = 2;
    block.streamOutputChannels = 2;
    block.cpuLoadOf = &injectedLoad;
    // The inputs differ by channel and frame, so swapped channels would show: in[1][3] is 0.25 +
    // 0.03 + 1 = 1.28. No expected result equals the 7.0 marker.
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kFrames; ++i) in[c][i] = 0.25f + 0.01f * i + c, out[c][i] = 7.0f;
  }
  int run() { return qelPaStreamCallback(inPtrs, outPtrs, kFrames, nullptr, 0, &block); }
};

struct LoadRow {
  const char* name;
  double load;  // fraction
  bool engineRuns;
};

class CallbackLoad : public CallbackFixture, public ::testing::WithParamInterface<LoadRow> {};

// The limit itself still runs the engine: 0.95 is processed and 0.96 is not. Even then the stream
// goes on, with zeros for this block.
TEST_P(CallbackLoad, AboveNinetyFivePercentOutputsZeros) {
  g_load = GetParam().load;
  EXPECT_EQ(run(), paContinue);
  EXPECT_EQ(engine.processed, GetParam().engineRuns ? 1 : 0);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i)
      EXPECT_EQ(out[c][i], GetParam().engineRuns ? 2.0f * in[c][i] : 0.0f) << c << " " << i;
}

INSTANTIATE_TEST_SUITE_P(Loads, CallbackLoad,
                         ::testing::Values(LoadRow{"Idle", 0.0, true}, LoadRow{"NinetyFive", 0.95, true},
                                           LoadRow{"NinetySix", 0.96, false}, LoadRow{"Full", 1.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureRow {
  const char* name;
  int failure;
};

class CallbackFailure : public CallbackFixture, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(CallbackFailure, NeverLeavesTheCallbackAndSilencesTheBlock) {
  g_load = 0.1;
  engine.failure = GetParam().failure;
  // Preset to a value the check refuses, so the test passes just when the callback really
  // returned. An exception must not cross into PortAudio's C code.
  int result = -1;
  EXPECT_NO_THROW(result = run());
  EXPECT_EQ(result, paContinue);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(out[c][i], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Failures, CallbackFailure,
                         ::testing::Values(FailureRow{"Exception", 1}, FailureRow{"AllocationFailure", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallbackFixture, AnAbandonedStreamLeavesTheEngineAloneAndEndsItself) {
  g_load = 0.1;
  // The engine may no longer be called once this is set, yet the buffer still has to be filled, as
  // its old contents would otherwise be played.
  block.abandoned = true;
  EXPECT_EQ(run(), paAbort);
  EXPECT_EQ(engine.processed, 0);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(out[c][i], 0.0f);
}

TEST_F(CallbackFixture, OneChannelStreamHandsTheEngineANullSecondInput) {
  g_load = 0.1;
  block.processChannels = 1;
  block.streamInputChannels = 1;
  block.streamOutputChannels = 1;
  run();
  EXPECT_EQ(engine.lastIn[0], in[0].data());
  EXPECT_EQ(engine.lastIn[1], nullptr);
  // The pointer array still has two entries, but the stream is declared with one channel, so the
  // second buffer must keep its marker.
  EXPECT_EQ(out[1][0], 7.0f);
}

// With one processed channel in a two-channel stream the offset is 2 - 1 = 1: the engine's first
// input is stream channel 1, whose output becomes 2 * 1.28 = 2.56, while channel 0 is left as it
// was.
TEST_F(CallbackFixture, ProcessChannelsSitAtTheTopOfTheStreamChannels) {
  g_load = 0.1;
  block.processChannels = 1;
  run();
  EXPECT_EQ(engine.lastIn[0], in[1].data());
  EXPECT_EQ(out[1][3], 2.0f * in[1][3]);
  EXPECT_EQ(out[0][3], 7.0f);
}

TEST_F(CallbackFixture, TheAudioThreadFlushesDenormalsFromItsFirstBlock) {
  g_load = 0.1;
  bool flushing = false;
  // The floating-point mode belongs to a thread, so a new one starts without the callback's
  // setting, and it must be queried there, before the thread ends.
  std::thread audio([&] {
    run();
    flushing = qelIsFlushingDenormals();
  });
  audio.join();
  EXPECT_TRUE(flushing);
}

struct DecodeRow {
  const char* name;
  int32_t code;
  int32_t count;
  int32_t first, second;
};

class ChannelSelection : public ::testing::TestWithParam<DecodeRow> {};

// The rows fit groups of three codes per channel pair: first alone, second alone, both. Code 5 is
// the second of the second group, channel 3, and 6 is channels 2 and 3. Selectors beyond the
// returned count are not checked.
TEST_P(ChannelSelection, Decodes) {
  int32_t selectors[2] = {-9, -9};
  EXPECT_EQ(qelDecodeChannelSelection(GetParam().code, selectors), GetParam().count);
  if (GetParam().count >= 1) {
    EXPECT_EQ(selectors[0], GetParam().first);
  }
  if (GetParam().count == 2) {
    EXPECT_EQ(selectors[1], GetParam().second);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ChannelSelection,
                         ::testing::Values(DecodeRow{"WholeDevice", 0, 2, 0, 1}, DecodeRow{"Unset", 65535, 2, 0, 1},
                                           DecodeRow{"FirstAlone", 1, 1, 0, 0}, DecodeRow{"SecondAlone", 2, 1, 1, 0},
                                           DecodeRow{"FirstPair", 3, 2, 0, 1}, DecodeRow{"Channel3", 5, 1, 3, 0},
                                           DecodeRow{"SecondPair", 6, 2, 2, 3}, DecodeRow{"Negative", -1, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelSelection, NoArrayGivesNoChannels) { EXPECT_EQ(qelDecodeChannelSelection(3, nullptr), 0); }

struct RateRow {
  const char* name;
  int32_t stored, used;
};

class StoredSampleRate : public ::testing::TestWithParam<RateRow> {};

// A rate that is not offered becomes 44100 and is not moved to the nearest one: 22050 does not
// turn into 32000.
TEST_P(StoredSampleRate, OnlyOfferedRatesReachTheEngine) {
  EXPECT_EQ(qelAudioSettings::checkedSampleRate(GetParam().stored), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Rates, StoredSampleRate,
                         ::testing::Values(RateRow{"Low", 32000, 32000}, RateRow{"Default", 44100, 44100},
                                           RateRow{"High", 96000, 96000}, RateRow{"Between", 22050, 44100},
                                           RateRow{"Zero", 0, 44100}, RateRow{"Negative", -48000, 44100},
                                           RateRow{"Huge", 2000000000, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredDeviceSettings, AreCheckedAgainstTheirRanges) {
  EXPECT_EQ(qelAudioSettings::checkedChannels(1), 1);
  EXPECT_EQ(qelAudioSettings::checkedChannels(0), 2);
  EXPECT_EQ(qelAudioSettings::checkedChannels(7), 2);
  // The value holds two numbers, one in the low 16 bits and one above. Both are 3 here, below the
  // limit of 4, so 196611 passes unchanged, while a plain 4 reaches the limit and gives -1.
  EXPECT_EQ(qelAudioSettings::checkedDeviceValue(3 + 3 * 65536, 4), 3 + 3 * 65536);
  EXPECT_EQ(qelAudioSettings::checkedDeviceValue(4, 4), -1);
  EXPECT_EQ(qelAudioSettings::checkedDeviceValue(-5, 4), -1);
  EXPECT_EQ(qelAudioSettings::checkedBufferMultiplier(0), 4);
}

}  // namespace
