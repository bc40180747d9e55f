/*
 * Tests the way from a module to an impulse response file: render the response, normalise and trim
 * it, then save it as stereo float WAV. The samples are interleaved, and the frame count travels
 * beside them as an in-out argument, so an index into the buffer is twice the frame number. Saved
 * files are checked both through libsndfile and by reading header bytes directly. save reports
 * success with an empty string and failure with a message.
 */
#include "convolver/measure/qelImpulseFile.h"
#include "convolver/measure/qelOfflineRun.h"

#include "support/qelFakeMeasuredModule.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

using Kind = qelFakeMeasuredModule::Kind;

struct ReadBack {
  SF_INFO info{};
  std::vector<float> samples;
};

// If the file cannot be opened, the result keeps its zeroed info and empty samples, so the
// comparisons in the test fail instead of crashing.
ReadBack readWithSndfile(const std::string& path) {
  ReadBack r;
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.info);
  if (!f) return r;
  r.samples.resize(static_cast<size_t>(r.info.frames * r.info.channels));
  sf_readf_float(f, r.samples.data(), r.info.frames);
  sf_close(f);
  return r;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is cast before the shift because a byte promotes to signed int, and 128 or more
  // shifted by 24 would reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(ImpulseRender, RendersWholeBlocksForASecondInsideBracketAndLock) {
  qelFakeMeasuredModule module;
  int32_t frames = 0;
  const std::vector<float> out = qelOfflineRun::renderImpulse(module, frames);
  // 44100 / 1024 is 43.07, rounded up to 44 whole blocks. The same rule gives 173 blocks at
  // 176400.
  EXPECT_EQ(frames, 45056);  // 44 blocks at 44100
  ASSERT_EQ(out.size(), 2u * 45056u);
  // Interleaved positions 200 and 201 are left and right of frame 100, where the impulse sits.
  EXPECT_EQ(out[200], 1.0f);
  EXPECT_EQ(out[201], 1.0f);
  // Twice the 44 blocks that are returned: as many again run through the module without appearing
  // in the output.
  EXPECT_EQ(module.countOf("frames 1024/2"), 88);
  // The lock is released before the bracket closes.
  ASSERT_GE(module.log.size(), 2u);
  EXPECT_EQ(module.log[0], "begin");
  EXPECT_EQ(module.log[1], "lock");
  EXPECT_EQ(module.log[module.log.size() - 2], "unlock");
  EXPECT_EQ(module.log.back(), "end");

  qelFakeMeasuredModule fast(Kind::kIdentity, 1.0, 176400.0f);
  qelOfflineRun::renderImpulse(fast, frames);
  EXPECT_EQ(frames, 173 * 1024);
}

TEST(ImpulseRender, NormaliseAndTrim) {
  qelFakeMeasuredModule identity;
  int32_t frames = 0;
  std::vector<float> out = qelOfflineRun::renderImpulse(identity, frames);
  qelImpulseFile::normaliseAndTrim(out, frames);
  // The silence before the impulse is cut as well as the tail, so an identity response shrinks to
  // a single frame.
  ASSERT_EQ(frames, 1);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], 1.0f);

  qelFakeMeasuredModule half(Kind::kOnePole, 0.5);
  out = qelOfflineRun::renderImpulse(half, frames);
  qelImpulseFile::normaliseAndTrim(out, frames);
  // 0.5^(n+1) normalised to 0.5^n: the last frame at or above exp(-48 / 8.656).
  const float t = static_cast<float>(std::exp(-48.0 / 8.656));
  // The peak of 0.5 is scaled to 1. The threshold is about 0.0039058 and 0.5^8 is 0.0039063, so
  // frame 8 is just kept and nine frames remain.
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_GE(out[2 * (frames - 1)], t);
  EXPECT_LT(std::pow(0.5, frames), t);

  // Both kinds end with no frames. With opposite channels neither side is silent by itself, but
  // their sum is, and there is no peak to normalise by.
  for (Kind k : {Kind::kSilent, Kind::kOpposite}) {
    qelFakeMeasuredModule module(k);
    out = qelOfflineRun::renderImpulse(module, frames);
    qelImpulseFile::normaliseAndTrim(out, frames);
    EXPECT_EQ(frames, 0);
  }
}

class ImpulseSave : public ::testing::Test {
 protected:
  std::string dir = qelTestMakeTempDir("impulse");
  std::string path(const char* name) const { return dir + "/" + name; }
};

TEST_F(ImpulseSave, WritesStereoFloatThatAnIndependentReaderReads) {
  const std::vector<float> s = {1.0f, 0.5f, -0.25f, 0.125f, 0.0f, -1.0f};
  EXPECT_EQ(qelImpulseFile::save(path("ir.wav"), s, 3, 48000), "");
  const ReadBack r = readWithSndfile(path("ir.wav"));
  EXPECT_EQ(r.info.frames, 3);
  EXPECT_EQ(r.info.channels, 2);
  EXPECT_EQ(r.info.samplerate, 48000);
  EXPECT_EQ(r.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(r.samples, s);

  const std::vector<uint8_t> b = bytesOf(path("ir.wav"));
  // Makes sure the fixed header offsets below exist before they are read.
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(le16(b, 20), 3);               // IEEE float
  EXPECT_EQ(le16(b, 22), 2);               // channels
  EXPECT_EQ(le32(b, 24), 48000u);          // rate
  EXPECT_EQ(le32(b, 28), 2u * 48000 * 4);  // byte rate
  EXPECT_EQ(le16(b, 32), 8);               // block align
  EXPECT_EQ(le16(b, 34), 32);              // bits
}

TEST_F(ImpulseSave, RefusesEmptyResponsesAndReportsCreationFailure) {
  const std::vector<float> none;
  const wxString empty = qelImpulseFile::save(path("silent.wav"), none, 0, 44100);
  EXPECT_FALSE(empty.empty());
  // The refusal comes before the file is created, so no empty file is left behind.
  EXPECT_FALSE(std::ifstream(path("silent.wav")).good());

  const std::vector<float> s = {1.0f, 1.0f};
  EXPECT_EQ(qelImpulseFile::save(path("missing/dir/ir.wav"), s, 1, 44100), "Could not create file.");
}

}  // namespace
