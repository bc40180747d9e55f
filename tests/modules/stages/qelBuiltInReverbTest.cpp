#include "modules/stages/qelcBuiltInReverb.h"

#include "framework/qelDeferredMessages.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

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

class BuiltInReverb : public ::testing::Test {
 protected:
  void SetUp() override {
    qelShowDeferredMessages();
    boxes.shown.clear();
    folder = qelTestMakeTempDir("reverbs") + "/";
    std::filesystem::create_directories(folder + "Amps");
    writeImpulse(folder + "Amps/Duskan.ewav");
  }
  std::string folder;
  qelTestMessagePresenter boxes;
};

}  // namespace

TEST_F(BuiltInReverb, KeepsItsConvolverAndLoadsOnlyWhatChanged) {
  qelcBuiltInReverb<float, 0> r;
  EXPECT_EQ(r.processSample(0.5f, 0, 1), 0.0f) << "no convolver before the first prepare";
  const qelcFFTConvolverSettings s = named("Amps/Duskan.ewav");
  r.prepare(44100.0f, s, folder);
  II_fftconv<float, 0>* first = r.convolver();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->log2Size(), 9);
  EXPECT_EQ(r.loads(), 1);
  r.prepare(44100.0f, s, folder);
  EXPECT_EQ(r.loads(), 1) << "same name and rate: no reload";
  r.prepare(48000.0f, s, folder);
  EXPECT_EQ(r.loads(), 2);
  EXPECT_EQ(r.convolver(), first);
  EXPECT_EQ(qelDeferredMessageCount(), 0);
}

TEST_F(BuiltInReverb, AmountTaper) {
  qelcBuiltInReverb<double, 1> r;
  r.setAmount(5.0f);  // no convolver yet: nothing to do
  r.prepare(44100.0f, named("Amps/Duskan.ewav"), folder);
  r.setAmount(5.0f);
  EXPECT_TRUE(r.convolver()->isEnabled());
  r.setAmount(0.2f / 10.0f);
  EXPECT_FALSE(r.convolver()->isEnabled()) << "0.02 is not above 0.02";
  r.setAmount(0.021f);
  EXPECT_TRUE(r.convolver()->isEnabled());
  // Enabled, a click comes back through the reverb; disabled, nothing does.
  double energy = 0;
  for (int n = 0; n < 44100; ++n) energy += std::fabs(r.processSample(n == 0 ? 1.0 : 0.0, 0, 1));
  EXPECT_GT(energy, 0.0);
  r.setAmount(0.0f);
  for (int n = 0; n < 4410; ++n) EXPECT_EQ(r.processSample(0.5, 0, 1), 0.0);
}

// Unsafe and missing names keep the reverb silent and are reported once, after the lock.
TEST_F(BuiltInReverb, RefusedAndMissingNamesAreReportedOnce) {
  const std::string outside = qelTestMakeTempDir("outside");
  writeImpulse(outside + "/secret.wav");
  mkfifo((folder + "fifo.wav").c_str(), 0600);
  for (const char* name : {"../outside/secret.wav", "Amps/../../x.wav", "missing.ewav", "fifo.wav", "Amps"}) {
    qelcBuiltInReverb<float, 0> r;
    r.prepare(44100.0f, named(name), folder);
    r.prepare(44100.0f, named(name), folder);
    EXPECT_EQ(r.loads(), 0) << name;
    r.setAmount(10.0f);
    for (int n = 0; n < 2000; ++n) ASSERT_EQ(r.processSample(n == 0 ? 1.0f : 0.0f, 0, 1), 0.0f) << name;
    EXPECT_TRUE(boxes.shown.empty()) << "nothing shown under the lock";
    EXPECT_EQ(qelShowDeferredMessages(), 1) << name;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Could not load file"), std::string::npos);
    boxes.shown.clear();
  }
  // A name that fills its field without a terminator.
  qelcFFTConvolverSettings s = named("x");
  std::memset(s.szFileName, 'a', sizeof s.szFileName);
  qelcBuiltInReverb<float, 0> r;
  r.prepare(44100.0f, s, folder);
  EXPECT_EQ(r.loads(), 0);
  EXPECT_EQ(qelShowDeferredMessages(), 1);
}
