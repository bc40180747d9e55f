#include "qelcTube3TestSupport.h"

#include <cmath>
#include <vector>

namespace {

std::vector<float> tone(int n, float amplitude) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[i] = amplitude * std::sin(0.05f * static_cast<float>(i));
  return v;
}

TEST(TubeOffline, PlateFollowerEqualsTheStagesOwnChannelZeroAtFullSupply) {
  auto offline = makeStage<float, 0>(0);
  auto live = makeStage<float, 0>(0);
  offline->processOffline(nullptr, 44100);
  for (int i = 0; i < 44100; ++i) live->process(0.0f, 1.0f, 0);
  std::vector<float> buffer = tone(2000, 0.8f);
  const std::vector<float> input = buffer;
  offline->processOffline(buffer.data(), 2000);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(buffer[i], live->process(input[i], 1.0f, 0)) << i;
}

TEST(TubeOffline, ConfigurationOnePassesThrough) {
  auto stage = makeStage<float, 0>(0, [](qelTubeStageParams& p) { p.iCircuit = 1; });
  std::vector<float> buffer = tone(500, 0.5f);
  const std::vector<float> input = buffer;
  stage->processOffline(nullptr, 44100);
  stage->processOffline(buffer.data(), 500);
  EXPECT_EQ(buffer, input);
}

TEST(TubeOffline, PushPullAndSingleEndedSettleAtRestAndAnswerATone) {
  for (int circuit : {2, 3}) {
    auto stage = makeStage<float, 0>(3, [circuit](qelTubeStageParams& p) { p.iCircuit = circuit; });
    stage->processOffline(nullptr, 44100);
    std::vector<float> rest(64, 0.0f);
    stage->processOffline(rest.data(), 64);
    EXPECT_NEAR(rest[63], 0.0f, 1e-3f) << circuit;
    std::vector<float> buffer = tone(4000, 0.5f);
    stage->processOffline(buffer.data(), 4000);
    float peak = 0.0f;
    for (float v : buffer) {
      ASSERT_TRUE(std::isfinite(v)) << circuit;
      peak = std::fmax(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 1e-3f) << circuit;
  }
}

TEST(TubeOffline, ASecondWarmUpKeepsTheDcReference) {
  auto stage = makeStage<float, 0>(0);
  stage->processOffline(nullptr, 100);
  const float latch = stage->m_fDcLatch;
  stage->processOffline(nullptr, 100);
  EXPECT_EQ(stage->m_fDcLatch, latch);
  EXPECT_TRUE(stage->m_bDcLatched);
}

}  // namespace
