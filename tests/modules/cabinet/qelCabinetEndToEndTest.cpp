// The engine plays a guitar's DI signal through a chain of one "convolver" with the
// shipped default cabinet: what comes out has the cabinet's voice (presence, and the
// steep fall above 5 kHz that takes the fizz off a DI).

#include "engine/KeloNative_jyx.h"
#include "engine/qelEngineTestKit.h"
#include "framework/qelAppPaths.h"
#include "modules/qelModuleRegistrations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRate = 48000.0f;
constexpr double kNote = 110.0;  // open A string

// A DI signal: every harmonic of the note up to 16 kHz at 1/k (a bright, buzzy string).
std::vector<float> diSignal(int32_t frames) {
  std::vector<float> x(frames);
  for (int32_t i = 0; i < frames; ++i) {
    double v = 0;
    for (int32_t k = 1; k * kNote < 16000; ++k) v += std::sin(2 * kPi * k * kNote * i / kRate) / k;
    x[i] = static_cast<float>(0.03 * v);
  }
  return x;
}

// Level of the frequency f in x (a single-bin DFT).
double level(const std::vector<float>& x, size_t from, double f) {
  std::complex<double> sum = 0;
  for (size_t i = from; i < x.size(); ++i)
    sum += static_cast<double>(x[i]) * std::polar(1.0, -2 * kPi * f * static_cast<double>(i) / kRate);
  return std::abs(sum);
}

template <typename Prec>
class CabinetEndToEnd : public ::testing::Test {};
using Precisions = ::testing::Types<qelPrecision<float, 0>, qelPrecision<double, 1>>;
TYPED_TEST_SUITE(CabinetEndToEnd, Precisions);

}  // namespace

TYPED_TEST(CabinetEndToEnd, OutputSpectrumShowsTheCabinet) {
  qelSetInstallationDir(QEL_SOURCE_DIR);
  qelSetDataDir("data");
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  qelFakeHost host;
  auto engine = std::make_unique<KeloNative_jyx<typename TypeParam::type, TypeParam::precision>>(&host);
  engine->postCtor(-1, -1);
  engine->setExternalSampleRate(kRate);
  engine->setChannels(2);
  engine->prepareProcessing();
  engine->insertModuleLast(engine->findCoreIndex("convolver"));

  const int32_t frames = static_cast<int32_t>(kRate);  // one second
  const std::vector<float> in = diSignal(frames);
  std::vector<float> out(frames), right(frames);
  for (int32_t at = 0; at < frames; at += 128) {
    float* i[2] = {const_cast<float*>(in.data()) + at, const_cast<float*>(in.data()) + at};
    float* o[2] = {out.data() + at, right.data() + at};
    engine->processReplacing(i, o, 128);
  }
  engine.reset();
  qelModuleRegistry::clearInstalled();
  qelResetAppPaths();

  // Gain of the chain at each harmonic, in dB, from the second half (start ramps done).
  const size_t from = static_cast<size_t>(frames / 2);
  auto gain = [&](double f) { return 20 * std::log10(level(out, from, f) / level(in, from, f)); };
  auto band = [&](double lo, double hi) {
    double sum = 0;
    int n = 0;
    for (double f = kNote; f < hi; f += kNote)
      if (f >= lo) sum += gain(f), ++n;
    return sum / n;
  };
  const double low = band(100, 250), mid = band(400, 1200), presence = band(2000, 4000), top = band(7000, 12000);
  std::printf("cabinet gain: 100-250 Hz %.1f dB, 400-1200 Hz %.1f dB, 2-4 kHz %.1f dB, 7-12 kHz %.1f dB\n", low, mid,
              presence, top);
  EXPECT_GT(presence, mid);             // the presence peak
  EXPECT_GT(low, mid - 3.0);            // the cone's body is there
  EXPECT_LT(top, presence - 20.0);      // the steep fall above 5 kHz
  EXPECT_LT(gain(14960), presence - 30.0);
}
