// The Tweak measurements of a Duskan run on a settled private copy: what the live module
// played before or plays meanwhile never reaches the curve, the same settings give the
// same curve every time, and the live module's own output is not changed by a measurement.

#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelSpectrum.h"
#include "modules/qelModuleRegistrations.h"
#include "framework/qelModuleRegistry.h"
#include "qelDuskanTestKit.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// What the frequency-response dialog's set does: bracket, impulse run, spectrum.
qelSpectrum measure(II_miscCoreAccess& module) {
  qelSkipBracket bracket(module);
  qelAlignedBuffer<float> mono = qelOfflineRun::impulse(module);
  return qelSpectrum::analyse(mono.pData);
}

std::vector<double> loudTone(float rate, double seconds) {
  std::vector<double> v(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(6.283185307179586 * 220.0 * static_cast<double>(i) / rate);
  return v;
}

void expectSameCurve(const qelSpectrum& a, const qelSpectrum& b, const char* what) {
  ASSERT_EQ(a.magnitude.size(), 4096u);
  ASSERT_EQ(b.magnitude.size(), 4096u);
  int differing = 0;
  for (size_t k = 0; k < 4096; ++k) differing += a.magnitude[k] != b.magnitude[k] || a.phase[k] != b.phase[k];
  EXPECT_EQ(differing, 0) << what;
}

// A Duskan at default settings in either engine: 44100 Hz in the 32-bit engine, four
// times that in the 64-bit one.
template <typename P>
class DuskanMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
  }
  void TearDown() override { qelModuleRegistry::clearInstalled(); }
  qelDuskanDataDir dir;
};

struct FloatEngine {
  using T = float;
  static constexpr int kP = 0;
  static constexpr float kRate = 44100.0f;
};
struct DoubleEngine {
  using T = double;
  static constexpr int kP = 1;
  static constexpr float kRate = 176400.0f;
};
using Engines = ::testing::Types<FloatEngine, DoubleEngine>;
TYPED_TEST_SUITE(DuskanMeasure, Engines);

template <typename E>
using Rig = qelDuskanRig<typename E::T, E::kP>;

TYPED_TEST(DuskanMeasure, LiveToneBeforeOrMeanwhileDoesNotReachTheCurve) {
  Rig<TypeParam> quiet(TypeParam::kRate);
  quiet.model->prepare();
  const qelSpectrum reference = measure(*quiet.model);

  Rig<TypeParam> played(TypeParam::kRate);
  played.model->prepare();
  played.play(loudTone(TypeParam::kRate, 0.5));
  expectSameCurve(reference, measure(*played.model), "after a loud tone");

  // An audio thread that goes on playing the tone through the live module while it is
  // measured (the engine's mute would stop a real one; this one ignores it).
  Rig<TypeParam> playing(TypeParam::kRate);
  playing.model->prepare();
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread live([&] {
    qelAlignedBuffer<typename TypeParam::T> block[1];
    block[0].allocate(128);
    int64_t n = 0;
    while (!stop.load()) {
      for (int i = 0; i < 128; ++i, ++n)
        block[0].pData[i] = static_cast<typename TypeParam::T>(std::sin(6.283185307179586 * 220.0 * n / TypeParam::kRate));
      playing.model->process(block, 128, 1);
      ++blocks;
    }
  });
  while (blocks.load() < 10) std::this_thread::yield();
  const qelSpectrum meanwhile = measure(*playing.model);
  stop = true;
  live.join();
  EXPECT_GT(blocks.load(), 10);
  expectSameCurve(reference, meanwhile, "while a loud tone plays");
}

TYPED_TEST(DuskanMeasure, TwoMeasurementsInARowGiveTheSameCurve) {
  Rig<TypeParam> r(TypeParam::kRate);
  r.model->prepare();
  const qelSpectrum first = measure(*r.model);
  expectSameCurve(first, measure(*r.model), "second measurement");
}

// No spike at 0 Hz: bin 0 reads no more than bin 1 and far below the peak, which lies
// above 500 Hz (bin k is k * fs / 8192 Hz).
TYPED_TEST(DuskanMeasure, NoSpikeAtZeroHertz) {
  Rig<TypeParam> r(TypeParam::kRate);
  r.model->prepare();
  r.play(loudTone(TypeParam::kRate, 0.25));
  const qelSpectrum s = measure(*r.model);
  EXPECT_LE(s.magnitude[0], s.magnitude[1]);
  EXPECT_LT(s.magnitude[0], s.peak - 20.0f);
  const int b500 = static_cast<int>(500.0f * 8192.0f / TypeParam::kRate);
  const auto top = std::max_element(s.magnitude.begin(), s.magnitude.end()) - s.magnitude.begin();
  EXPECT_GT(top, b500);
}

// Below 500 Hz the 64-bit model's curve is smooth: from the second bin above 0 Hz
// (about 43 Hz) on, neighbouring bins differ by less than 3 dB.
TEST(DuskanMeasureDouble, SmoothBelow500Hz) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  qelDuskanDataDir dir;
  Rig<DoubleEngine> r(DoubleEngine::kRate);
  r.model->prepare();
  r.play(loudTone(DoubleEngine::kRate, 0.25));
  const qelSpectrum s = measure(*r.model);
  const int b500 = static_cast<int>(500.0f * 8192.0f / DoubleEngine::kRate);  // 23
  for (int k = 3; k <= b500; ++k) EXPECT_LT(std::fabs(s.magnitude[k] - s.magnitude[k - 1]), 3.0f) << "bin " << k;
  qelModuleRegistry::clearInstalled();
}

// The live module plays on after every kind of measurement run exactly as a twin that
// was never measured.
TYPED_TEST(DuskanMeasure, LiveOutputIsUnchangedByMeasurements) {
  Rig<TypeParam> measured(TypeParam::kRate), twin(TypeParam::kRate);
  measured.model->prepare();
  twin.model->prepare();
  const std::vector<double> before = loudTone(TypeParam::kRate, 0.1);
  measured.play(before);
  twin.play(before);
  {
    II_miscCoreAccess& m = *measured.model;
    qelSkipBracket bracket(m);
    qelOfflineRun::impulse(m);
    std::vector<float> left(8192, 0.1f), right(8192, 0.1f);
    qelOfflineRun::stereo(m, left.data(), right.data(), 8192);
    std::vector<float> burst(588, 0.25f);
    qelOfflineRun::burst(m, nullptr, burst.data(), 588);
  }
  int32_t frames = 0;
  qelOfflineRun::renderImpulse(*measured.model, frames);
  EXPECT_GT(frames, 0);
  const std::vector<double> after = loudTone(TypeParam::kRate, 0.1);
  const auto a = measured.play(after);
  const auto b = twin.play(after);
  ASSERT_EQ(a.size(), b.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
