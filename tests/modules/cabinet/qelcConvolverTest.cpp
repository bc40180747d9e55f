#include "modules/cabinet/qelcConvolver.h"

#include "convolver/qelImpulseFormat.h"
#include "framework/qelWaveTestFiles.h"
#include "modules/cabinet/qelCabinetTestKit.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelSamplePrecision.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

template <typename C>
std::vector<double> taps(const C& conv, int32_t channel) {
  std::vector<double> out;
  for (int32_t j = 0; j < conv.m_iLength; ++j) out.push_back(static_cast<double>(conv.m_pImpulse[channel][j]));
  return out;
}

template <typename Prec>
class ConvolverLoad : public qelCabinetFixture {};

using Precisions = qelSamplePrecisions;
TYPED_TEST_SUITE(ConvolverLoad, Precisions);

}  // namespace

// The worked trimming example: first 2 and last 4... of 0, 0.01, 0.5, 0.3, 0.03, 0.001
// at -32 dB keeps 0.5, 0.3, 0.03, normalised by g = 0.83 and stored reversed.
TYPED_TEST(ConvolverLoad, TrimsNormalisesAndReverses) {
  using T = typename TypeParam::T;
  qelTestLogRecorder log;
  const std::string path = this->impulsePath("trim.wav");
  qelWriteTestImpulse(path, {0.0f, 0.01f, 0.5f, 0.3f, 0.03f, 0.001f}, 1, 48000);
  qelcConvolver<T, TypeParam::P> conv(path, 48000.0f, -32.0f);
  ASSERT_EQ(conv.m_iLength, 3);
  EXPECT_TRUE(conv.failure().empty());
  EXPECT_TRUE(log.hasMessage("Triming impulse file to 3 samples", QEL_LOG_VERBOSE));
  EXPECT_TRUE(log.hasMessage("Loading impulse file with 6 impulses.", QEL_LOG_VERBOSE));
  const double g = 0.5f + 0.3f + 0.03f;
  const std::vector<double> expected = {0.03f / g, 0.3f / g, 0.5f / g};
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(taps(conv, c)[j], expected[j], 1e-6) << c << j;
}

TYPED_TEST(ConvolverLoad, ThresholdAndNormalisationOracles) {
  using T = typename TypeParam::T;
  using C = qelcConvolver<T, TypeParam::P>;
  EXPECT_NEAR(static_cast<double>(C::trimThreshold(-32.0f)), 0.0248013, 1e-7);
  EXPECT_NEAR(static_cast<double>(C::trimThreshold(-48.0f)), 0.0039058, 1e-7);
  EXPECT_EQ(C::trimThreshold(-std::numeric_limits<float>::max()), T(0));
  struct Row {
    std::vector<T> in;
    std::vector<double> stored;  // time-reversed
  };
  const Row rows[] = {
      {{T(0.5), T(0.25)}, {1.0 / 3.0, 2.0 / 3.0}},
      {{T(0.5), T(-0.5)}, {-1.0, 1.0}},
      {{T(0.6), T(0.3), T(0.1)}, {0.1, 0.3, 0.6}},  // g = 1: only reversed
  };
  for (const Row& row : rows) {
    C conv("", 48000.0f, -32.0f);
    conv.prepareImpulse(row.in.data(), static_cast<int32_t>(row.in.size()), 1, 48000.0f, 48000.0f,
                        -std::numeric_limits<float>::max());
    ASSERT_EQ(conv.m_iLength, static_cast<int32_t>(row.in.size()));
    for (size_t j = 0; j < row.stored.size(); ++j) EXPECT_NEAR(taps(conv, 0)[j], row.stored[j], 1e-6);
    EXPECT_EQ(conv.m_iPosition[0], 0);
  }
}

// A strict threshold: one sample above it (or none) stores nothing. Played unconvolved the
// signal would pass for a loaded cabinet, so the load fails and says why; the hi-res trim
// level keeps quieter files.
TYPED_TEST(ConvolverLoad, QuietFileGivesNoImpulseAndSaysWhy) {
  using T = typename TypeParam::T;
  struct Row {
    const char* name;
    std::vector<float> samples;
    float trimLevel;
    int32_t length;
    const char* cause;  // what the failure says after naming the file; null: none
  };
  const Row rows[] = {
      {"one loud sample", {0.0f, 0.02f, 0.5f, 0.02f, 0.0f}, -32.0f, 0,
       "Only one of its samples rises above the trim threshold of -32 dB, so it holds no impulse."},
      {"peak at -34 dB", {0.0f, 0.02f, 0.019f, 0.02f, 0.0f}, -32.0f, 0,
       "None of its samples rises above the trim threshold of -32 dB, so it holds no impulse."},
      {"silence", {0.0f, 0.0f, 0.0f}, -32.0f, 0,
       "None of its samples rises above the trim threshold of -32 dB, so it holds no impulse."},
      {"peak at -34 dB, hi-res", {0.0f, 0.02f, 0.019f, 0.02f, 0.0f}, -48.0f, 3, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = this->impulsePath("quiet.wav");
    qelWriteTestImpulse(path, row.samples, 1, 48000);
    qelcConvolver<T, TypeParam::P> conv(path, 48000.0f, row.trimLevel);
    EXPECT_EQ(conv.m_iLength, row.length);
    if (row.cause) {
      EXPECT_EQ(conv.failure(), "The file " + path + "\ncannot be used as an impulse.\n" + std::string(row.cause));
      EXPECT_EQ(conv.m_pImpulse[0], nullptr);
    } else {
      EXPECT_EQ(conv.failure(), "");
    }
  }
}

// Most tools write the extensible header for 24 and 32 bits: a stereo 96 kHz file with it
// loads exactly as the same samples under the plain header, in every width.
TYPED_TEST(ConvolverLoad, ExtensibleHeaderLoadsAsThePlainOne) {
  using T = typename TypeParam::T;
  using namespace qelWaveTest;
  std::vector<float> frames;
  for (int i = 0; i < 300; ++i) {
    frames.push_back(0.8f * std::pow(0.98f, static_cast<float>(i)) * (i % 3 == 0 ? 1.0f : -0.5f));
    frames.push_back(-0.6f * std::pow(0.97f, static_cast<float>(i)));
  }
  const struct {
    int16_t tag, bits;
  } widths[] = {{1, 16}, {1, 24}, {1, 32}, {3, 32}};
  std::filesystem::create_directories(this->impulsePath(""));
  for (const auto& w : widths) {
    SCOPED_TRACE(w.bits);
    const Bytes data = sampleBytes(frames, 2, w.tag, w.bits);
    writeFile(this->impulsePath("plain.wav"),
              riffFile({{"fmt ", formatPayload(w.tag, 2, 96000, w.bits)}, {"data", data}}));
    writeFile(this->impulsePath("ext.wav"),
              riffFile({{"fmt ", extensiblePayload(w.tag, 2, 96000, w.bits, w.bits)}, {"data", data}}));
    // A hall impulse's ambisonic B-format sub-type holds the same samples.
    writeFile(this->impulsePath("bformat.wav"),
              riffFile({{"fmt ", extensiblePayload(w.tag, 2, 96000, w.bits, w.bits, 22, &kBFormatSubFormatTail)},
                        {"data", data}}));
    qelcConvolver<T, TypeParam::P> plain(this->impulsePath("plain.wav"), 48000.0f, -32.0f);
    ASSERT_GT(plain.m_iLength, 50);
    for (const char* name : {"ext.wav", "bformat.wav"}) {
      SCOPED_TRACE(name);
      qelcConvolver<T, TypeParam::P> ext(this->impulsePath(name), 48000.0f, -32.0f);
      EXPECT_EQ(ext.failure(), "");
      ASSERT_EQ(ext.m_iLength, plain.m_iLength);
      for (int32_t c = 0; c < 2; ++c) EXPECT_EQ(taps(ext, c), taps(plain, c)) << c;
    }
  }
}

TYPED_TEST(ConvolverLoad, ReadsAtMostHundredThousandFrames) {
  using T = typename TypeParam::T;
  std::vector<float> samples(150000, 0.5f);
  const std::string path = this->impulsePath("long.wav");
  qelWriteTestImpulse(path, samples, 1, 48000);
  qelcConvolver<T, TypeParam::P> conv(path, 48000.0f, -32.0f);
  EXPECT_EQ(conv.m_iLength, 100000);
}

TYPED_TEST(ConvolverLoad, ResampledLengths) {
  using T = typename TypeParam::T;
  struct Row {
    int32_t frames;
    float fileRate, rate;
    int32_t length;
  };
  for (const Row& r : {Row{1000, 48000, 44100, 918}, Row{1000, 48000, 48000, 1000}, Row{100, 44100, 176400, 400}}) {
    std::vector<T> s(static_cast<size_t>(r.frames), T(0.5));
    qelcConvolver<T, TypeParam::P> conv("", r.rate, -32.0f);
    conv.prepareImpulse(s.data(), r.frames, 1, r.fileRate, r.rate, -32.0f);
    EXPECT_EQ(conv.m_iLength, r.length) << r.frames << " " << r.fileRate << " " << r.rate;
  }
}

// A unit tap at delay d delays by d (the 450 Hz shelf at 0 dB passes unchanged); the
// small first tap only keeps the leading zeros from being trimmed.
TYPED_TEST(ConvolverLoad, UnitTapDelays) {
  using T = typename TypeParam::T;
  for (int32_t d : {1, 3, 17, 40}) {
    std::vector<T> h(static_cast<size_t>(d + 1), T(0));
    h[0] = T(0.001);
    h[static_cast<size_t>(d)] = T(1);
    qelcConvolver<T, TypeParam::P> conv("", 48000.0f, -32.0f);
    conv.prepareImpulse(h.data(), d + 1, 1, 48000.0f, 48000.0f, -std::numeric_limits<float>::max());
    ASSERT_EQ(conv.m_iLength, d + 1);
    for (int32_t n = 0; n < 3 * d + 5; ++n) {
      const double y = static_cast<double>(conv.processSample(n == 0 || n == d + 2 ? T(1) : T(0), 0));
      const double want = ((n == 0 || n == d + 2) ? 0.001 : 0.0) + ((n == d || n == 2 * d + 2) ? 1.0 : 0.0);
      ASSERT_NEAR(y, want / 1.001, 1e-6) << d << " " << n;
    }
  }
}

// Malformed files: each gives no impulse and its reason, never a crash or a hang. What
// was found comes first, then the line that names the file, then (for a file the reader
// refuses) what impulse files may be.
TYPED_TEST(ConvolverLoad, MalformedFiles) {
  using T = typename TypeParam::T;
  const std::string dir = qelTestDataDir() + "/impulses";
  qelWriteTestImpulse(dir + "/good.wav", {0.5f, 0.3f, 0.2f, 0.1f}, 1, 48000);
  qelWriteTestImpulse(dir + "/three.wav", {0.5f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f}, 3, 48000);
  qelWriteTestImpulse(dir + "/rate0.wav", {0.5f, 0.3f, 0.2f}, 1, 48000);
  std::string bytes = qelTestReadFile(dir + "/rate0.wav");
  const size_t fmt = bytes.find("fmt ");
  for (int i = 0; i < 4; ++i) bytes[fmt + 12 + i] = 0;  // the sample rate field
  qelTestWriteFile(dir + "/rate0.wav", bytes);
  const std::string good = qelTestReadFile(dir + "/good.wav");
  qelTestWriteFile(dir + "/truncated.wav", good.substr(0, good.size() - 6));
  qelTestWriteFile(dir + "/text.wav", "not a wave file at all");
  ASSERT_EQ(mkfifo((dir + "/fifo.wav").c_str(), 0600), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  qelWriteTestImpulse(dir + "/nan.wav", {nan, 0.5f, std::numeric_limits<float>::infinity(), 0.25f}, 1, 48000);
  qelWriteTestImpulse(dir + "/empty.wav", {}, 1, 48000);
  // The same file without its (empty) data chunk, the outer size to match.
  std::string noData = qelTestReadFile(dir + "/empty.wav");
  noData.resize(noData.find("data"));
  const uint32_t outer = static_cast<uint32_t>(noData.size() - 8);
  for (int i = 0; i < 4; ++i) noData[4 + i] = static_cast<char>(outer >> (8 * i));
  qelTestWriteFile(dir + "/nodata.wav", noData);
  qelWriteUnusableImpulses(dir);

  const std::string supported = std::string("\n") + qelImpulseFormat::supported();
  struct Row {
    const char* name;
    int32_t length;       // stored taps
    const char* found;    // what was found, after the file is named; null: no failure
    const char* line;     // the line naming the file (the first), with %s for the path
    bool format;          // what impulse files may be follows
  };
  // A file that opens gives no open error of its own: the line above the cause only names it.
  constexpr const char* kNamed = "The file %s\ncannot be used as an impulse.";
  const Row rows[] = {
      {"good.wav", 4, nullptr, nullptr, false},
      {"three.wav", 0, "It has 3 channels.", kNamed, true},
      {"rate0.wav", 0, "Its sample rate of 0 Hz is not usable.", kNamed, true},
      {"truncated.wav", 2, nullptr, nullptr, false},  // a cut data chunk gives the whole frames it holds
      {"text.wav", 0, "It is not an audio file this program reads.", kNamed, true},
      {"noise.wav", 0, "It is not an audio file this program reads.", kNamed, true},
      {"fifo.wav", 0, "It is not a regular file (a named pipe, a device or a socket).", kNamed, false},
      {"zero.wav", 0, "It is empty.", kNamed, true},
      {"short.wav", 0, "It holds only 5 bytes, too few for an audio file.", kNamed, true},
      {"header.wav", 0, "It holds no format (\"fmt \") chunk.", kNamed, true},
      {"missing.wav", 0, "", "The file %s\ndoes not seem to exist.", false},
      {"", 0, "", "Tried to open file %s\nbut it is really a directory.", false},
      {"nan.wav", 3, nullptr, nullptr, false},  // NaN and infinity read as silence: 0.5, 0, 0.25
      // An empty data chunk holds no impulse either.
      {"empty.wav", 0, "Its data chunk holds no samples, so it holds no impulse.", kNamed, false},
      {"nodata.wav", 0, "It holds no data chunk.", kNamed, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir + "/" + row.name;
    qelTestLogRecorder log;
    qelcConvolver<T, TypeParam::P> conv(path, 48000.0f, -32.0f);
    EXPECT_EQ(conv.m_iLength, row.length);
    if (row.found == nullptr) {
      EXPECT_TRUE(conv.failure().empty()) << conv.failure();
      EXPECT_FALSE(log.hasMessage("Could not open file", QEL_LOG_ERROR));
      continue;
    }
    std::string line = row.line;
    line.replace(line.find("%s"), 2, path);
    const std::string found = *row.found ? "\n" + std::string(row.found) : "";
    EXPECT_EQ(conv.failure(), line + found + (row.format ? supported : ""));
    if (std::string(row.name) == "empty.wav") {
      EXPECT_TRUE(log.hasMessage("Loading impulse file with 0 impulses.", QEL_LOG_VERBOSE));
    }
  }
  qelcConvolver<T, TypeParam::P> nanConv(dir + "/nan.wav", 48000.0f, -32.0f);
  EXPECT_EQ(taps(nanConv, 0)[1], 0.0);
}

// A stereo file: the range is found from either channel, each channel is normalised by
// itself (0.5, 0.25 by 0.75; 0.1, 0.3 by 0.4), a silent channel stays 0, and channel c
// of the signal runs through channel c of the impulse.
TYPED_TEST(ConvolverLoad, StereoFilesKeepTheirChannelsApart) {
  using T = typename TypeParam::T;
  struct Row {
    const char* name;
    std::vector<float> frames;     // left, right interleaved
    std::vector<double> taps[2];   // per channel, in time order
  };
  const Row rows[] = {
      {"both.wav", {0.0f, 0.0f, 0.5f, 0.1f, 0.25f, 0.3f, 0.0f, 0.0f}, {{2.0 / 3.0, 1.0 / 3.0}, {0.25, 0.75}}},
      {"left.wav", {0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.01f, 0.0f}, {{1.0, -1.0}, {0.0, 0.0}}},
      {"right.wav", {0.0f, 0.02f, 0.0f, 0.5f, 0.0f, 0.25f}, {{0.0, 0.0}, {2.0 / 3.0, 1.0 / 3.0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelWriteTestImpulse(this->impulsePath(row.name), row.frames, 2, 48000);
    qelcConvolver<T, TypeParam::P> conv(this->impulsePath(row.name), 48000.0f, -32.0f);
    ASSERT_EQ(conv.m_iLength, 2);
    for (int32_t c = 0; c < 2; ++c) {
      for (int32_t d = 0; d < 2; ++d) {
        const double stored = static_cast<double>(conv.m_pImpulse[c][1 - d]);
        const double heard = static_cast<double>(conv.processSample(d == 0 ? T(1) : T(0), c));
        EXPECT_NEAR(stored, row.taps[c][static_cast<size_t>(d)], 1e-6) << c << " " << d;
        EXPECT_NEAR(heard, row.taps[c][static_cast<size_t>(d)], 1e-6) << c << " " << d;
        if (row.taps[c][static_cast<size_t>(d)] == 0.0) {
          EXPECT_EQ(stored, 0.0);
        }
      }
    }
  }
}

// A file rate so low that resampling would make it enormous is refused with a message.
TYPED_TEST(ConvolverLoad, ResampledLengthIsCapped) {
  using T = typename TypeParam::T;
  const std::string path = this->impulsePath("slow.wav");
  qelWriteTestImpulse(path, std::vector<float>(1000, 0.5f), 1, 1);
  qelcConvolver<T, TypeParam::P> conv(path, 48000.0f, -32.0f);
  EXPECT_EQ(conv.m_iLength, 0);
  EXPECT_NE(conv.failure().find("is longer than 4 seconds"), std::string::npos) << conv.failure();
  qelcConvolver<T, TypeParam::P> zero(this->impulsePath("slow.wav"), 0.0f, -32.0f);
  EXPECT_EQ(zero.m_iLength, 0);
  EXPECT_FALSE(zero.failure().empty());
}

// Long impulses run their late taps by partitioned FFT: the output is the direct sum's
// (in double precision), up to rounding, from the very first sample (no latency), across
// block boundaries and for lengths around each engine's split (above 128 taps in the float
// engine, 64 in the double) and its partition sizes (64 and 512; 32 and 256). The bound is
// a few hundred units of rounding of the sum of the taps' magnitudes (inputs lie in -1..1):
// the transforms add rounding of the order of their log2 length per product.
TYPED_TEST(ConvolverLoad, LongImpulsesMatchTheDirectSum) {
  using T = typename TypeParam::T;
  const double tolerance = std::is_same_v<T, float> ? 2e-5 : 1e-12;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int32_t length : {64, 65, 128, 129, 191, 256, 257, 512, 513, 640, 1000, 1684}) {
    SCOPED_TRACE(length);
    std::vector<T> g(static_cast<size_t>(length));
    for (T& v : g) v = static_cast<T>(value(random));
    g[0] = T(1);
    g[static_cast<size_t>(length) - 1] = T(0.5);
    qelcConvolver<T, TypeParam::P> conv("", 48000.0f, -32.0f);
    conv.prepareImpulse(g.data(), length, 1, 48000.0f, 48000.0f, -std::numeric_limits<float>::max());
    ASSERT_EQ(conv.m_iLength, length);
    std::vector<double> h(static_cast<size_t>(length));  // the normalised impulse in time order
    for (int32_t d = 0; d < length; ++d) h[d] = static_cast<double>(conv.m_pImpulse[0][length - 1 - d]);
    std::vector<double> x(3 * static_cast<size_t>(length) + 300);
    for (double& v : x) v = static_cast<double>(static_cast<T>(value(random)));
    double scale = 0;
    for (double v : h) scale += std::fabs(v);
    for (size_t n = 0; n < x.size(); ++n) {
      double want = 0;
      for (int32_t d = 0; d < length && d <= static_cast<int32_t>(n); ++d) want += h[d] * x[n - d];
      const double y = static_cast<double>(conv.processSample(static_cast<T>(x[n]), 0));
      ASSERT_NEAR(y, want, tolerance * scale) << n;
    }
  }
}

// The module runs whole blocks: any split of the input into blocks, across the partition
// boundaries and the line's wrap, gives the bits of single steps.
TYPED_TEST(ConvolverLoad, BlocksGiveTheBitsOfSingleSteps) {
  using T = typename TypeParam::T;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int32_t length : {40, 421, 1684}) {
    SCOPED_TRACE(length);
    std::vector<T> g(static_cast<size_t>(length));
    for (T& v : g) v = static_cast<T>(value(random));
    g[0] = T(1);
    g[static_cast<size_t>(length) - 1] = T(0.5);
    qelcConvolver<T, TypeParam::P> steps("", 48000.0f, -32.0f), blocks("", 48000.0f, -32.0f);
    for (auto* conv : {&steps, &blocks})
      conv->prepareImpulse(g.data(), length, 1, 48000.0f, 48000.0f, -std::numeric_limits<float>::max());
    std::vector<T> x(5000);
    for (T& v : x) v = static_cast<T>(value(random));
    std::vector<T> y = x;
    const int32_t sizes[] = {128, 1, 7, 333, 64, 1000, 31};
    size_t at = 0;
    for (size_t k = 0; at < y.size(); ++k) {
      const int32_t n = std::min<int32_t>(sizes[k % std::size(sizes)], static_cast<int32_t>(y.size() - at));
      blocks.processBlock(y.data() + at, n, 0);
      at += static_cast<size_t>(n);
    }
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], steps.processSample(x[i], 0)) << i;
  }
}
