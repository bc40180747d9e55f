// The chain walk: channel adaptation between the engine and each module, inactive
// modules, start ramps, and the branch buses of the splitters and the merge.

#include "qelRoadTestKit.h"

namespace {

template <typename Prec>
class RoadChainWalk : public qelRoadFixture<Prec> {
 public:
  using Recorder = typename qelRoadFixture<Prec>::Recorder;
  // The last call of that kind.
  static const qelRoadCall& lastCall(const Recorder* m, const std::string& what) {
    for (auto it = m->calls.rbegin(); it != m->calls.rend(); ++it)
      if (it->what == what) return *it;
    static const qelRoadCall none{"none", -1, -1, 0, 0, 0, 0};
    return none;
  }
  // Settled blocks: the double engine's filters add no more than this.
  static constexpr double kTol = 1e-6;
};
TYPED_TEST_SUITE(RoadChainWalk, qelPrecisions);

struct AdaptCase {
  const char* name;
  int32_t engineChannels;
  std::vector<int32_t> wanted;   // getChannels of each module in order
  std::vector<int32_t> seen;     // channel count each module was called with
  std::vector<double> seen0;     // channel 0 each module saw at the end of the block
  float out0, out1;              // host outputs (-7: not written)
};

// Input left 0.2, right 0.6; the fold to mono is (L + R) x 0.5.
const AdaptCase kAdapt[] = {
    {"StereoEngineStereoModule", 2, {2}, {2}, {0.2}, 0.2f, 0.6f},
    {"StereoEngineMonoModuleFoldsAndEndsCopied", 2, {1}, {1}, {0.4}, 0.4f, 0.4f},
    {"MonoEngineForcesOneChannel", 1, {2}, {1}, {0.2}, 0.2f, -7.0f},
    {"MonoEngineMonoModule", 1, {1}, {1}, {0.2}, 0.2f, -7.0f},
    {"MonoThenStereoCopiesChannelZero", 2, {1, 2}, {1, 2}, {0.4, 0.4}, 0.4f, 0.4f},
    {"EmptyChainPassesTheInput", 2, {}, {}, {}, 0.2f, 0.6f},
};

TYPED_TEST(RoadChainWalk, ChannelAdaptationTable) {
  for (const AdaptCase& c : kAdapt) {
    SCOPED_TRACE(c.name);
    this->SetUp();
    std::vector<typename TestFixture::Recorder*> modules;
    for (int32_t w : c.wanted) modules.push_back(this->add(w));
    this->running();
    this->settle(0.2f, 0.6f, c.engineChannels);
    const auto o = this->block(256, 0.2f, 0.6f, c.engineChannels);
    for (size_t k = 0; k < modules.size(); ++k) {
      const qelRoadCall& call = this->lastCall(modules[k], "process");
      EXPECT_EQ(call.channels, c.seen[k]) << k;
      EXPECT_EQ(call.frames, 256 * TestFixture::kFactor) << k;
      EXPECT_NEAR(call.last0, c.seen0[k], this->kTol) << k;
      if (c.seen[k] == 2) {
        EXPECT_NEAR(call.last1, c.seen0[k] == 0.2 ? 0.6 : c.seen0[k], this->kTol) << k;
      }
    }
    EXPECT_NEAR(o[0].back(), c.out0, 1e-6f);
    EXPECT_NEAR(o[1].back(), c.out1, 1e-6f);
    this->TearDown();
  }
}

TYPED_TEST(RoadChainWalk, CallOrderPerModuleAndInactiveModulesSkipped) {
  auto* a = this->add(2);
  auto* off = this->add(2);
  off->setEnabled(false);
  auto* unprepared = this->add(2);
  unprepared->unprepare();
  this->running();
  this->block(64, 0.2f, 0.6f);
  std::vector<std::string> order;
  for (const qelRoadCall& call : a->calls) order.push_back(call.what);
  EXPECT_EQ(order, (std::vector<std::string>{"in", "process", "out"}));
  EXPECT_TRUE(off->calls.empty());
  EXPECT_TRUE(unprepared->calls.empty());
}

TYPED_TEST(RoadChainWalk, PreparedModuleRampsItsInputAndOutputIn) {
  // The core's own start ramps: 10 / internal rate per sample, so 100 ms to full.
  auto* m = new qelTestModule<typename TestFixture::T, TestFixture::P>(*this->engine);
  this->engine->insertModuleAt(m, 0);
  this->running();
  const int32_t frames = 441;  // 10 ms of the float engine, 2.5 ms of the double one
  const auto o = this->block(frames, 0.5f, 0.5f);
  const double rate = 44100.0 * TestFixture::kFactor;
  const double k = (frames - 1) * TestFixture::kFactor + 1;  // ramp steps at the last sample
  const double g = k * 10.0 / rate;
  EXPECT_NEAR(o[0].back(), 0.5 * g * g, TestFixture::kDouble ? 2e-4 : 1e-5);
}

TYPED_TEST(RoadChainWalk, BranchesRunOnCopiesAndMergeIntoTheMainBus) {
  using T = typename TestFixture::T;
  auto scaleBy = [](double f) {
    return [f](qelAlignedBuffer<T>* b, int32_t frames, int32_t channels) {
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t i = 0; i < frames; ++i) b[c].pData[i] = static_cast<T>(b[c].pData[i] * f);
    };
  };
  auto* splitA = this->add(2, QEL_CHAIN_ROLE_BRANCH_A);
  auto* onA = this->add(2);
  onA->effect = scaleBy(2.0);
  auto* splitB = this->add(2, QEL_CHAIN_ROLE_BRANCH_B);
  auto* onB = this->add(1);
  onB->effect = scaleBy(3.0);
  auto* merge = this->add(2, QEL_CHAIN_ROLE_MERGE);
  auto* after = this->add(2);
  this->running();
  this->settle(0.1f, 0.1f);
  const auto o = this->block(256, 0.1f, 0.1f);
  // Both branches start from the main bus: A doubles it, B (mono) triples it.
  EXPECT_NEAR(this->lastCall(splitB, "process").last0, 0.1, this->kTol);
  EXPECT_EQ(this->lastCall(onB, "process").channels, 1);
  EXPECT_NEAR(merge->mergedB, 0.3, this->kTol);
  EXPECT_EQ(this->lastCall(merge, "merge").channels, 2);
  EXPECT_TRUE(this->lastCall(merge, "process").what == "none");
  EXPECT_NEAR(this->lastCall(after, "process").last0, 0.5, this->kTol);
  EXPECT_NEAR(o[0].back(), 0.5f, 1e-5f);
  EXPECT_NEAR(o[1].back(), 0.5f, 1e-5f);
  EXPECT_EQ(this->lastCall(splitA, "process").channels, 2);
}

TYPED_TEST(RoadChainWalk, MergeInAMonoEngineFoldsStereoBranches) {
  this->add(2, QEL_CHAIN_ROLE_BRANCH_A);
  this->add(2, QEL_CHAIN_ROLE_BRANCH_B);
  auto* merge = this->add(2, QEL_CHAIN_ROLE_MERGE);
  this->running();
  this->settle(0.2f, 0.6f, 1);
  this->block(256, 0.2f, 0.6f, 1);
  EXPECT_EQ(this->lastCall(merge, "merge").channels, 1);
  EXPECT_NEAR(merge->mergedB, 0.2, this->kTol);
}

TYPED_TEST(RoadChainWalk, WalkEndingInABranchLeavesTheMainBusAsAtTheSplitter) {
  this->add(2, QEL_CHAIN_ROLE_BRANCH_A);
  auto* onA = this->add(2);
  onA->effect = [](auto* b, int32_t frames, int32_t channels) {
    for (int32_t c = 0; c < channels; ++c)
      for (int32_t i = 0; i < frames; ++i) b[c].pData[i] = 0;
  };
  this->running();
  this->settle(0.2f, 0.6f);
  const auto o = this->block(256, 0.2f, 0.6f);
  EXPECT_NEAR(o[0].back(), 0.2f, 1e-6f);
  EXPECT_NEAR(o[1].back(), 0.6f, 1e-6f);
}

}  // namespace
