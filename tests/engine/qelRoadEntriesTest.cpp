// The block entries: restart ramps after a mute bracket, one-block fades, the mute
// itself, the log records of a stream, odd host arguments and allocation.

#include "support/alloc/qelAllocationCounter.h"
#include "qelRoadTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace {

template <typename Prec>
class RoadEntries : public qelRoadFixture<Prec> {};
TYPED_TEST_SUITE(RoadEntries, qelPrecisions);

// One combination of the two doSkipProcessing flags and the timing it must give. Lengths are in
// processing samples; the test divides by kFactor to get host samples.
struct RestartCase {
  const char* name;
  bool fast;
  bool fromZero;
  int32_t silent;  // processing samples of silence after the close
  int32_t fade;    // processing samples of the output fade-in
};

// The fast flag shortens both silence and fade to 20 samples, and the from-zero flag drops the
// silence. For the float engine the first row means sound from about sample 10,000 and full level
// at about 20,000.
const RestartCase kRestarts[] = {
    {"Neither", false, false, 10000, 10000},
    {"Fast", true, false, 20, 20},
    {"FromZero", false, true, 0, 10000},
    {"Both", true, true, 0, 20},
};

TYPED_TEST(RoadEntries, RestartTable) {
  constexpr int32_t kFactor = TestFixture::kFactor;
  // The float ramp drifts a few steps over 10,000 additions; the double engine's
  // filters smear the edges over a few host samples.
  const int32_t tolerance = TestFixture::kDouble ? 6 : 3;
  for (const RestartCase& c : kRestarts) {
    SCOPED_TRACE(c.name);
    // Each row sets the fixture up again, because ramps and restart flags are engine state that
    // would carry over from the row before.
    this->SetUp();
    this->running();
    this->settle(0.5f, 0.5f);
    this->engine->doSkipProcessing(c.fast, c.fromZero);
    this->block(256, 0.5f, 0.5f);
    this->engine->dontSkipProcessing();
    this->engine->m_inputRamp = 1;  // the output ramp alone; the input ramp has its own test
    std::vector<float> out;
    // Collects output until 1024 host samples past the expected end of the fade. For the first row
    // with a factor of 1 that is 21,024, reached after 42 blocks of 512.
    while (static_cast<int32_t>(out.size()) < (c.silent + c.fade) / kFactor + 1024) {
      const auto o = this->block(512, 0.5f, 0.5f);
      out.insert(out.end(), o[0].begin(), o[0].end());
    }
    int32_t firstSound = -1, open = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(out.size()); ++i) {
      if (firstSound < 0 && std::fabs(out[i]) > 1e-6f) firstSound = i;
      // Fully open means 99.99 % of the 0.5 input, which leaves room for rounding in the last ramp
      // step.
      if (open < 0 && out[i] >= 0.49995f) open = i;
    }
    EXPECT_NEAR(firstSound, c.silent / kFactor, tolerance);
    EXPECT_NEAR(open, (c.silent + c.fade) / kFactor, tolerance);
    // Linear fade: half way up at its middle.
    const int32_t middle = (c.silent + c.fade / 2) / kFactor;
    // A 20-sample fade is too short beside the position tolerance for a reading at its middle, so
    // the level is checked on the long fades only.
    if (c.fade >= 10000) {
      EXPECT_NEAR(out[middle], 0.25f, 0.01f);
    }
    // The restart flags must have been cleared by the time the ramp is open, or the next plain
    // bracket would inherit the fast step.
    EXPECT_FALSE(this->engine->m_bFastRestart.load());
    EXPECT_FALSE(this->engine->m_bShortRestart.load());
    this->TearDown();
  }
}

TYPED_TEST(RoadEntries, InputFadesInOverAThousandSamples) {
  constexpr int32_t kFactor = TestFixture::kFactor;
  this->running();
  this->settle(0.5f, 0.5f);
  this->engine->doSkipProcessing(true, true);  // output open after 20 samples
  this->block(256, 0.5f, 0.5f);
  this->engine->dontSkipProcessing();
  const auto o = this->block(2048 / kFactor, 0.5f, 0.5f);
  // The input ramp rises by 0.001 per processing sample, so at sample 250 the gain is 0.25 and the
  // output 0.125. The output ramp opened long before and does not bend the reading.
  for (int32_t l : {250, 500, 750}) EXPECT_NEAR(o[0][l / kFactor], 0.5f * 0.001f * l, 0.01f) << l;
  EXPECT_NEAR(o[0][1500 / kFactor], 0.5f, 1e-5f);
}

// The running helper is left out on purpose here: the test needs the ramps as the constructor set
// them.
TYPED_TEST(RoadEntries, NewEngineStartsSilentThenFadesIn) {
  if (TestFixture::kDouble) GTEST_SKIP() << "counted in host frames for the float engine";
  std::vector<float> out;
  while (out.size() < 21000) {
    const auto o = this->block(1000, 0.5f, 0.5f);
    out.insert(out.end(), o[0].begin(), o[0].end());
  }
  // Stops ten samples before the nominal 10,000 because the accumulated float steps can reach zero
  // slightly early. Up to there the output must be exactly zero, not merely quiet.
  for (int32_t i = 0; i < 9990; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  // Sample 15,000 is the middle of the fade that runs from 10,000 to 20,000, so half of 0.5 is
  // expected.
  EXPECT_NEAR(out[15000], 0.25f, 0.002f);
  EXPECT_NEAR(out[20500], 0.5f, 1e-6f);
}

TYPED_TEST(RoadEntries, EmptyBracketWithFastRestartOnARunningEngine) {
  this->running();
  this->settle(0.5f, 0.5f);
  this->engine->doSkipProcessing(true, false);
  this->engine->dontSkipProcessing();
  // No block ran inside the bracket, so these values show that the bracket calls reset the ramps
  // themselves and do not depend on a muted block to do it.
  EXPECT_EQ(this->engine->m_inputRamp.load(), 0);
  // The output ramp climbs from -1 through 0 to 1: the part below 0 is the silence, the part above
  // it the fade. A from-zero restart starts at 0 and so has no silent part.
  EXPECT_EQ(this->engine->m_outputRamp.load(), -1);
  const auto o = this->block(2048 / TestFixture::kFactor, 0.5f, 0.5f);
  // 20 silent samples, then 20 of fade-in (a few host samples late through the filters).
  EXPECT_LT(*std::min_element(o[0].begin(), o[0].begin() + 16), 0.1f);
  EXPECT_NEAR(o[0].back(), 0.5f, 1e-6f);
}

TYPED_TEST(RoadEntries, NestedBracketsMuteUntilTheLastCloseAndLogTheCount) {
  qelTestLogRecorder log;
  this->running();
  this->settle(0.5f, 0.5f);
  // Brackets are counted. Two opens and one close leave the count at 1, and the engine stays muted
  // while the count is above zero.
  this->engine->doSkipProcessing(false, false);
  this->engine->doSkipProcessing(false, false);
  this->engine->dontSkipProcessing();
  EXPECT_EQ(this->engine->m_iSkipProcessing.load(), 1);
  this->block(256, 0.5f, 0.5f);
  this->block(256, 0.5f, 0.5f);
  // Only the third muted block is checked, so the double engine's filters have had two blocks to
  // run empty.
  const auto o = this->block(256, 0.5f, 0.5f);
  if (!TestFixture::kDouble) {
    for (float v : o[0]) ASSERT_EQ(v, 0.0f);
  } else {
    EXPECT_NEAR(o[0].back(), 0.0f, 1e-9f);
  }
  this->engine->dontSkipProcessing();
  // The logged number is the count after the change, hence 1, 2, 1, 0 over the four calls.
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "doSkipProcessing = 1"), 1);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "doSkipProcessing = 2"), 1);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "dontSkipProcessing = 1"), 1);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "dontSkipProcessing = 0"), 1);
}

TYPED_TEST(RoadEntries, UnbalancedCloseRunsAndTheNextOpenOnlyRestarts) {
  this->running();
  this->engine->dontSkipProcessing();
  // The count is not clamped at zero. The next open therefore brings it from -1 to 0, which does
  // not mute but still resets the ramps.
  EXPECT_EQ(this->engine->m_iSkipProcessing.load(), -1);
  this->engine->doSkipProcessing(false, true);
  EXPECT_EQ(this->engine->m_iSkipProcessing.load(), 0);
  EXPECT_EQ(this->engine->m_outputRamp.load(), 0);
  // Not muted: the short restart fades straight in.
  const auto o = this->block(4096 / TestFixture::kFactor, 0.5f, 0.5f);
  EXPECT_GT(o[0].back(), 0.0f);
}

TYPED_TEST(RoadEntries, PlainBracketDuringAFastRestartKeepsTheFastStep) {
  this->running();
  this->engine->doSkipProcessing(true, false);
  this->engine->dontSkipProcessing();
  this->block(4, 0.5f, 0.5f);  // the fast ramp has begun, not finished
  this->engine->doSkipProcessing(false, false);
  this->engine->dontSkipProcessing();
  // The plain bracket restarts the ramp but does not take back the fast step of a restart that is
  // still under way.
  EXPECT_TRUE(this->engine->m_bFastRestart.load());
  // 2048 processing samples cover the fast restart and the 1000-sample input ramp, but not the
  // 10,000 silent samples of a plain restart. Reaching 0.5 here shows that the fast step was used.
  const auto o = this->block(2048 / TestFixture::kFactor, 0.5f, 0.5f);
  EXPECT_NEAR(o[0].back(), 0.5f, 1e-6f);
}

TYPED_TEST(RoadEntries, MutedBlockStaysOffTheEngineLock) {
  this->running();
  this->engine->doSkipProcessing(false, false);
  std::promise<void> locked, release;
  // The lock is recursive, so holding it on the thread that runs the block would prove nothing; it
  // needs a second thread.
  std::thread holder([&] {
    std::lock_guard<std::recursive_mutex> hold(*this->engine->getLock());
    locked.set_value();
    release.get_future().wait();
  });
  // The block may start only once the holder owns the lock, otherwise it could slip through
  // before.
  locked.get_future().wait();
  // A block that took the lock would wait for the holder: it runs apart, and the holder lets
  // go only after the wait, so a fault fails here instead of hanging the run.
  auto muted = std::async(std::launch::async, [this] { this->block(256, 0.5f, 0.5f); });
  const bool done = muted.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  // Has to come after the release: a block that is waiting for the lock could not finish before
  // it, and this call would hang.
  muted.get();
  holder.join();
  EXPECT_TRUE(done) << "the muted block waited for the engine lock";
  this->engine->dontSkipProcessing();
}

struct FadeCase {
  const char* name;
  bool fadeIn;
};

TYPED_TEST(RoadEntries, OneBlockFadesScaleBeforeAndAfterTheChain) {
  for (const FadeCase& c : {FadeCase{"Out", false}, FadeCase{"In", true}}) {
    SCOPED_TRACE(c.name);
    this->SetUp();
    this->running();
    this->settle(0.5f, 0.5f);
    this->engine->requestBlockFade(c.fadeIn);
    const int32_t n = 256;
    const auto o = this->block(n, 0.5f, 0.5f);
    const int32_t m = n * TestFixture::kFactor;
    for (int32_t i : {n / 4, n / 2, 3 * n / 4}) {
      // The gain at processing sample k, applied twice.
      const int32_t k = i * TestFixture::kFactor;
      // The same gain acts before and after the chain, so it enters squared. A quarter into a
      // fade-out it is 0.75 and the output 0.5 x 0.5625 = 0.281; a quarter into a fade-in it is
      // 0.25 and the output 0.031.
      const double g = c.fadeIn ? static_cast<double>(k) / m : 1.0 - static_cast<double>(k) / m;
      EXPECT_NEAR(o[0][i], 0.5 * g * g, TestFixture::kDouble ? 0.01 : 1e-5) << i;
    }
    EXPECT_FALSE(this->engine->m_bFadeOutRequested.load());
    EXPECT_FALSE(this->engine->m_bFadeInRequested.load());
    // A request lasts for one block only. Even after a fade-out the next block is back at full
    // level, so staying silent takes a mute bracket as well.
    const auto next = this->block(n, 0.5f, 0.5f);
    EXPECT_NEAR(next[0][n / 2], 0.5f, TestFixture::kDouble ? 0.02f : 1e-6f);
    this->TearDown();
  }
}

TYPED_TEST(RoadEntries, FadeRequestWaitsThroughTheMute) {
  this->running();
  this->engine->requestBlockFade(false);
  this->engine->doSkipProcessing(false, false);
  this->block(256, 0.5f, 0.5f);
  this->block(256, 0.5f, 0.5f);
  // Muted blocks must leave the request pending, or the fade would be lost without being applied.
  EXPECT_TRUE(this->engine->m_bFadeOutRequested.load());
  this->engine->dontSkipProcessing();
  this->block(256, 0.5f, 0.5f);
  // The first block processed after the close uses up the request, even though the plain restart
  // still holds the output silent at that point.
  EXPECT_FALSE(this->engine->m_bFadeOutRequested.load());
}

TYPED_TEST(RoadEntries, ChunkSizeIsLoggedOnChangeOnly) {
  qelTestLogRecorder log;
  // Six blocks with four changes of size: the repeated 512 and the repeated 10,000 must add no
  // line.
  for (int32_t frames : {256, 512, 512, 256, 10000, 10000}) this->block(frames, 0.1f, 0.1f);
  std::vector<std::string> sizes;
  for (const std::string& m : log.messages()) {
    if (m.rfind("Chunk size is now ", 0) == 0) sizes.push_back(m);
  }
  const int32_t f = TestFixture::kFactor;
  auto line = [](int32_t m) { return "Chunk size is now " + std::to_string(m) + " samples"; };
  // 10,000 host frames go through in two slices but count as one block.
  const std::vector<std::string> expected = {line(256 * f), line(512 * f), line(256 * f), line(10000 * f)};
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(log.count(QEL_LOG_TEXTDUMP, "Chunk size is now"), 4);
}

TYPED_TEST(RoadEntries, CriticalThreadIsLoggedOncePerStream) {
  qelTestLogRecorder log;
  this->engine->OnStartStream();
  for (int k = 0; k < 3; ++k) this->block(64, 0.1f, 0.1f);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "Our critical thread id is"), 1);
  // The constant marks a thread id not yet recorded. Starting a stream sets it, and the first
  // block after that replaces it and writes the log line.
  EXPECT_NE(this->engine->m_iCriticalThreadId.load(), 0xCDCDCDCDu);
  this->engine->OnStartStream();
  EXPECT_EQ(this->engine->m_iCriticalThreadId.load(), 0xCDCDCDCDu);
  const std::string scope = TestFixture::kDouble ? "qelcGenericNative<double, 1>::OnStartStream\""
                                                 : "qelcGenericNative<float, 0>::OnStartStream\"";
  // The recorder keeps messages in their HTML-escaped form, so the quotes and angle brackets of
  // the scope name must be escaped before the search.
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, qelHtmlEscape("Entering scope \"" + scope)), 2);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, qelHtmlEscape("Leaving scope \"" + scope)), 2);
  // The first block of the second stream runs on another thread and is logged. The block after it
  // is back on this thread and adds no line, so the total stays at one per stream.
  std::thread([&] { this->block(64, 0.1f, 0.1f); }).join();
  this->block(64, 0.1f, 0.1f);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "Our critical thread id is"), 2);
}

TYPED_TEST(RoadEntries, InterleavedKeepsTwoChannelsAndSilencesTheRest) {
  this->running();
  const int32_t frames = 256;
  for (int32_t channels : {1, 2, 4}) {
    SCOPED_TRACE(channels);
    std::vector<float> io;
    for (int k = 0; k < 10; ++k) {
      // Processing works in place, so the input has to be written again before every pass;
      // otherwise the next pass would start from the previous output.
      io.assign(static_cast<size_t>(frames) * channels, 0.0f);
      for (int32_t i = 0; i < frames; ++i)
        for (int32_t c = 0; c < channels; ++c) io[i * channels + c] = 0.1f * static_cast<float>(c + 1);
      this->engine->processInterleaved(io.data(), frames, channels);
    }
    EXPECT_EQ(this->engine->m_iChannels, std::min(channels, 2));
    const int32_t i = frames - 1;
    EXPECT_NEAR(io[i * channels], 0.1f, 1e-6f);
    if (channels >= 2) {
      EXPECT_NEAR(io[i * channels + 1], 0.2f, 1e-6f);
    }
    // With four channels the last two went in as 0.3 and 0.4. They must come back as exact zeros
    // and not as unprocessed input.
    for (int32_t c = 2; c < channels; ++c) EXPECT_EQ(io[i * channels + c], 0.0f);
  }
  this->engine->processInterleaved(nullptr, frames, 2);
}

struct PointerCase {
  const char* name;
  bool inArray, in0, in1, outArray, out0, out1;
  int32_t channels;    // the engine's channel count afterwards
  float expect0;       // output 0 afterwards (-7: untouched)
  float expect1;
};

// A missing first input is replaced by silence and the engine stays stereo, while a missing second
// input makes it mono and leaves output 1 unwritten. With no input at all the channel count is 0
// and neither output is touched.
const PointerCase kPointers[] = {
    {"Stereo", true, true, true, true, true, true, 2, 0.3f, 0.3f},
    {"Mono", true, true, false, true, true, true, 1, 0.3f, -7.0f},
    {"SecondOnlyFirstIsSilent", true, false, true, true, true, true, 2, 0.0f, 0.3f},
    {"NoInputs", true, false, false, true, true, true, 0, -7.0f, -7.0f},
    {"NullInputArray", false, false, false, true, true, true, 0, -7.0f, -7.0f},
    {"MissingSecondOutput", true, true, true, true, true, false, 2, 0.3f, -7.0f},
    {"NullOutputArray", true, true, true, false, false, false, 2, -7.0f, -7.0f},
};

TYPED_TEST(RoadEntries, HostPointersAreNeverDereferencedWhenNull) {
  for (const PointerCase& c : kPointers) {
    SCOPED_TRACE(c.name);
    this->running();
    const int32_t frames = 128;
    std::vector<float> a(frames, 0.3f), b(frames, 0.3f), o0(frames), o1(frames);
    float* in[2] = {c.in0 ? a.data() : nullptr, c.in1 ? b.data() : nullptr};
    float* out[2] = {c.out0 ? o0.data() : nullptr, c.out1 ? o1.data() : nullptr};
    for (int k = 0; k < 10; ++k) {
      // Refilled before each pass, so a -7 at the end proves that the last block wrote nothing
      // there.
      std::fill(o0.begin(), o0.end(), -7.0f);
      std::fill(o1.begin(), o1.end(), -7.0f);
      this->engine->processReplacing(c.inArray ? in : nullptr, c.outArray ? out : nullptr, frames);
    }
    EXPECT_EQ(this->engine->m_iChannels, c.channels);
    EXPECT_NEAR(o0[frames - 1], c.expect0, 1e-6f);
    EXPECT_NEAR(o1[frames - 1], c.expect1, 1e-6f);
  }
}

TYPED_TEST(RoadEntries, PreparedBlocksAllocateNothing) {
  this->engine->insertModuleLast(kTestGainCore);
  this->running();
  this->engine->setOutputLimiter(true);
  // The buffers reach their size during these blocks, before counting begins; the first block of
  // an unprepared engine does allocate.
  this->settle(0.5f, 0.5f);
  std::vector<float> l(9000, 0.9f), r(9000, -0.9f), o0(9000), o1(9000);
  std::vector<float> io(2 * 9000, 0.3f);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {o0.data(), o1.data()};
  qelAllocationScope scope;
  // The sizes grow and finish with an empty block, so neither a longer block, one as large as 9000
  // frames, nor zero frames may lead to an allocation.
  for (int32_t frames : {64, 256, 1024, 8192, 9000, 0}) {
    this->engine->processReplacing(in, out, frames);
    this->engine->processInterleaved(io.data(), frames, 2);
  }
  this->engine->doSkipProcessing(false, false);
  this->engine->processReplacing(in, out, 256);
  this->engine->dontSkipProcessing();
  EXPECT_EQ(scope.count(), 0);
}

TYPED_TEST(RoadEntries, AllocationFailureInTheCallbackGivesSilence) {
  using Engine = typename TestFixture::Engine;
  Engine fresh(&this->host);  // never prepared: the first block sizes the road
  fresh.m_inputRamp = 1;      // running, so a processed block would not be silent
  fresh.m_outputRamp = 1;
  const int32_t frames = 64;
  std::vector<float> a(frames, 0.3f), o(frames, -7.0f);
  float* in[2] = {a.data(), a.data()};
  float* out[2] = {o.data(), o.data()};
  {
    // With an allowance of 0 the first allocation in this scope fails. The exception must not
    // leave the callback, and the output must be zeros instead of the -7 it was filled with.
    qelAllocationScope scope(0);
    EXPECT_NO_THROW(fresh.processReplacing(in, out, frames));
  }
  for (float v : o) EXPECT_EQ(v, 0.0f);
  // The same engine is used again: the failed block must leave it in a state from which the next
  // one can size its buffers and play.
  EXPECT_NO_THROW(fresh.processReplacing(in, out, frames));
  EXPECT_GT(o[frames - 1], 0.01f);
  // The buffers are sized for a full slice at once, not for the 64 frames asked for, so longer
  // blocks later need no further memory.
  EXPECT_GE(fresh.m_work[0].iLength, Engine::kRoadHostFrames * TestFixture::kFactor);
}

}  // namespace
