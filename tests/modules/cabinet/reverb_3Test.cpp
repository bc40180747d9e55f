#include "modules/cabinet/reverb_3.h"

#include "convolver/qelcFFTConvolver.h"
#include "convolver/qelImpulseFormat.h"
#include "engine/qelParamCodes.h"
#include "framework/qelModulePresetHeader.h"
#include "framework/qelWaveTestFiles.h"
#include "modules/cabinet/qelCabinetTestKit.h"
#include "support/qelSamplePrecision.h"
#include "support/qelTestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace pc = qelParamCode;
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
  // The decaying test impulse with the given samples replaced.
  static std::vector<float> tailWith(const std::vector<std::pair<size_t, float>>& changes) {
    std::vector<float> tail(2000);
    for (size_t i = 0; i < tail.size(); ++i) tail[i] = 0.5f * std::exp(-0.003f * i) * (i % 3 == 0 ? 1.0f : -0.5f);
    for (const auto& [at, value] : changes) tail[at] = value;
    return tail;
  }
  // A test signal (a few pulses over a slow sine) through a module in blocks of 256,
  // the same on both channels; returns channel 0.
  static std::vector<T> run(Module& m, int32_t frames) {
    qelAlignedBuffer<T> b[2];
    b[0].allocate(256);
    b[1].allocate(256);
    std::vector<T> out;
    for (int32_t at = 0; at < frames; at += 256) {
      for (int32_t i = 0; i < 256; ++i) {
        const int32_t n = at + i;
        const T x = static_cast<T>(0.3 * std::sin(0.01 * n) + (n % 1000 == 0 ? 0.5 : 0.0));
        b[0].pData[i] = x;
        b[1].pData[i] = x;
      }
      m.process(b, 256, 2);
      out.insert(out.end(), b[0].pData, b[0].pData + 256);
    }
    return out;
  }
  // The held convolver as its class, for its mix gains.
  static const qelcFFTConvolver<T, Prec::P, 9, 512>& convolverOf(const Module& m) {
    return dynamic_cast<const qelcFFTConvolver<T, Prec::P, 9, 512>&>(*m.fftConvolver());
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
  EXPECT_EQ(m.getText(pc::kImpulseName, &name), 1);
  EXPECT_EQ(name, "Default.ewav");
  EXPECT_EQ(m.settings().convolver.iRelativePath, 2006);
  EXPECT_EQ(m.settings().convolver.iHalfRate, 2006);
  float amount = 0;
  bool relative = false;
  EXPECT_EQ(m.getFloat(pc::kReverbAmount, &amount), 1);
  EXPECT_EQ(m.getBool(pc::kRelativePath, &relative), 1);
  EXPECT_EQ(amount, 10.0f);
  EXPECT_TRUE(relative);
  // The defaults write the name and its terminator only.
  m.setText(pc::kImpulseName, "A much longer name.ewav");
  m.OnSetPreset(nullptr, 0);
  EXPECT_EQ(std::string(m.settings().convolver.szFileName + 13), " name.ewav");
  m.getText(pc::kImpulseName, &name);
  EXPECT_EQ(name, "Default.ewav");
}

TYPED_TEST(ConvolutionReverb, AmountAndConvolverReuse) {
  auto& m = *this->module;
  EXPECT_EQ(m.setFloat(pc::kReverbAmount, 35.0f), 1);
  EXPECT_EQ(m.settings().convolver.fMix, 3.5f);
  float amount = 0;
  m.getFloat(pc::kReverbAmount, &amount);
  EXPECT_EQ(amount, 35.0f);
  m.prepare();
  const auto* first = m.fftConvolver();
  ASSERT_NE(first, nullptr);
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.fftConvolver(), first);
  EXPECT_TRUE(this->engine.shown.empty());
  float nan = std::numeric_limits<float>::quiet_NaN();
  m.setFloat(pc::kReverbAmount, 0.0f);  // all dry
  const auto dry = this->block(typename TestFixture::T(0.25), 256);
  EXPECT_EQ(dry.back(), typename TestFixture::T(0.25));
  qelReverb3Settings s = m.settings();
  s.convolver.fMix = nan;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  m.getFloat(pc::kReverbAmount, &amount);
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
      {"fifo.wav", 1, "Could not load file "},
      {"three.wav", 1, "Could not load file "},
      {"../reverbs/Default.ewav", 1, "Could not load file "},
      {std::string(300, 'r'), 1, "The impulse name\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name.substr(0, 30));
    this->engine.shown.clear();
    EXPECT_EQ(m.setText(pc::kImpulseName, row.name), 1);
    ASSERT_EQ(this->engine.shown.size(), row.boxes);
    EXPECT_EQ(this->engine.shown.back().text.rfind(row.last, 0), 0u) << this->engine.shown.back().text;
    for (const auto& box : this->engine.shown) EXPECT_FALSE(box.underLock);
  }
  // A FIFO or a device is never opened (it would block the load): one box says what it is.
  const struct {
    const char* name;
    bool relative;
    std::string said;
  } unopened[] = {
      {"fifo.wav", true, "Could not load file " + dir + "/fifo.wav\nIt is not a regular file (a named pipe, a device or a socket)."},
      {"/dev/null", false, "Could not load file /dev/null\nIt is not a regular file (a named pipe, a device or a socket)."},
  };
  for (const auto& u : unopened) {
    this->engine.shown.clear();
    m.setBool(pc::kRelativePath, u.relative);
    m.setText(pc::kImpulseName, u.name);
    ASSERT_EQ(this->engine.shown.size(), 1u) << u.name;
    EXPECT_EQ(this->engine.shown[0].text, u.said);
  }
  m.setBool(pc::kRelativePath, true);
  // What a refused file was found to be or hold is named, with what impulse files may be.
  qelTestWriteFile(dir + "/hall.aif", std::string("FORM\0\0\0\x40" "AIFFCOMM", 16) + std::string(64, '\0'));
  qelWriteUnusableImpulses(dir);
  const std::string supported = std::string("\n") + qelImpulseFormat::supported();
  const struct {
    const char* name;
    std::string found;
  } formats[] = {
      {"three.wav", "It has 3 channels."},
      {"hall.aif", "It is an AIFF file."},
      {"zero.wav", "It is empty."},
      {"short.wav", "It holds only 5 bytes, too few for an audio file."},
      {"header.wav", "It holds no format (\"fmt \") chunk."},
      {"noise.wav", "It is not an audio file this program reads."},
  };
  for (const auto& f : formats) {
    this->engine.shown.clear();
    m.setText(pc::kImpulseName, f.name);
    ASSERT_EQ(this->engine.shown.size(), 1u) << f.name;
    EXPECT_EQ(this->engine.shown[0].text, "Could not load file " + dir + "/" + f.name + "\n" + f.found + supported);
  }
}

// A refused load keeps the impulse that plays and its name with it: the panel shows and
// the chain saves the name of the impulse that plays (and its path switch, which the Load
// button turns off before it sends a full path), so the next start plays it too.
TYPED_TEST(ConvolutionReverb, RefusedLoadKeepsTheNameThatPlays) {
  using T = typename TestFixture::T;
  using Module = typename TestFixture::Module;
  const std::string dir = qelTestDataDir() + "/reverbs/";
  qelWriteTestImpulse(dir + "three.wav", {0.5f, 0.5f, 0.5f}, 3, 48000);
  qelTestWriteFile(dir + "hall.flac", std::string("fLaC") + std::string(60, '\0'));
  qelTestWriteFile(dir + "zero.wav", "");
  Module reference(this->engine);
  reference.prepare();
  const std::vector<T> want = TestFixture::run(reference, 4096);
  struct Row {
    std::string name;
    bool relative;
  };
  const Row rows[] = {
      {"hall.flac", true}, {"three.wav", true}, {"missing.wav", true}, {"../reverbs/Default.ewav", true},
      {dir + "zero.wav", false}, {dir + "hall.flac", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Module m(this->engine);
    m.prepare();
    const std::vector<uint8_t> saved = m.getPreset(QEL_MODULE_PRESET_V11);
    this->engine.shown.clear();
    m.setBool(pc::kRelativePath, row.relative);
    m.setText(pc::kImpulseName, row.name);
    EXPECT_FALSE(this->engine.shown.empty()) << "the refusal is told";
    std::string name;
    m.getText(pc::kImpulseName, &name);
    EXPECT_EQ(name, "Default.ewav");
    EXPECT_EQ(m.settings().convolver.iRelativePath, 2006);
    EXPECT_EQ(m.getPreset(QEL_MODULE_PRESET_V11), saved);
    EXPECT_EQ(TestFixture::run(m, 4096), want) << "the output is the one before the refusal";
    // The next start, from the saved record.
    Module next(this->engine);
    const std::vector<uint8_t> record = m.getPreset(QEL_MODULE_PRESET_V11);
    ASSERT_EQ(next.setPreset(record.data(), static_cast<int32_t>(record.size()), QEL_MODULE_PRESET_V11), 1);
    next.prepare();
    EXPECT_EQ(TestFixture::run(next, 4096), want);
  }
}

// Without a convolver (its allocation failed) the signal passes unchanged.
TYPED_TEST(ConvolutionReverb, NoConvolverPassesThrough) {
  const auto out = this->block(typename TestFixture::T(0.125), 64);
  for (auto v : out) ASSERT_EQ(v, typename TestFixture::T(0.125));
}

// A NaN or an infinity in a float reverb file reads as silence: the output is the one of
// the same file with zeros there, and stays finite.
TYPED_TEST(ConvolutionReverb, NonFiniteSamplesReadAsSilence) {
  using T = typename TestFixture::T;
  const float inf = std::numeric_limits<float>::infinity();
  const std::string dir = qelTestDataDir() + "/reverbs/";
  qelWriteTestImpulse(dir + "bad.wav",
                      TestFixture::tailWith({{100, std::numeric_limits<float>::quiet_NaN()}, {200, inf}, {300, -inf}}),
                      1, 48000);
  qelWriteTestImpulse(dir + "zeroed.wav", TestFixture::tailWith({{100, 0.0f}, {200, 0.0f}, {300, 0.0f}}), 1, 48000);
  typename TestFixture::Module bad(this->engine), zeroed(this->engine);
  bad.setText(pc::kImpulseName, "bad.wav");
  zeroed.setText(pc::kImpulseName, "zeroed.wav");
  EXPECT_TRUE(this->engine.shown.empty());
  const std::vector<T> got = TestFixture::run(bad, 10240);
  const std::vector<T> want = TestFixture::run(zeroed, 10240);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(std::isfinite(got[i])) << i;
    ASSERT_EQ(got[i], want[i]) << i;
  }
}

// A hall impulse stored as stereo 24-bit PCM under the extensible header's ambisonic
// B-format sub-type, and one as 32-bit float under the float one, play exactly as the same
// samples under the plain header.
TYPED_TEST(ConvolutionReverb, BFormatHallImpulsesPlayAsPlainOnes) {
  using T = typename TestFixture::T;
  using namespace qelWaveTest;
  std::vector<float> frames;
  for (float v : TestFixture::tailWith({})) {
    frames.push_back(v);
    frames.push_back(-0.5f * v);
  }
  const std::string dir = qelTestDataDir() + "/reverbs/";
  for (const int16_t tag : {int16_t{1}, int16_t{3}}) {
    const int16_t bits = tag == 1 ? 24 : 32;
    SCOPED_TRACE(bits);
    const Bytes data = sampleBytes(frames, 2, tag, bits);
    writeFile(dir + "plain.wav", riffFile({{"fmt ", formatPayload(tag, 2, 48000, bits)}, {"data", data}}));
    writeFile(dir + "hall.wav",
              riffFile({{"fmt ", extensiblePayload(tag, 2, 48000, bits, bits, 22, &kBFormatSubFormatTail)},
                        {"data", data}}));
    typename TestFixture::Module plain(this->engine), hall(this->engine);
    plain.setText(pc::kImpulseName, "plain.wav");
    hall.setText(pc::kImpulseName, "hall.wav");
    EXPECT_TRUE(this->engine.shown.empty()) << this->engine.shown.front().text;
    const std::vector<T> want = TestFixture::run(plain, 4096);
    const std::vector<T> got = TestFixture::run(hall, 4096);
    ASSERT_GT(*std::max_element(want.begin(), want.end()), T(0.1));
    EXPECT_EQ(got, want);
  }
}

// The amount control offers 0 to 100 (a mix of 0 to 10): a stored mix outside it is held
// to its ends, from the setter and from a preset; inside it nothing changes.
TYPED_TEST(ConvolutionReverb, MixIsHeldToTheControlRange) {
  auto& m = *this->module;
  struct Row {
    float amount;
    float stored;  // fMix
    float read;    // the amount read back
  };
  const Row rows[] = {
      {35.0f, 3.5f, 35.0f},  {0.0f, 0.0f, 0.0f},     {100.0f, 10.0f, 100.0f},
      {250.0f, 10.0f, 100.0f}, {-20.0f, 0.0f, 0.0f}, {3e38f, 10.0f, 100.0f},
  };
  m.prepare();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.amount);
    EXPECT_EQ(m.setFloat(pc::kReverbAmount, row.amount), 1);
    EXPECT_EQ(m.settings().convolver.fMix, row.stored);
    float amount = -1.0f;
    m.getFloat(pc::kReverbAmount, &amount);
    EXPECT_EQ(amount, row.read);
    EXPECT_EQ(TestFixture::convolverOf(m).wet(), static_cast<float>(static_cast<double>(row.stored) * 0.1f));
  }
  // A preset's mix of 3e38 is read back, and loaded, as the full amount.
  qelReverb3Settings s = m.settings();
  s.convolver.fMix = 3e38f;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  float amount = -1.0f;
  m.getFloat(pc::kReverbAmount, &amount);
  EXPECT_EQ(amount, 100.0f);
  m.unprepare();
  m.prepare();
  EXPECT_EQ(m.settings().convolver.fMix, 10.0f);
  EXPECT_EQ(TestFixture::convolverOf(m).wet(), 1.0f);
  for (auto v : TestFixture::run(m, 4096)) ASSERT_LT(std::fabs(static_cast<double>(v)), 100.0);
}

// Amount 35 mixes 0.35 of the reverb with 0.65 of the dry signal.
TYPED_TEST(ConvolutionReverb, AmountSetsWetAndDry) {
  using Module = typename TestFixture::Module;
  Module mixed(this->engine), wet(this->engine), dry(this->engine);
  const std::pair<Module*, float> amounts[] = {{&mixed, 35.0f}, {&wet, 100.0f}, {&dry, 0.0f}};
  for (const auto& [m, amount] : amounts) {
    m->setFloat(pc::kReverbAmount, amount);
    m->prepare();
  }
  EXPECT_EQ(TestFixture::convolverOf(mixed).wet(), 0.35f);
  EXPECT_EQ(TestFixture::convolverOf(mixed).dry(), 0.65f);
  const auto a = TestFixture::run(mixed, 4096);
  const auto w = TestFixture::run(wet, 4096);
  const auto d = TestFixture::run(dry, 4096);
  double peak = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(w[i])));
    ASSERT_NEAR(static_cast<double>(a[i]), 0.35 * static_cast<double>(w[i]) + 0.65 * static_cast<double>(d[i]), 1e-6)
        << i;
  }
  EXPECT_GT(peak, 0.002);  // the reverb is heard (its level is about -55 dB RMS)
}

// A load that fails, before the convolver reads the file (missing) or inside it (no
// usable rate), keeps the impulse playing and is shown once the engine lock is free.
TYPED_TEST(ConvolutionReverb, FailedLoadKeepsTheImpulsePlaying) {
  using Module = typename TestFixture::Module;
  struct Row {
    const char* name;
    float rate;  // of the engine during the failing load
    size_t boxes;
  };
  const Row rows[] = {{"missing.wav", 48000.0f, 2}, {"Default.ewav", 0.0f, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Module reference(this->engine), failed(this->engine);
    reference.prepare();
    failed.prepare();
    TestFixture::run(failed, 2048);
    TestFixture::run(reference, 2048);
    this->engine.shown.clear();
    this->engine.m_rate = row.rate;
    EXPECT_EQ(failed.setText(pc::kImpulseName, row.name), 1);
    this->engine.m_rate = 48000.0f;
    ASSERT_EQ(this->engine.shown.size(), row.boxes);
    EXPECT_EQ(this->engine.shown.back().text, "Could not load file " + qelTestDataDir() + "/reverbs/" + row.name);
    for (const auto& box : this->engine.shown) EXPECT_FALSE(box.underLock);
    EXPECT_EQ(TestFixture::run(failed, 4096), TestFixture::run(reference, 4096));
  }
}
