// The Kesh phase inverter's inputs, bit for bit: the amplifier's positive half takes
// (m - r - r) x 0.157, the preamp's 0.157 x (m - 2r); the negative half r - m. m is the
// master-volume output, r the feedback through the presence divider and the resonance filter.

#include "dsp/filter/qelFlush.h"
#include "modules/kesh/amp_brennixKesh.h"
#include "modules/kesh/pre_brennixKesh.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays the DI one sample per block and checks both inverter inputs after every sample.
// Returns how many samples the other model's grouping would have got wrong.
template <typename T, int P, template <typename, int> class M>
int expectInverterOrder(const char* name, bool subtractedTwice) {
  SCOPED_TRACE(name);
  qelModelRig<T, P, M> r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(6000, 44100.0);
  qelAlignedBuffer<T> block[1];
  block[0].allocate(4);
  const auto& v3b = r.model->tube(kTubeV3B);
  const auto& positive = r.model->tube(kTubeLtpPositive);
  const auto& negative = r.model->tube(kTubeLtpNegative);
  int grouped = 0, failures = 0;
  for (size_t n = 0; n < di.size() && failures < 5; ++n) {
    block[0].pData[0] = static_cast<T>(di[n] * 4.0);
    r.model->process(block, 1, 1);
    const T m = -v3b.m_voicingPost.y1[0] * static_cast<T>(0.8f) * r.model->powerDrive();
    const T fb = r.model->resonanceFilter().y1[0];
    const T twice = qelFlush<T>((m - fb - fb) * static_cast<T>(0.157f));
    const T once = qelFlush<T>(static_cast<T>(0.157f) * (m - static_cast<T>(2) * fb));
    const T u = subtractedTwice ? twice : once;
    const T w = qelFlush<T>(fb - m);
    if (positive.m_voicingPre.x1[0] != u || negative.m_voicingPre.x1[0] != w) {
      ADD_FAILURE() << "sample " << n << ": positive " << positive.m_voicingPre.x1[0] << " expected " << u
                    << ", negative " << negative.m_voicingPre.x1[0] << " expected " << w;
      ++failures;
    }
    if (twice != once) ++grouped;
  }
  return grouped;
}

// The two groupings differ in the last bit on some samples of the DI in both engines, so
// the checks tell them apart.
TEST(KeshInverter, AmplifierSubtractsTheFeedbackTwiceInTurn) {
  EXPECT_GT((expectInverterOrder<float, 0, qelKeshAmplifier>("amp float", true)), 0);
  EXPECT_GT((expectInverterOrder<double, 1, qelKeshAmplifier>("amp double", true)), 0);
}

TEST(KeshInverter, PreampSubtractsTwiceTheFeedbackAtOnce) {
  EXPECT_GT((expectInverterOrder<float, 0, pre_brennixKesh>("pre float", false)), 0);
  EXPECT_GT((expectInverterOrder<double, 1, pre_brennixKesh>("pre double", false)), 0);
}

}  // namespace
