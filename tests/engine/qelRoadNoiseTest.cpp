// The anti-denormal noise: every engine draws the same sequence, so one input always
// renders to the same output, whichever engine and wherever it lies in memory.

#include "qelRoadTestKit.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

template <typename Prec>
class RoadNoise : public qelRoadFixture<Prec> {};
TYPED_TEST_SUITE(RoadNoise, qelPrecisions);

}  // namespace

TYPED_TEST(RoadNoise, TwoEnginesRenderOneInputToIdenticalOutput) {
  using Engine = typename TestFixture::Engine;
  auto other = std::make_unique<Engine>(&this->host);
  other->postCtor(-1, -1);
  other->setChannels(2);
  other->prepareProcessing();
  for (Engine* e : {this->engine.get(), other.get()}) {
    e->m_inputRamp = 1;
    e->m_outputRamp = 1;
  }
  // Silence shows the noise alone; a quiet sine the noise under a signal.
  constexpr int32_t kFrames = 256;
  bool noiseSeen = false;
  for (int k = 0; k < 12; ++k) {
    std::vector<float> inL(kFrames), inR(kFrames);
    for (int32_t i = 0; i < kFrames; ++i) {
      inL[i] = k < 6 ? 0.0f : 1e-3f * static_cast<float>(std::sin(0.01 * (k * kFrames + i)));
      inR[i] = -inL[i];
    }
    std::vector<float> out[2][2];
    Engine* engines[2] = {this->engine.get(), other.get()};
    for (int e = 0; e < 2; ++e) {
      std::vector<float> l = inL, r = inR;
      out[e][0].assign(kFrames, -7.0f);
      out[e][1].assign(kFrames, -7.0f);
      float* in[2] = {l.data(), r.data()};
      float* o[2] = {out[e][0].data(), out[e][1].data()};
      engines[e]->processReplacing(in, o, kFrames);
    }
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(std::memcmp(out[0][c].data(), out[1][c].data(), sizeof(float) * kFrames), 0) << "block " << k;
      if (k < 6)
        for (float v : out[0][c]) noiseSeen = noiseSeen || v != 0.0f;
    }
  }
  EXPECT_TRUE(noiseSeen);  // the comparison covers the noise, not just silence
  other.reset();
}
