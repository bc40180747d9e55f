#include "modules/cabinet/reverb_3.h"

#include "modules/cabinet/qelCabinetTestKit.h"
#include "support/qelSamplePrecision.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using Precisions = qelSamplePrecisions;

template <typename Prec>
class ConvolutionReverb : public qelCabinetFixture {
 protected:
  using T = typename Prec::T;
  using Module = reverb_3<T, Prec::P>;
  void SetUp() override {
    qelCabinetFixture::SetUp();
    std::vector<float> tail(2000);
    for (size_t i = 0; i < tail.size(); ++i) tail[i] = 0.5f * std::exp(-0.003f * i) * (i % 3 == 0 ? 1.0f : -0.5f);
    qelWriteTestImpulse(qelTestDataDir() + "/reverbs/Default.ewav", tail, 1, 48000);
    module = std::make_unique<Module>(engine);
  }
  // One stereo block of a constant through the module.
  std::vector<T> block(T value, int32_t frames) {
    qelAlignedBuffer<T> b[2];
    b[0].allocate(frames);
    b[1].allocate(frames);
    std::fill(b[0].pData, b[0].pData + frames, value);
    std::fill(b[1].pData, b[1].pData + frames, value);
    module->process(b, frames, 2);
    return std::vector<T>(b[0].pData, b[0].pData + frames);
  }

  qelCabinetTestEngine engine;
  std::unique_ptr<Module> module;
};
TYPED_TEST_SUITE(ConvolutionReverb, Precisions);

}  // namespace

TYPED_TEST(ConvolutionReverb, Defaults) {
  auto& m = *this->module;
  EXPECT_STREQ(m.getTypeName(), "reverb_3");
  EXPECT_EQ(m.getCategory(), 1);
  EXPECT_EQ(m.getChunkSize(), 400);
  EXPECT_EQ(m.getDefaultChannels(), 2);
  EXPECT_EQ(m.fftConvolver(), nullptr);
  std::string name;
  EXPECT_EQ(m.getText(116, &name), 1);
  EXPECT_EQ(name, "Default.ewav");
  EXPECT_EQ(m.settings().convolver.iRelativePath, 2006);
  EXPECT_EQ(m.settings().convolver.iHalfRate, 2006);
  float amount = 0;
  bool relative = false;
  EXPECT_EQ(m.getFloat(162, &amount), 1);
  EXPECT_EQ(m.getBool(118, &relative), 1);
  EXPECT_EQ(amount, 10.0f);
  EXPECT_TRUE(relative);
  // The defaults write the name and its terminator only.
  m.setText(116, "A much longer name.ewav");
  m.OnSetPreset(nullptr, 0);
  EXPECT_EQ(std::string(m.settings().convolver.szFileName + 13), " name.ewav");
  m.getText(116, &name);
  EXPECT_EQ(name, "Default.ewav");
}

TYPED_TEST(ConvolutionReverb, AmountAndConvolverReuse) {
  auto& m = *this->module;
  EXPECT_EQ(m.setFloat(162, 35.0f), 1);
  EXPECT_EQ(m.settings().convolver.fMix, 3.5f);
  float amount = 0;
  m.getFloat(162, &amount);
  EXPECT_EQ(amount, 35.0f);
  m.prepare();
  const auto* first = m.fftConvolver();
  ASSERT_NE(first, nullptr);
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.fftConvolver(), first);
  EXPECT_TRUE(this->engine.shown.empty());
  float nan = std::numeric_limits<float>::quiet_NaN();
  m.setFloat(162, 0.0f);  // all dry
  const auto dry = this->block(typename TestFixture::T(0.25), 256);
  EXPECT_EQ(dry.back(), typename TestFixture::T(0.25));
  qelReverb3Settings s = m.settings();
  s.convolver.fMix = nan;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  m.getFloat(162, &amount);
  EXPECT_EQ(amount, 5.0f);
}

// Refused names and unreadable files keep the impulse held and report after the lock.
TYPED_TEST(ConvolutionReverb, BadNamesAndFiles) {
  auto& m = *this->module;
  m.prepare();
  ASSERT_NE(m.fftConvolver(), nullptr);
  const std::string dir = qelTestDataDir() + "/reverbs";
  qelWriteTestImpulse(dir + "/three.wav", {0.5f, 0.5f, 0.5f}, 3, 48000);
  ASSERT_EQ(mkfifo((dir + "/fifo.wav").c_str(), 0600), 0);
  struct Row {
    std::string name;
    size_t boxes;
    const char* last;  // start of the last box
  };
  const Row rows[] = {
      {"missing.wav", 2, "Could not load file "},
      {"fifo.wav", 2, "Could not load file "},
      {"three.wav", 1, "Could not load file "},
      {"../reverbs/Default.ewav", 1, "Could not load file "},
      {std::string(300, 'r'), 1, "The impulse name\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name.substr(0, 30));
    this->engine.shown.clear();
    EXPECT_EQ(m.setText(116, row.name), 1);
    ASSERT_EQ(this->engine.shown.size(), row.boxes);
    EXPECT_EQ(this->engine.shown.back().text.rfind(row.last, 0), 0u) << this->engine.shown.back().text;
    for (const auto& box : this->engine.shown) EXPECT_FALSE(box.underLock);
  }
}

// Without a convolver (its allocation failed) the signal passes unchanged.
TYPED_TEST(ConvolutionReverb, NoConvolverPassesThrough) {
  const auto out = this->block(typename TestFixture::T(0.125), 64);
  for (auto v : out) ASSERT_EQ(v, typename TestFixture::T(0.125));
}
