// The Tarn line's +0.5 dB on the channel level after the second stage, bit for bit: the
// preamp multiplies the signal by (level x 1.059464), the product of the doubles rounded
// once to the sample type; the amplifier by the level and then by 1.059464 in the sample
// type.

#include "modules/tarn/pre_brennixTarn.h"
#include "qelTarnTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays the DI one sample per block on the lead channel and compares the input of the
// first lead filter after the factor (shape 11) with the factor applied to the second
// stage's output. Returns how many samples the other model's grouping would have got wrong.
template <typename T, int P, template <typename, int> class M>
int expectChannelFactor(const char* name, bool grouped) {
  SCOPED_TRACE(name);
  qelTarnRig<T, P, M> r;
  r.model->prepare();
  EXPECT_TRUE(r.model->leadSelected()) << "the default record plays the lead channel";
  const std::vector<double> di = qelPluckedStringDI(6000, 44100.0);
  qelAlignedBuffer<T> block[1];
  block[0].allocate(4);
  const auto& second = r.model->tube(kTarnV1BSmall);
  const T level = r.model->channelLevel();
  int differ = 0, failures = 0;
  for (size_t n = 0; n < di.size() && failures < 5; ++n) {
    block[0].pData[0] = static_cast<T>(di[n] * 4.0);
    r.model->process(block, 1, 1);
    // The base-rate stage hands over its voicing filter's output negated, the twice-rate one as it is.
    const T y = second.m_voicingPost.y1[0];
    const T v = grouped ? -y : y;
    const T product = v * static_cast<T>(level * 1.059464);
    const T inTurn = v * level * static_cast<T>(1.059464);
    const T expected = grouped ? product : inTurn;
    if (r.model->shape(11).x1[0] != expected) {
      ADD_FAILURE() << "sample " << n << ": " << r.model->shape(11).x1[0] << " expected " << expected;
      ++failures;
    }
    if (product != inTurn) ++differ;
  }
  return differ;
}

TEST(TarnChannelFactor, PreampMultipliesByTheProductOfLevelAndHalfDecibel) {
  EXPECT_GT((expectChannelFactor<float, 0, pre_brennixTarn>("pre float", true)), 0);
  EXPECT_GT((expectChannelFactor<double, 1, pre_brennixTarn>("pre double", true)), 0);
}

TEST(TarnChannelFactor, AmplifierMultipliesByLevelThenHalfDecibel) {
  EXPECT_GT((expectChannelFactor<float, 0, amp_brennixTarn>("amp float", false)), 0);
  EXPECT_GT((expectChannelFactor<double, 1, amp_brennixTarn>("amp double", false)), 0);
}

}  // namespace
