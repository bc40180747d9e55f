#include "modules/stages/qelcBuiltInReverb.h"

#include "framework/qelAppPaths.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A short decaying impulse as a mono float WAV.
void writeImpulse(const std::string& path) {
  std::vector<float> ir(600);
  for (size_t n = 0; n < ir.size(); ++n) ir[n] = static_cast<float>(std::exp(-0.01 * n) * (n % 7 == 0 ? 1.0 : -0.3));
  qelmmFileHandling f(wxString::FromUTF8(path), qelContainerKind::kRiff, true);
  ASSERT_TRUE(f.isOpen());
  ASSERT_TRUE(f.writeFloatWave(ir.data(), static_cast<int32_t>(ir.size()), 1, 44100));
  ASSERT_TRUE(f.close());
}

qelcFFTConvolverSettings named(const char* name) {
  qelcFFTConvolverSettings s{};
  std::strncpy(s.szFileName, name, sizeof s.szFileName - 1);
  s.iRelativePath = 2006;
  s.iHalfRate = 2006;
  return s;
}

// The test's own data directory holds "reverbs/Amps/Duskan.ewav".
class BuiltInReverb : public ::testing::Test {
 protected:
  void SetUp() override {
    base = qelTestMakeTempDir("reverbdata");
    std::filesystem::create_directories(base + "/data/reverbs/Amps");
    writeImpulse(base + "/data/reverbs/Amps/Duskan.ewav");
    qelSetInstallationDir(base);
    qelSetDataDir("data");
  }
  void TearDown() override { qelResetAppPaths(); }
  std::string base;
  qelTestEngine engine;
};

}  // namespace

TEST_F(BuiltInReverb, KeepsItsConvolverAndLoadsOnlyWhatChanged) {
  qelcBuiltInReverb<float, 0> r;
  EXPECT_EQ(r.processSample(0.5f, 0), 0.0f) << "no convolver before the first prepare";
  const qelcFFTConvolverSettings s = named("Amps/Duskan.ewav");
  r.prepare(44100.0f, s, engine);
  II_fftconv<float, 0>* first = r.convolver();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->log2Size(), 9);
  EXPECT_EQ(r.loads(), 1);
  r.prepare(44100.0f, s, engine);
  EXPECT_EQ(r.loads(), 1) << "same name and rate: no reload";
  r.prepare(48000.0f, s, engine);
  EXPECT_EQ(r.loads(), 2);
  EXPECT_EQ(r.convolver(), first);
  EXPECT_TRUE(engine.shown.empty());
}

TEST_F(BuiltInReverb, AmountTaper) {
  qelcBuiltInReverb<double, 1> r;
  r.setAmount(5.0f);  // no convolver yet: nothing to do
  r.prepare(44100.0f, named("Amps/Duskan.ewav"), engine);
  r.setAmount(5.0f);
  EXPECT_TRUE(r.convolver()->isEnabled());
  r.setAmount(0.2f / 10.0f);
  EXPECT_FALSE(r.convolver()->isEnabled()) << "0.02 is not above 0.02";
  r.setAmount(0.021f);
  EXPECT_TRUE(r.convolver()->isEnabled());
  // Enabled, a click comes back through the reverb; disabled, nothing does.
  double energy = 0;
  for (int n = 0; n < 44100; ++n) energy += std::fabs(r.processSample(n == 0 ? 1.0 : 0.0, 0));
  EXPECT_GT(energy, 0.0);
  r.setAmount(0.0f);
  for (int n = 0; n < 4410; ++n) EXPECT_EQ(r.processSample(0.5, 0), 0.0);
}

// Unsafe and missing names keep the reverb silent and are posted once, to be shown
// after the lock.
TEST_F(BuiltInReverb, RefusedAndMissingNamesArePostedOnce) {
  const std::string outside = qelTestMakeTempDir("outside");
  writeImpulse(outside + "/secret.wav");
  mkfifo((base + "/data/reverbs/fifo.wav").c_str(), 0600);
  const std::string escape = "../../" + std::filesystem::path(outside).filename().string() + "/secret.wav";
  for (const std::string& name : {escape, std::string("Amps/../../x.wav"), std::string("missing.ewav"),
                                  std::string("fifo.wav"), std::string("Amps"), std::string()}) {
    qelcBuiltInReverb<float, 0> r;
    engine.shown.clear();
    engine.lockEngine();
    {
      qelEngineMessageHold hold(engine);
      r.prepare(44100.0f, named(name.c_str()), engine);
      r.prepare(44100.0f, named(name.c_str()), engine);
    }
    engine.unlockEngine();
    EXPECT_EQ(r.loads(), 0) << name;
    r.setAmount(10.0f);
    for (int n = 0; n < 2000; ++n) ASSERT_EQ(r.processSample(n == 0 ? 1.0f : 0.0f, 0), 0.0f) << name;
    ASSERT_FALSE(engine.shown.empty()) << name;
    EXPECT_EQ(engine.shown.back().text.rfind("Could not load file", 0), 0u) << name;
    EXPECT_LE(engine.shown.size(), 2u) << "posted once: " << name;
  }
  // A name that fills its field without a terminator.
  qelcFFTConvolverSettings s = named("x");
  std::memset(s.szFileName, 'a', sizeof s.szFileName);
  qelcBuiltInReverb<float, 0> r;
  engine.shown.clear();
  r.prepare(44100.0f, s, engine);
  EXPECT_EQ(r.loads(), 0);
  EXPECT_EQ(engine.shown.size(), 1u);
}

// A model runs the reverb for one channel or two; each channel of a two-channel run
// hears what it hears alone (the convolver is loaded for two and must not start over
// when a model feeds it one), at the full rate and at half rate.
template <typename T, int P>
void expectChannelsApart(qelTestEngine& engine, bool halfRate) {
  qelcFFTConvolverSettings s = named("Amps/Duskan.ewav");
  s.iHalfRate = halfRate ? 2006 : 0;
  auto input = [](int c, int n) {
    return static_cast<T>(std::sin(0.05 * n * (c + 1)) * std::exp(-0.0005 * n) + (n % 97 == 0 ? 0.5 : 0.0));
  };
  const int frames = 4000;
  qelcBuiltInReverb<T, P> both;
  both.prepare(44100.0f, s, engine);
  both.setAmount(8.0f);
  std::vector<T> out[2];
  for (int n = 0; n < frames; ++n)
    for (int c = 0; c < 2; ++c) out[c].push_back(both.processSample(input(c, n), c));
  for (int c = 0; c < 2; ++c) {
    qelcBuiltInReverb<T, P> alone;
    alone.prepare(44100.0f, s, engine);
    alone.setAmount(8.0f);
    double energy = 0;
    for (int n = 0; n < frames; ++n) {
      const T y = alone.processSample(input(c, n), c);
      ASSERT_EQ(y, out[c][static_cast<size_t>(n)]) << "channel " << c << " frame " << n << " half " << halfRate;
      energy += std::fabs(static_cast<double>(y));
    }
    EXPECT_GT(energy, 1.0) << "the reverb plays";
  }
}

TEST_F(BuiltInReverb, EachChannelHearsWhatItHearsAlone) {
  for (bool half : {false, true}) {
    expectChannelsApart<float, 0>(engine, half);
    expectChannelsApart<double, 1>(engine, half);
  }
}

// Switched off, the reverb forgets what it heard: switched on again it plays no tail of
// the sound before, neither from the convolution nor from the half-rate filters around it.
template <typename T, int P>
void expectTailCleared(qelTestEngine& engine, bool halfRate) {
  for (bool off : {false, true}) {
    qelcFFTConvolverSettings s = named("Amps/Duskan.ewav");
    s.iHalfRate = halfRate ? 2006 : 0;
    qelcBuiltInReverb<T, P> r;
    r.prepare(44100.0f, s, engine);
    r.setAmount(5.0f);
    for (int n = 0; n < 1500; ++n) r.processSample(static_cast<T>(std::sin(0.1 * n)), 0);
    if (off) {
      r.setAmount(0.02f);
      r.setAmount(5.0f);
    }
    double peak = 0;
    for (int n = 0; n < 4410; ++n) peak = std::fmax(peak, std::fabs(static_cast<double>(r.processSample(T(0), 0))));
    if (off) {
      EXPECT_EQ(peak, 0.0) << "half rate " << halfRate;
    } else {
      EXPECT_GT(peak, 1e-3) << "the sound before has a tail to clear; half rate " << halfRate;
    }
  }
}

TEST_F(BuiltInReverb, SwitchingOffClearsTheTail) {
  for (bool half : {false, true}) {
    expectTailCleared<float, 0>(engine, half);
    expectTailCleared<double, 1>(engine, half);
  }
}
