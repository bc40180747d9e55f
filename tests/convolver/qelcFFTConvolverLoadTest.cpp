// Loading impulse files: path, rates, mix, streaming state, failures and their message.

#include <gtest/gtest.h>

#include "qelConvolverRecorders.h"
#include "qelcFFTConvolverTestSupport.h"
#include "convolver/qelImpulseFormat.h"
#include "framework/qelWaveTestFiles.h"
#include "support/qelTestDataDir.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A RIFF/WAVE file written byte by byte, so that broken files can be made too.
struct WavFile {
  int16_t format = 3;      // 1 PCM, 3 IEEE float
  int16_t channels = 1;
  int32_t rate = 44100;
  // Goes into the header only. bytes() picks the sample encoding from format, so 16-bit PCM needs
  // both format 1 and bits 16.
  int16_t bits = 32;
  std::vector<double> samples;  // interleaved
  int64_t declaredData = -1;    // data chunk size to announce; -1: the real size
  bool withData = true;
  std::string magic = "RIFF";

  // Encodes the samples first, because the RIFF and data sizes written ahead of them depend on
  // their byte count. Nothing is checked for consistency, which lets a test contradict itself on
  // purpose.
  std::string bytes() const {
    std::string data;
    for (double v : samples) {
      if (format == 3) {
        const float f = static_cast<float>(v);
        data.append(reinterpret_cast<const char*>(&f), 4);
      } else {
        // Full scale is 32767 here: 0.01 becomes 327.67 and is stored as 328. Tests that compare
        // 16-bit samples have to repeat this rounding.
        const int16_t s = static_cast<int16_t>(std::lround(v * 32767.0));
        data.append(reinterpret_cast<const char*>(&s), 2);
      }
    }
    std::string out;
    // Values are appended in the machine's own byte order, which matches RIFF on a little-endian
    // host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += magic;
    // The RIFF size counts what follows the size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and, if present, 8 plus the samples. One float sample gives 4 + 24 + 12 = 40. declaredData
    // does not change it.
    u32(static_cast<uint32_t>(4 + 8 + 16 + (withData ? 8 + data.size() : 0)));
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per frame: two channels of 32 bits give 8. The integer division gives 0 for one
    // channel of 4 bits, as in the ADPCM row further down.
    const int32_t align = channels * bits / 8;
    u32(static_cast<uint32_t>(rate * align));
    u16(static_cast<uint16_t>(align));
    u16(static_cast<uint16_t>(bits));
    if (withData) {
      out += "data";
      u32(static_cast<uint32_t>(declaredData >= 0 ? declaredData : static_cast<int64_t>(data.size())));
      out += data;
    }
    return out;
  }
};

// Replaces a file of the same name. The temporary stream is closed at the end of its statement, so
// the content is complete on disk before the path is returned.
std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

qelcFFTConvolverSettings settingsFor(const std::string& name, bool relative, bool halfRate, float mix) {
  qelcFFTConvolverSettings s{};
  // The settings start zeroed and at most size - 1 characters are copied, so the name stays
  // terminated. A test for a name without terminator has to fill the field itself.
  std::strncpy(s.szFileName, name.c_str(), sizeof s.szFileName - 1);
  // In these tests 2006 switches an option on and 0 switches it off.
  s.iRelativePath = relative ? 2006 : 0;
  s.iHalfRate = halfRate ? 2006 : 0;
  s.fMix = mix;
  return s;
}

template <typename Prec>
struct Loading : ::testing::Test {
  using T = typename Prec::Sample;
  using Conv = qelcFFTConvolver<T, Prec::kFlag, 9, 512>;
  static constexpr int32_t N = 512;

  // gtest builds a new fixture object for each test, so this initialiser runs once per test.
  std::string dir = qelTestMakeTempDir("impulses");

  // Streams x through the mono block path in place and returns the result. The last block is
  // shorter when the length is no multiple of size: 2000 samples at 256 make seven full blocks and
  // one of 208. The convolver keeps its state afterwards, so a second run continues the stream.
  static std::vector<double> run(Conv& conv, const std::vector<double>& x, int32_t size) {
    std::vector<T> a(x.begin(), x.end());
    for (size_t pos = 0; pos < a.size(); pos += static_cast<size_t>(size)) {
      T* blocks[1] = {a.data() + pos};
      conv.processBlock(blocks, std::min<int32_t>(size, static_cast<int32_t>(a.size() - pos)), 1);
    }
    return std::vector<double>(a.begin(), a.end());
  }
};

TYPED_TEST_SUITE(Loading, qelPrecisions);

// A quiet impulse is used as read: the output is the direct convolution times 22050 / fs'.
TYPED_TEST(Loading, QuietImpulseConvolvesAsRead) {
  constexpr int32_t N = TestFixture::N;
  WavFile wav;
  // An amplitude of 0.02 stays below the leading threshold of about 0.0248, so neither trimming
  // nor normalising touches the impulse.
  wav.samples = qelNoise(700, 31, 0.02);
  writeFile(this->dir, "Quiet.wav", wav.bytes());
  typename TestFixture::Conv conv;
  const qelcFFTConvolverSettings s = settingsFor("Quiet.wav", true, false, 10.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  ASSERT_FALSE(conv.loadFailurePending());
  EXPECT_EQ(conv.partitionCount(), 3);
  std::vector<double> h;
  // The file stores 32-bit floats, so the reference has to be rounded the same way. Otherwise the
  // double variant would be compared with values it never read.
  for (double v : wav.samples) h.push_back(static_cast<double>(static_cast<float>(v)));
  const std::vector<double> x = qelNoise(3000, 32, 1.0);
  const std::vector<double> y = TestFixture::run(conv, x, 300);
  // The block path delays its output by N = 512 samples, and the gain is 22050 / 44100 = 0.5.
  const std::vector<double> expected = qelDirectConvolution(x, h, N, 0.5);
  for (size_t n = 0; n < x.size(); ++n) ASSERT_NEAR(y[n], expected[n], 2e-6) << n;
}

// A loud impulse is trimmed and brought to -55 dB RMS before it is used.
TYPED_TEST(Loading, LoudImpulseIsTrimmedAndNormalised) {
  constexpr int32_t N = TestFixture::N;
  WavFile wav;
  wav.channels = 2;
  wav.rate = 48000;
  std::vector<double> mono(400, 0.0);
  // The signal covers samples 30 to 329. It opens at about 0.55 in magnitude and still stands near
  // 4e-4 at the end, above the tail threshold, so 300 samples survive the trim.
  for (int32_t i = 30; i < 330; ++i) mono[i] = 0.6 * std::exp(-0.02 * (i - 30)) * std::cos(0.3 * i);
  for (double v : mono) {
    // Both channels carry the same signal, so they share one trim range and one gain, and checking
    // channel 0 against the mono reference is enough.
    wav.samples.push_back(v);
    wav.samples.push_back(v);
  }
  writeFile(this->dir, "Loud.wav", wav.bytes());
  typename TestFixture::Conv conv;
  const qelcFFTConvolverSettings s = settingsFor(this->dir + "/Loud.wav", false, false, 10.0f);
  // The name is a full path and the relative switch is off, so this directory must play no part.
  conv.loadImpulseFile(48000.0f, &s, wxString("ignored/"));
  ASSERT_FALSE(conv.loadFailurePending());
  // The expected impulse: from the first sample above -32 dB to the last above -96 dB.
  int32_t first = 0, last = 399;
  while (std::abs(static_cast<float>(mono[first])) <= 0.024801338f) ++first;
  while (std::abs(static_cast<float>(mono[last])) <= 1.5255457e-5f) --last;
  // The end iterator needs last + 1 because the last sample above the threshold belongs to the
  // impulse.
  std::vector<double> h(mono.begin() + first, mono.begin() + last + 1);
  double sum = 0;
  for (double& v : h) {
    v = static_cast<float>(v);
    sum += v * v;
  }
  // The RMS is taken over the trimmed length, not over all 400 samples. Counting the silence would
  // lower the RMS and make the expected gain too large.
  const double gain = 0.0017398195 / std::sqrt(sum / static_cast<double>(h.size()));
  for (double& v : h) v *= gain;
  const std::vector<double> x = qelNoise(2000, 33, 1.0);
  const std::vector<double> y = TestFixture::run(conv, x, 256);
  const std::vector<double> expected = qelDirectConvolution(x, h, N, 22050.0 / 48000.0);
  for (size_t n = 0; n < x.size(); ++n) ASSERT_NEAR(y[n], expected[n], 1e-6) << n;
}

TYPED_TEST(Loading, FirstLoadSetsUpStreamingStateAndLaterLoadsKeepIt) {
  using T = typename TestFixture::T;
  WavFile wav;
  wav.samples = {0.01, 0.02};
  writeFile(this->dir, "a.wav", wav.bytes());
  typename TestFixture::Conv conv;
  qelcFFTConvolverSettings s = settingsFor("a.wav", true, false, 5.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  // State 2 means that the FIFOs stand ready for two channels. The reload further down keeps them
  // because the state is still 2.
  EXPECT_EQ(conv.channelState(), 2);
  for (int32_t c = 0; c < 2; ++c) {
    // The output queue starts with 768 = N + N/2 samples, while the input queue starts empty.
    EXPECT_EQ(conv.outputFifoFill(c), 768);
    EXPECT_EQ(conv.inputFifoFill(c), 0);
  }
  // The window passes the first half of a block and blanks the second.
  for (int32_t i = 0; i < 512; ++i) ASSERT_EQ(conv.window()[i], i < 256 ? T(1) : T(0));
  // The mix runs from 0 to 10 in these tests and is divided by 10, so 5 gives 0.5.
  EXPECT_EQ(conv.wet(), 0.5f);
  // Stream a little, then load again: queued audio and fade gains stay.
  std::vector<T> buf(100, T(0.5));
  T* blocks[2] = {buf.data(), buf.data()};
  // 100 samples are less than half a block. They stay in the input queue, and 100 of the 768
  // prepared output samples are taken, leaving 668.
  conv.processBlock(blocks, 100, 2);
  conv.setEnabled(true);
  // One enabled call gives the fade a value other than zero and moves the sample position to 1, so
  // the checks after the reload can tell kept state from fresh state.
  conv.processSample(T(1), 0, 2);
  const T fade = conv.fadeGain(0);
  s.fMix = std::nanf("");
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  EXPECT_EQ(conv.inputFifoFill(0), 100);
  EXPECT_EQ(conv.outputFifoFill(0), 668);
  EXPECT_EQ(conv.fadeGain(0), fade);
  // Unlike the fade gain, the sample position goes back to 0 with a load.
  EXPECT_EQ(conv.samplePosition(0), 0);
  EXPECT_FLOAT_EQ(conv.wet(), 0.05f);  // a NaN mix counts as 0.5
  // The replacement value is used for the wet level only. The stored settings keep the NaN as it
  // was passed.
  EXPECT_TRUE(std::isnan(conv.settings().fMix));
  // After mono block processing (state 1) a load sets the FIFOs up again.
  conv.processBlock(blocks, 100, 1);
  EXPECT_EQ(conv.channelState(), 1);
  // The state is 1 now, so this load rebuilds the queues instead of keeping them: the 100 or more
  // queued input samples are gone and the output queue is back at 768.
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  EXPECT_EQ(conv.channelState(), 2);
  EXPECT_EQ(conv.inputFifoFill(0), 0);
  EXPECT_EQ(conv.outputFifoFill(0), 768);
}

// Half rate at 44.1 kHz prepares the impulse for 22.05 kHz: unit scale, so a constant input
// settles at the sum of the impulse.
TYPED_TEST(Loading, HalfRateRunsTheConvolutionAtHalfTheRate) {
  using T = typename TestFixture::T;
  WavFile wav;
  wav.rate = 22050;
  wav.samples = {0.02, 0.01, -0.005, 0.004};
  writeFile(this->dir, "half.wav", wav.bytes());
  typename TestFixture::Conv conv;
  const qelcFFTConvolverSettings s = settingsFor("half.wav", true, true, 10.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  ASSERT_FALSE(conv.loadFailurePending());
  EXPECT_EQ(conv.partitionCount(), 1);
  std::vector<T> buf(333);
  double sum = 0;
  // Adds the values as the file holds them, in float. The sum is about 0.029.
  for (double v : wav.samples) sum += static_cast<float>(v);
  for (int32_t block = 0; block < 30; ++block) {
    // processBlock() writes its result into the buffer, so the constant input has to be restored
    // before each call.
    std::fill(buf.begin(), buf.end(), T(1));
    T* blocks[1] = {buf.data()};
    // 333 is odd and no multiple of the block size, so pairs of samples and partial blocks have to
    // carry over between calls.
    conv.processBlock(blocks, 333, 1);
  }
  // Only the last of 30 blocks is checked. By then 9657 samples have gone through, long after
  // latency and start-up have passed.
  for (T v : buf) ASSERT_NEAR(v, sum, 1e-4);
}

// Every broken file keeps the impulse already loaded and records the failure; the box is
// shown only when the owner asks, outside its lock.
TYPED_TEST(Loading, BrokenFilesKeepThePreviousImpulse) {
  // One way to break a file, with the traces it must leave in the log and in the message box.
  struct Row {
    const char* name;
    std::string bytes;     // file content; empty: no file at all
    const char* logged;    // a log record the failure must leave, or null
    std::string detail;    // what the box says below its first line
  };
  // Starts from a valid file of 100 quiet samples and lets the row change it, so the refusal can
  // be put down to that change.
  auto wav = [](auto change) {
    WavFile w;
    w.samples = qelNoise(100, 41, 0.02);
    change(w);
    return w.bytes();
  };
  // A refused format names what was found, then what impulse files may be.
  auto found = [](const std::string& what) { return "\n" + what + "\n" + qelImpulseFormat::supported(); };
  // Several rows need extra care to isolate one fault. The AIFF row replaces the form type at byte
  // 8 as well as the magic. The three-channel row resizes to 99 samples, which makes 33 whole
  // frames. The ADPCM row is told by its header tag, as bytes() still writes 16-bit values behind
  // it.
  const Row rows[] = {
      {"missing file", "", nullptr, ""},
      {"one-byte file", std::string("\0", 0) + "x", nullptr,
       found("It holds only 1 byte, too few for an audio file.")},
      {"not a RIFF file", wav([](WavFile& w) { w.magic = "RIFX"; }), "is not a riff file",
       found("It is a big-endian RIFF file.")},
      {"AIFF file", wav([](WavFile& w) { w.magic = "FORM"; }).replace(8, 4, "AIFF"), "is not a riff file",
       found("It is an AIFF file.")},
      {"header cut short", wav([](WavFile&) {}).substr(0, 10), nullptr,
       found("It holds only 10 bytes, too few for an audio file.")},
      {"three channels", wav([](WavFile& w) { w.channels = 3; w.samples.resize(99); }), "channels",
       found("It has 3 channels.")},
      {"no channels", wav([](WavFile& w) { w.channels = 0; }), nullptr, found("It has 0 channels.")},
      {"rate below 8 kHz", wav([](WavFile& w) { w.rate = 4000; }), "sample rate of 4000 Hz",
       "\nIts sample rate of 4000 Hz lies outside 8000 to 384000 Hz."},
      {"rate above 384 kHz", wav([](WavFile& w) { w.rate = 400000; }), "sample rate of 400000 Hz",
       "\nIts sample rate of 400000 Hz lies outside 8000 to 384000 Hz."},
      {"no data chunk", wav([](WavFile& w) { w.withData = false; }), "No impulse file loaded.",
       found("It holds no data chunk.")},
      {"unsupported sample format", wav([](WavFile& w) { w.format = 2; w.bits = 4; }), nullptr,
       found("Its samples are Microsoft ADPCM.")},
  };
  for (const Row& row : rows) {
    WavFile good;
    // 1000 samples make four partitions of 256. That count reappears after the failed load as the
    // sign that the old impulse is still there.
    good.samples = qelNoise(1000, 40, 0.02);
    writeFile(this->dir, "good.wav", good.bytes());
    typename TestFixture::Conv conv;
    qelcFFTConvolverSettings s = settingsFor("good.wav", true, false, 10.0f);
    const wxString directory = wxString::FromUTF8(this->dir + "/");
    conv.loadImpulseFile(44100.0f, &s, directory);
    ASSERT_EQ(conv.partitionCount(), 4) << row.name;
    const std::vector<double> before = TestFixture::run(conv, qelNoise(1500, 42, 1.0), 500);

    // The missing-file row writes nothing and relies on bad.wav not existing.
    if (!row.bytes.empty()) writeFile(this->dir, "bad.wav", row.bytes);
    // Both recorders start after the good load, so they hold only what the broken file causes.
    qelLogRecorder log;
    qelMessageRecorder boxes;
    // The mix differs from the first load (5 instead of 10). That shows that a failed load still
    // takes over the new settings while it keeps the impulse.
    s = settingsFor("bad.wav", true, false, 5.0f);
    conv.loadImpulseFile(44100.0f, &s, directory);
    // Loading must only note the failure. A box at this point would mean that a message was raised
    // from inside the load.
    EXPECT_TRUE(boxes.texts.empty()) << row.name << ": no box while loading";
    EXPECT_TRUE(conv.loadFailurePending()) << row.name;
    EXPECT_EQ(conv.partitionCount(), 4) << row.name;
    EXPECT_EQ(conv.wet(), 0.5f) << row.name << ": the new mix applies to the old impulse";
    if (row.logged) {
      EXPECT_GE(log.count(row.logged), 1) << row.name;
    }
    // Showing the failure also clears it, which is why the second call below returns false.
    EXPECT_TRUE(conv.showLoadFailure());
    // A file that would not open first gets the box that says why.
    const size_t reason = row.bytes.empty() ? 1 : 0;
    // reason doubles as the index of the failure text: 1 when the box about opening the file comes
    // first, otherwise 0.
    ASSERT_EQ(boxes.texts.size(), 1u + reason) << row.name;
    if (reason) {
      EXPECT_EQ(boxes.texts[0], "The file " + this->dir + "/bad.wav\ndoes not seem to exist.") << row.name;
    }
    EXPECT_EQ(boxes.texts[reason], "Could not load file " + this->dir + "/bad.wav" + row.detail) << row.name;
    EXPECT_FALSE(conv.showLoadFailure()) << row.name << ": shown once";
    // Keeps one row's file from being found by the next. For the missing file there is nothing to
    // delete, and the return value is ignored.
    std::remove((this->dir + "/bad.wav").c_str());
  }
}

// A name filling its whole field has no terminator: it is refused, never read on into
// the following fields.
TYPED_TEST(Loading, UnterminatedNameIsRefused) {
  WavFile wav;
  wav.samples = {0.01};
  const std::string longName(256, 'a');
  qelcFFTConvolverSettings s{};
  // Fills all 256 characters directly, since settingsFor() would leave a zero at the end.
  std::memcpy(s.szFileName, longName.data(), 256);
  s.iRelativePath = 2006;
  s.fMix = 10.0f;
  typename TestFixture::Conv conv;
  qelMessageRecorder boxes;
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  EXPECT_EQ(conv.partitionCount(), 0);
  EXPECT_TRUE(conv.showLoadFailure());
  // One box, where a missing file gives two. Its text ends with the 256th character, so nothing
  // from the fields behind the name has leaked into it.
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Could not load file " + this->dir + "/" + longName);
}

// Directory and name are simply put together, so a missing separator becomes part of the file
// name.
TYPED_TEST(Loading, RelativeNamesAreJoinedWithoutASeparator) {
  WavFile wav;
  wav.samples = {0.01, 0.02};
  writeFile(this->dir, "prefixname.wav", wav.bytes());
  struct Row {
    const char* name;
    std::string directory;
    std::string file;
    bool relative;
    bool loads;
  };
  // One file serves all rows. "prefix" and "name.wav" join to its name in the second row. In the
  // last row the bare name is looked up without the test directory, where it is not found, so the
  // load fails and no partition exists.
  const Row rows[] = {{"directory with separator", this->dir + "/", "prefixname.wav", true, true},
                      {"no separator is added", this->dir + "/prefix", "name.wav", true, true},
                      {"switch off uses the name alone", "nowhere/", this->dir + "/prefixname.wav", false, true},
                      {"switch off ignores the directory", this->dir + "/", "prefixname.wav", false, false}};
  for (const Row& row : rows) {
    typename TestFixture::Conv conv;
    const qelcFFTConvolverSettings s = settingsFor(row.file, row.relative, false, 10.0f);
    conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(row.directory));
    EXPECT_EQ(!conv.loadFailurePending(), row.loads) << row.name;
    EXPECT_EQ(conv.partitionCount(), row.loads ? 1 : 0) << row.name;
  }
}

// The reader delivers the whole frames a short data chunk really holds.
TYPED_TEST(Loading, DataShorterThanAnnouncedLoadsWhatIsThere) {
  WavFile wav;
  wav.samples = qelNoise(300, 43, 0.02);
  // The header announces 40000 bytes, or 10000 frames, while 300 frames (1200 bytes) follow.
  // Trusting the header would give 40 partitions; the real data give 2.
  wav.declaredData = 40000;
  writeFile(this->dir, "short.wav", wav.bytes());
  typename TestFixture::Conv conv;
  const qelcFFTConvolverSettings s = settingsFor("short.wav", true, false, 10.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  EXPECT_FALSE(conv.loadFailurePending());
  EXPECT_EQ(conv.partitionCount(), 2);
}

// Most tools write the extensible header for 24 and 32 bits: a stereo 96 kHz file with it
// loads exactly as the same samples under the plain header, in every width.
TYPED_TEST(Loading, ExtensibleHeaderLoadsAsThePlainOne) {
  using namespace qelWaveTest;
  std::vector<float> frames;
  for (int i = 0; i < 700; ++i) {
    // Both channels start far above the leading threshold, so the comparison also covers trimming,
    // normalising and the change from 96 to 44.1 kHz. The channels differ, so a swap would show.
    frames.push_back(0.8f * std::pow(0.99f, static_cast<float>(i)) * (i % 3 == 0 ? 1.0f : -0.5f));
    frames.push_back(-0.6f * std::pow(0.985f, static_cast<float>(i)));
  }
  // Tag 1 is integer PCM and 3 is IEEE float, as in WavFile.
  const struct {
    int16_t tag, bits;
  } widths[] = {{1, 16}, {1, 24}, {1, 32}, {3, 32}};
  for (const auto& w : widths) {
    SCOPED_TRACE(w.bits);
    // Both files get the same sample bytes, so a difference in the result can only come from the
    // header.
    const Bytes data = sampleBytes(frames, 2, w.tag, w.bits);
    qelWaveTest::writeFile(this->dir + "/plain.wav",
                           riffFile({{"fmt ", formatPayload(w.tag, 2, 96000, w.bits)}, {"data", data}}));
    qelWaveTest::writeFile(this->dir + "/ext.wav",
                           riffFile({{"fmt ", extensiblePayload(w.tag, 2, 96000, w.bits, w.bits)}, {"data", data}}));
    typename TestFixture::Conv plain, ext;
    const wxString directory = wxString::FromUTF8(this->dir + "/");
    const qelcFFTConvolverSettings p = settingsFor("plain.wav", true, false, 10.0f);
    const qelcFFTConvolverSettings e = settingsFor("ext.wav", true, false, 10.0f);
    plain.loadImpulseFile(44100.0f, &p, directory);
    ext.loadImpulseFile(44100.0f, &e, directory);
    ASSERT_FALSE(ext.loadFailurePending());
    // Makes sure that the plain file loaded and spans several partitions. Two empty convolvers
    // would otherwise agree as well.
    ASSERT_GT(plain.partitionCount(), 1);
    ASSERT_EQ(ext.partitionCount(), plain.partitionCount());
    // Equal samples take the same arithmetic, so the spectra are compared bit for bit without a
    // tolerance.
    for (int32_t c = 0; c < 2; ++c)
      for (int32_t k = 0; k < plain.partitionCount(); ++k)
        for (int32_t i = 0; i < TestFixture::N; ++i)
          ASSERT_EQ(ext.impulseSpectrum(c, k)[i], plain.impulseSpectrum(c, k)[i]) << c << " " << k << " " << i;
  }
}

TYPED_TEST(Loading, SixteenBitStereoLoads) {
  WavFile wav;
  wav.format = 1;
  wav.bits = 16;
  wav.channels = 2;
  // Three interleaved frames: (0.01, 0), (0, 0.015) and (0.005, 0).
  wav.samples = {0.01, 0.0, 0.0, 0.015, 0.005, 0.0};
  writeFile(this->dir, "pcm.wav", wav.bytes());
  typename TestFixture::Conv conv;
  const qelcFFTConvolverSettings s = settingsFor("pcm.wav", true, false, 10.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(this->dir + "/"));
  ASSERT_FALSE(conv.loadFailurePending());
  // Left holds samples at 0 and 2, right at 1: their DC bins differ.
  const double scale = 0.5 / TestFixture::N;
  // The DC bin is the sum of the samples times the scale. On the left, 0.01 and 0.005 are stored
  // as 328 and 164, so the bin is 492 / 32768 * 0.5 / 512, about 1.47e-5. Writing uses 32767 and
  // reading divides by 32768, so both constants belong in the formula.
  EXPECT_NEAR(conv.impulseSpectrum(0, 0)[0], (std::lround(0.01 * 32767) + std::lround(0.005 * 32767)) / 32768.0 * scale, 1e-9);
  EXPECT_NEAR(conv.impulseSpectrum(1, 0)[0], std::lround(0.015 * 32767) / 32768.0 * scale, 1e-9);
}

// One precision is enough for the frame limit.
TEST(LoadingLimits, LongFilesAreCutAtOneMillionFrames) {
  const std::string dir = qelTestMakeTempDir("impulses");
  WavFile wav;
  // The constant 0.01 is below the leading threshold, so no trimming changes the length and the
  // frame limit alone decides it.
  wav.samples.assign(1000100, 0.01);
  writeFile(dir, "long.wav", wav.bytes());
  qelLogRecorder log;
  qelcFFTConvolver<float, 0, 9, 512> conv;
  const qelcFFTConvolverSettings s = settingsFor("long.wav", true, false, 10.0f);
  conv.loadImpulseFile(44100.0f, &s, wxString::FromUTF8(dir + "/"));
  // The log line is what shows the cut, because 1000100 frames would fill 3907 partitions just as
  // 1000000 do.
  EXPECT_EQ(log.count("Loading impulse file with 1000000 impulses."), 1);
  EXPECT_EQ(conv.partitionCount(), 1000000 / 256 + 1);
}

}  // namespace
