/*
 * Checks wave files byte by byte as they are written, sample by sample as they are read, and then
 * in round trips through both. Written files are compared with bytes put together by the test
 * helpers, and the reading tests start from such bytes, so a mistake shared by writer and reader
 * still shows. A writer leaves the target path alone until it is closed or destroyed, which is why
 * the tests end its scope or call close before they look at the file. A reader walks the chunks
 * forward only, so searching for one gives up those before it.
 */
#include "framework/qelDitherSamples.h"
#include "framework/qelmmFileHandling.h"
#include "qelWaveTestFiles.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>

namespace {

using namespace qelWaveTest;

std::string pathIn(const std::string& name) { return qelTestDataDir() + "/" + name; }

// Copies the value out with memcpy because the offset need not be aligned for S. The bytes are
// taken in the order of the machine, so the numbers expected below suppose a little-endian one.
// The caller has to keep offset + sizeof(S) within b.
template <typename S>
S at(const Bytes& b, size_t offset) {
  S v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// Keeps the exact bits of the samples, so files can be compared without a tolerance.
Bytes floatBytes(const std::vector<float>& samples) {
  Bytes b(samples.size() * 4);
  std::memcpy(b.data(), samples.data(), b.size());
  return b;
}

// kRiffAlias takes the riffFile branch as well: a file of that kind is expected to have the same
// bytes as one of kRiff.
Bytes fileFor(int32_t kind, const std::vector<Chunk>& chunks) {
  return kind == qelContainerKind::kWave64 ? wave64File(chunks) : riffFile(chunks);
}

const int32_t kKinds[] = {qelContainerKind::kRiff, qelContainerKind::kWave64, qelContainerKind::kRiffAlias};

TEST(WaveWriting, FloatWaveRiffLayout) {
  const std::string path = pathIn("measured.wav");
  const std::vector<float> samples = {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f};
  {
    // close is not called here, so the destructor has to finish the file, and the block must end
    // before the path is read.
    qelmmFileHandling w(path, qelContainerKind::kRiff, true);
    ASSERT_TRUE(w.isOpen());
    ASSERT_TRUE(w.writeFloatWave(samples.data(), 3, 2, 44100));
  }
  const Bytes b = readFile(path);
  // 44 is 12 for the outer header, 8 + 16 for fmt and 8 for the data header; 24 is 3 frames x 2
  // channels x 4 bytes.
  ASSERT_EQ(b.size(), 44u + 24u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(at<uint32_t>(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(at<uint32_t>(b, 16), 16u);
  EXPECT_EQ(at<int16_t>(b, 20), 3);         // IEEE float
  EXPECT_EQ(at<int16_t>(b, 22), 2);         // channels
  EXPECT_EQ(at<uint32_t>(b, 24), 44100u);   // sample rate
  EXPECT_EQ(at<uint32_t>(b, 28), 352800u);  // rate x channels x 4
  EXPECT_EQ(at<int16_t>(b, 32), 8);         // block align
  EXPECT_EQ(at<int16_t>(b, 34), 32);        // bits
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(at<uint32_t>(b, 40), 24u);
  EXPECT_EQ(Bytes(b.begin() + 44, b.end()), floatBytes(samples));
  // Ties riffFile to the fields checked one by one above, so later tests can compare with its
  // output alone.
  EXPECT_EQ(b, riffFile({{"fmt ", formatPayload(3, 2, 44100, 32)}, {"data", floatBytes(samples)}}));
}

TEST(WaveWriting, FloatWaveWave64Layout) {
  const std::string path = pathIn("measured.w64");
  const std::vector<float> samples = {0.5f, -0.5f, 0.25f};
  {
    qelmmFileHandling w(path, qelContainerKind::kWave64, true);
    ASSERT_TRUE(w.isOpen());
    ASSERT_TRUE(w.writeFloatWave(samples.data(), 3, 1, 48000));
  }
  const Bytes b = readFile(path);
  ASSERT_EQ(b.size(), 120u);  // 104 before the samples, 12 sample bytes, 4 zeros to a multiple of 8
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), Bytes(std::begin(kRiffGuid), std::end(kRiffGuid)));
  // Sizes in Wave64 include their own headers, unlike those in RIFF. The outer size is the full
  // 120 bytes, and each chunk adds 24 for its GUID and length: 40 for fmt, 36 for data. The 4
  // padding zeros count in the outer size but not in that of the data chunk.
  EXPECT_EQ(at<uint64_t>(b, 16), b.size());  // the whole file
  EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 40), guidOf("wave"));
  EXPECT_EQ(Bytes(b.begin() + 40, b.begin() + 56), guidOf("fmt "));
  EXPECT_EQ(at<uint64_t>(b, 56), 16u + 24u);
  EXPECT_EQ(Bytes(b.begin() + 80, b.begin() + 96), guidOf("data"));
  EXPECT_EQ(at<uint64_t>(b, 96), 12u + 24u);
  EXPECT_EQ(Bytes(b.begin() + 104, b.begin() + 116), floatBytes(samples));
  EXPECT_EQ(Bytes(b.begin() + 116, b.end()), Bytes(4, 0));
  EXPECT_EQ(b, wave64File({{"fmt ", formatPayload(3, 1, 48000, 32)}, {"data", floatBytes(samples)}}));
}

// RIFF pads a chunk to an even length and Wave64 to a multiple of 8. The 3-byte cart chunk gets 1
// zero in RIFF and 5 in Wave64 (24 + 3 = 27, up to 32); the 2-byte fact chunk gets none and 6. The
// stored sizes leave the zeros out.
TEST(WaveWriting, OddChunksArePaddedWithZeros) {
  const Bytes odd = {1, 2, 3};
  for (int32_t kind : {qelContainerKind::kRiff, qelContainerKind::kWave64}) {
    const std::string path = pathIn("odd.wav");
    {
      qelmmFileHandling w(path, kind, true);
      ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kCart, odd.data(), 3));
      ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kFact, odd.data(), 2));
      ASSERT_TRUE(w.close());
    }
    EXPECT_EQ(readFile(path), fileFor(kind, {{"cart", odd}, {"fact", {1, 2}}})) << kind;
  }
}

struct SampleBytesCase {
  const char* name;
  int16_t tag;
  int16_t bits;
  int16_t channels;
  Bytes data;
  // One value per sample with the channels interleaved, so its size divided by channels is the
  // number of frames.
  std::vector<float> expected;
};

// The reader's conversion, checked against sample bytes built here.
TEST(WaveReading, ReadsEverySampleFormat) {
  // The divisors decide these values. 8-bit samples are centred on 127 and divided by 128, so 255
  // gives 1 and 0 gives -127/128. 16-bit samples are divided by 32767, which puts -32768 slightly
  // below -1. Wider integers are moved to the top of 32 bits and divided by 2147418112, which is
  // 32767 x 65536, so they share the 16-bit scale. Samples of 20 and 22 bits take three bytes, as
  // 24-bit ones do. Floats pass unchanged, even -2.
  const SampleBytesCase cases[] = {
      {"u8", 1, 8, 1, {127, 255, 0}, {0.0f, 1.0f, -0.9921875f}},
      {"i16", 1, 16, 2, {0xFF, 0x7F, 0x00, 0x80}, {1.0f, -32768.0f / 32767.0f}},
      {"i20 stereo",
       1,
       20,
       2,
       {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0},
       {1073741824.0f / 2147418112.0f, -1073741824.0f / 2147418112.0f}},
      {"i22", 1, 22, 1, {0x00, 0x00, 0x40}, {1073741824.0f / 2147418112.0f}},
      {"i24",
       1,
       24,
       1,
       {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F},
       {-2147483648.0f / 2147418112.0f, 2147483392.0f / 2147418112.0f}},
      {"i32", 1, 32, 1, {0x00, 0x00, 0xFF, 0x7F}, {1.0f}},
      {"f32", 3, 32, 1, floatBytes({0.125f, -2.0f}), {0.125f, -2.0f}},
      {"f64", 3, 64, 1, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, {0.5f}},
  };
  // The extensible header gives the same samples: most tools write it for 24 and 32 bits.
  // So does its ambisonic B-format sub-type (GUID 0000000t-0721-11d3-8644-c8c1ca000000),
  // in which hall impulses are often stored.
  const struct {
    const char* name;
    const Bytes* tail;  // of the sub-format GUID; null: the plain header
  } headers[] = {{"plain", nullptr}, {"extensible", &kStandardSubFormatTail}, {"B-format", &kBFormatSubFormatTail}};
  for (int32_t kind : kKinds) {
    for (const SampleBytesCase& c : cases) {
      for (const auto& header : headers) {
        SCOPED_TRACE(header.name);
        // The bit count is given twice, as the container size and as the valid bits, so no sample
        // has unused bits here. 22 is the extension size that an extensible header needs.
        const Bytes format = header.tail ? extensiblePayload(c.tag, c.channels, 22050, c.bits, c.bits, 22, header.tail)
                                         : formatPayload(c.tag, c.channels, 22050, c.bits);
        const std::string path = pathIn("in.wav");
        writeFile(path, fileFor(kind, {{"fmt ", format}, {"data", c.data}}));
        qelmmFileHandling r(path, kind, false);
        ASSERT_TRUE(r.isOpen()) << c.name;
        EXPECT_EQ(r.formatProblem(), "") << c.name;
        const int64_t frames = static_cast<int64_t>(c.expected.size()) / c.channels;
        EXPECT_EQ(r.getChannels(), c.channels) << c.name;
        EXPECT_EQ(r.getSampleRate(), 22050) << c.name;
        EXPECT_EQ(r.getFrameCount(), frames) << c.name;
        int32_t framesRead = -1;
        std::unique_ptr<float[]> s = r.readFloatSamples(1000, framesRead, qelChunkIndex::kData);
        ASSERT_NE(s, nullptr) << c.name << " kind " << kind;
        ASSERT_EQ(framesRead, frames) << c.name;
        // The comparison is exact, so a different divisor or a different order of rounding fails
        // even where the error could not be heard.
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(s[i], c.expected[i]) << c.name << " " << i;
      }
    }
  }
}

struct RoundTripCase {
  const char* name;
  int16_t tag;
  int16_t bits;
  int32_t code;
  // Largest error allowed per sample: two steps of the format for 8 and 16 bits, where dither and
  // rounding add up, and none for the float formats.
  float tolerance;
};

// Written with the chunk writer in the sample format, read back as floats.
TEST(WaveRoundTrip, EveryFormatBothContainers) {
  const RoundTripCase cases[] = {
      {"u8", 1, 8, 1, 2.0f / 128}, {"i16", 1, 16, 3, 2.0f / 32767}, {"i20", 1, 20, 5, 1e-6f}, {"i22", 1, 22, 7, 1e-6f},
      {"i24", 1, 24, 9, 1e-6f},    {"i32", 1, 32, 11, 1e-6f},       {"f32", 3, 32, 13, 0.0f}, {"f64", 3, 64, 19, 0.0f},
  };
  const int32_t frames = 301;
  const int16_t channels = 2;
  std::vector<float> signal(frames * channels);
  // The index runs over interleaved samples, so the two channels differ and a swap of them would
  // show. The peak of 0.9 leaves room below full scale for the dither.
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = 0.9f * std::sin(0.05f * static_cast<float>(i));
  for (int32_t kind : kKinds) {
    for (const RoundTripCase& c : cases) {
      // The dither error lives in a global array that outlasts a conversion. Clearing it makes
      // each format start alike, whatever was converted before it.
      std::fill(std::begin(qelDitherError), std::end(qelDitherError), 0.0f);
      Bytes data(signal.size() * qelDitherSamples::bytesPerSample(c.code));
      // 13 is the code of 32-bit float in the table above, the format of signal; c.code is the
      // format to write.
      ASSERT_TRUE(qelDitherSamples(13, c.code).convert(signal.data(), data.data(), frames, channels));
      const Bytes format = formatPayload(c.tag, channels, 96000, c.bits);
      const std::string path = pathIn("trip.wav");
      {
        qelmmFileHandling w(path, kind, true);
        ASSERT_TRUE(w.isOpen());
        // The format has to come before the data, because the reader cannot go back for it once it
        // has passed the data chunk.
        ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kFmt, format.data(), 16));
        ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kData, data.data(), static_cast<int64_t>(data.size())));
        ASSERT_TRUE(w.close());
      }
      // Checking the bytes before reading them back tells a writing error from a reading error.
      EXPECT_EQ(readFile(path), fileFor(kind, {{"fmt ", format}, {"data", data}})) << c.name;
      qelmmFileHandling r(path, kind, false);
      ASSERT_TRUE(r.isOpen());
      EXPECT_EQ(r.getFrameCount(), frames) << c.name;
      int32_t framesRead = 0;
      std::unique_ptr<float[]> s = r.readFloatSamples(frames, framesRead, qelChunkIndex::kData);
      ASSERT_NE(s, nullptr) << c.name;
      ASSERT_EQ(framesRead, frames);
      for (size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(s[i], signal[i], c.tolerance) << c.name << " " << i;
    }
  }
}

TEST(WaveReading, MaxFramesTakesTheFirstFrames) {
  const std::vector<float> samples = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::string path = pathIn("eight.wav");
  writeFile(path, riffFile({{"fmt ", formatPayload(3, 2, 44100, 32)}, {"data", floatBytes(samples)}}));
  qelmmFileHandling r(path, 1, false);
  int32_t framesRead = 0;
  std::unique_ptr<float[]> s = r.readFloatSamples(3, framesRead, qelChunkIndex::kData);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(framesRead, 3);
  // Three frames of two channels are six floats.
  EXPECT_EQ(std::vector<float>(s.get(), s.get() + 6), std::vector<float>(samples.begin(), samples.begin() + 6));
  for (int32_t bad : {0, -1}) {
    // A count other than 0 is put in first, so that the check shows the failed call has reset it.
    framesRead = 99;
    EXPECT_EQ(r.readFloatSamples(bad, framesRead, qelChunkIndex::kData), nullptr) << bad;
    EXPECT_EQ(framesRead, 0);
  }
  EXPECT_EQ(r.readFloatSamples(4, framesRead, 99), nullptr);  // no such table index
}

TEST(WaveReading, PadByteIsSkippedWithAWarning) {
  const std::string path = pathIn("padded.wav");
  writeFile(path, riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"cart", {1, 2, 3}}, {"data", {0xFF, 0x7F}}}));
  qelTestLogRecorder log;
  qelmmFileHandling r(path, 1, false);
  // The cart payload ends at offset 12 + 24 + 8 + 3 = 47, and the data header starts at 48.
  // Counting the frames has to step over that byte to find the data chunk.
  EXPECT_EQ(r.getFrameCount(), 1);
  EXPECT_TRUE(logContains(log, "File pointer is not aligned. Jumping forward 1 bytes"));
  int32_t n = 0;
  std::unique_ptr<float[]> s = r.readFloatSamples(10, n, qelChunkIndex::kData);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s[0], 1.0f);
}

TEST(WaveChunkWalk, FindChunkNeverRewinds) {
  const std::string path = pathIn("walk.wav");
  writeFile(path, riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", {0, 0}}}));
  qelmmFileHandling r(path, 1, false);
  // The outer header takes 12 bytes and the chunk header 8, so the fmt payload cannot start before
  // offset 20.
  EXPECT_GE(r.findChunkPositionByIndex(qelChunkIndex::kFmt), 20);
  // The walk already stands in fmt, so a second search for it goes on from there and runs to the
  // end of the file. That uses up the data chunk, which is why the next search fails although the
  // chunk exists.
  EXPECT_FALSE(r.findChunkByIndex(qelChunkIndex::kFmt));
  EXPECT_EQ(r.findChunkPositionByIndex(qelChunkIndex::kData), -1);  // the walk has ended
}

TEST(WaveChunkWalk, NextChunkHandsOutPayloadsAndIndices) {
  for (int32_t kind : {qelContainerKind::kRiff, qelContainerKind::kWave64}) {
    const std::string path = pathIn("chunks.wav");
    writeFile(
        path,
        fileFor(kind,
                {{"fmt ", formatPayload(1, 1, 8000, 16)}, {"zzzz", {9, 9}}, {"LIST", {1, 2, 3}}, {"data", {5, 6}}}));
    qelmmFileHandling r(path, kind, false);
    std::unique_ptr<uint8_t[]> payload;
    // These starting values match none of the results below, so each check shows that the call has
    // set them.
    int32_t size = -1;
    int32_t index = -2;
    ASSERT_TRUE(r.nextChunk(payload, size, index));
    EXPECT_EQ(index, qelChunkIndex::kFmt);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(at<uint32_t>(Bytes(payload.get(), payload.get() + 16), 4), 8000u);
    ASSERT_TRUE(r.nextChunk(payload, size, index));
    // A chunk that is not in the table still returns true, with index -1, size 0 and no payload,
    // so the walk can go on. A caller has to look at the index before it touches the payload.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(payload, nullptr);
    ASSERT_TRUE(r.nextChunk(payload, size, index));
    EXPECT_EQ(index, qelChunkIndex::kList);
    // The size is 3, without the padding that follows the chunk in the file.
    EXPECT_EQ(Bytes(payload.get(), payload.get() + size), (Bytes{1, 2, 3}));
    ASSERT_TRUE(r.nextChunk(payload, size, index));
    EXPECT_EQ(index, qelChunkIndex::kData);
    char name[8] = {};
    // name receives the four letters and a terminating zero, so the buffer needs room for five
    // characters.
    EXPECT_EQ(r.getChunkIdIndex(name), qelChunkIndex::kData);
    EXPECT_STREQ(name, "data");
    // A null id asks for the chunk the walk stands in, here still the data chunk handed out last.
    EXPECT_EQ(r.getChunkName(nullptr), "data");
    EXPECT_FALSE(r.nextChunk(payload, size, index));
  }
}

TEST(WaveChunkWalk, ChunkNames) {
  const std::string path = pathIn("names.wav");
  writeFile(path, riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}}));
  qelmmFileHandling r(path, 1, false);
  EXPECT_EQ(r.getChunkName(nullptr), "Unknown!");  // no chunk entered
  EXPECT_EQ(r.getChunkName(r.chunkId(qelChunkIndex::kQele)), "qele");
  ASSERT_TRUE(r.findChunkByIndex(qelChunkIndex::kFmt));
  EXPECT_EQ(r.currentChunkId(), 0x20746d66);  // "fmt " as a little-endian code
}

TEST(WaveWriting, OldFileStaysUntilTheNewOneIsComplete) {
  const std::string dir = qelTestMakeTempDir("wave-replace");
  const std::string path = dir + "/impulse.wav";
  writeFile(path, {'o', 'l', 'd'});
  const float one = 1.0f;
  {
    qelmmFileHandling w(path, 1, true);
    ASSERT_TRUE(w.isOpen());
    ASSERT_TRUE(w.writeFloatWave(&one, 1, 1, 44100));
    // All samples have been written by now, but the path keeps its old content until close puts
    // the new file in its place.
    EXPECT_EQ(readFile(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(w.close());
  }
  // 44 bytes of headers and one float of 4.
  EXPECT_EQ(readFile(path).size(), 48u);
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

// Files may grow to a few hundred bytes while it lives, so writes beyond fail for real.
class FileSizeLimit {
 public:
  // The limit and the signal handler belong to the whole process, so while this object lives they
  // affect all other file output as well. Keep its scope short.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error, which is what the test needs.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    // Only the soft limit goes down. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }

 private:
  rlimit m_saved{};
  void (*m_handler)(int);
};

TEST(WaveWriting, FailedWriteKeepsTheOldFile) {
  const std::string dir = qelTestMakeTempDir("wave-fail");
  const std::string path = dir + "/impulse.wav";
  writeFile(path, {'o', 'l', 'd'});
  const std::vector<float> samples(1000, 0.5f);
  {
    qelmmFileHandling w(path, 1, true);
    ASSERT_TRUE(w.isOpen());
    // Set once the writer is open, so it is the writing that fails: 44 + 4000 bytes do not fit in
    // 300. Being declared after w, it is destroyed first, and the writer's destructor runs without
    // the limit.
    FileSizeLimit limit(300);
    EXPECT_FALSE(w.writeFloatWave(samples.data(), 1000, 1, 44100));
    // close has to report the failure too, and it must not put the incomplete file in place of the
    // old one.
    EXPECT_FALSE(w.close());
  }
  EXPECT_EQ(readFile(path), (Bytes{'o', 'l', 'd'}));
  // The old file is the only entry, so the unfinished temporary one has been removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(WaveWriting, UncreatableAndDeletedFiles) {
  qelmmFileHandling missingFolder(pathIn("no/such/folder.wav"), 1, true);
  EXPECT_FALSE(missingFolder.isOpen());
  // There are no samples to point to, so the call has to notice that the file is not open before
  // it uses the pointer.
  EXPECT_FALSE(missingFolder.writeFloatWave(nullptr, 0, 1, 44100));

  const std::string path = pathIn("gone.wav");
  writeFile(path, {'o', 'l', 'd'});
  {
    qelmmFileHandling w(path, 1, true);
    // Deleting through the writer removes the file that was at the path before, along with the
    // writer's own unfinished one.
    EXPECT_TRUE(w.deleteFile());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // Holds only if the test folder had no entries when this test began. It also shows that the
  // missing folder above was not created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(qelTestDataDir()), {}), 0);
}

TEST(WaveRewrite, ReplacesAPayloadOfTheSameLength) {
  const std::string path = pathIn("rewrite.wav");
  const Bytes before = {1, 2, 3, 4};
  const Bytes after = {9, 8, 7, 6};
  const Bytes other = {5, 5};
  {
    qelTestLogRecorder log;
    qelmmFileHandling w(path, 1, true);
    ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kData, before.data(), 4));
    ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kCart, other.data(), 2));
    // The cart chunk follows directly, so the payload can be replaced in place only by one of
    // equal length. A longer one would run into cart, and a shorter one would no longer match the
    // stored size.
    EXPECT_FALSE(w.rewriteChunkByIndex(qelChunkIndex::kData, after.data(), 3));  // length differs
    EXPECT_FALSE(w.rewriteChunkByIndex(qelChunkIndex::kData, after.data(), 5));
    // No bext chunk has been written, so this call has the right to fail and to log why.
    EXPECT_FALSE(w.rewriteChunkByIndex(qelChunkIndex::kBext, after.data(), 4));
    EXPECT_TRUE(logContains(log, "Chunk to be re-written was not found in file"));
    EXPECT_TRUE(w.rewriteChunkByIndex(qelChunkIndex::kData, after.data(), 4));
    // The position is restored: the next chunk follows the last one written.
    ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kFact, other.data(), 2));
    ASSERT_TRUE(w.close());
  }
  EXPECT_EQ(readFile(path), riffFile({{"data", after}, {"cart", other}, {"fact", other}}));
}

TEST(WaveContainer, UnknownKindsFailToOpen) {
  const std::string path = pathIn("kind.wav");
  writeFile(path, riffFile({{"fmt ", formatPayload(1, 1, 8000, 16)}, {"data", {0, 0}}}));
  // The file is well formed, so the kind alone causes the refusal.
  for (int32_t kind : {0, 4, -1}) {
    qelmmFileHandling r(path, kind, false);
    EXPECT_FALSE(r.isOpen()) << kind;
    EXPECT_EQ(r.getChannels(), 0);
    qelmmFileHandling w(pathIn("never.wav"), kind, true);
    EXPECT_FALSE(w.isOpen()) << kind;
  }
  // A writer of an unknown kind must not leave even an empty file at its path.
  EXPECT_FALSE(std::filesystem::exists(pathIn("never.wav")));
}

}  // namespace
