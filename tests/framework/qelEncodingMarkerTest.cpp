/*
 * Checks how a marker chunk in a sound file selects the byte key that scrambles its data chunk. A
 * payload starting with digits gives a key integer, anything else gives a text and leaves the
 * samples plain. The tests build files in memory with the chunk helpers and read them through
 * qelmmFileHandling, or write through it and compare the bytes on disk. The writer has to be
 * closed before its file is read back. The last two tests cover the key table and the scrambling
 * function directly.
 */
#include "framework/qelEncodingKeys.h"
#include "framework/qelmmFileHandling.h"
#include "qelWaveTestFiles.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace qelWaveTest;

// The length comes from strlen, so the bytes carry no terminating zero; tests that want zero
// filling resize the result themselves.
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

struct DecimalCase {
  const char* input;
  int32_t expected;
};

TEST(EncodingMarker, ParseDecimalTakesLeadingDigitsOnly) {
  // Parsing stops before the digit that would overflow int32_t instead of wrapping: 2147483648
  // keeps its first nine digits, 214748364. Eleven nines keep nine, because ten nines already
  // exceed 2147483647. A leading blank or sign is not a digit, so the result is 0.
  const DecimalCase cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"007", 7},
      {" 5", 0},
      {"-5", 0},
      {"2147483647", 2147483647},
      {"2147483648", 214748364},
      {"99999999999", 999999999},
      {"3\0"
       "9",
       3},
  };
  for (const DecimalCase& c : cases) {
    const Bytes b = text(c.input);
    EXPECT_EQ(qelParseDecimal(b.data(), b.size()), c.expected) << '"' << c.input << '"';
  }
  // No zero ends this array, so only the length argument can stop the parser: two of the four
  // digits give 12.
  const uint8_t fourDigits[] = {'1', '2', '3', '4'};
  EXPECT_EQ(qelParseDecimal(fourDigits, 2), 12);  // never past the given length
}

// An integer of 0 with found true means the chunk exists but names no key; the text may then be
// empty too.
struct MarkerCase {
  const char* name;
  std::optional<Bytes> payload;  // none: no marker chunk
  bool found;
  int32_t integer;
  std::string text;
};

TEST(EncodingMarker, ReadsIntegerOrText) {
  Bytes padded = text("7");
  padded.resize(128, 0);
  Bytes long200(200, 'x');
  const MarkerCase cases[] = {
      {"no marker", std::nullopt, false, 0, ""},
      {"digits then letters", text("12abc"), true, 12, ""},
      {"letters only", text("studio"), true, 0, "studio"},
      {"zero-filled 128 bytes", padded, true, 7, ""},
      {"text stops at the first zero", Bytes{'a', 'b', 0, 'c'}, true, 0, "ab"},
      {"only 128 bytes are read", long200, true, 0, std::string(128, 'x')},
      {"empty", Bytes{}, true, 0, ""},
  };
  // One 16-bit little-endian sample, 0x4000 = 16384, which is expected to read back as 16384 /
  // 32767.
  const Bytes samples = {0x00, 0x40};
  for (const MarkerCase& c : cases) {
    std::vector<Chunk> chunks;
    if (c.payload) chunks.push_back({"qele", *c.payload});
    chunks.push_back({"fmt ", formatPayload(1, 1, 8000, 16)});
    chunks.push_back({"data", samples});
    const std::string path = qelTestDataDir() + "/marker.ewav";
    writeFile(path, riffFile(chunks));
    qelmmFileHandling r(path, 1, false);
    ASSERT_TRUE(r.isOpen()) << c.name;
    EXPECT_EQ(r.encodingInteger(), c.integer) << c.name;
    EXPECT_EQ(r.encodingString().utf8_string(), c.text) << c.name;
    // Both outputs start with values no row expects, so the row without a marker also proves that
    // they are reset to 0 and empty text when nothing is found.
    int32_t integer = -1;
    wxString markerText = "stale";
    EXPECT_EQ(r.readEncodingMarker(integer, markerText), c.found) << c.name;
    EXPECT_EQ(integer, c.integer) << c.name;
    EXPECT_EQ(markerText.utf8_string(), c.text) << c.name;
    // Positioned on the first chunk again afterwards.
    EXPECT_EQ(r.findChunkPositionByIndex(qelChunkIndex::kFmt) >= 12, true) << c.name;
    // A marker without a key integer leaves the samples as they are.
    if (c.integer == 0) {
      // Four frames are requested though the file holds one. Rows with a key integer skip this
      // check because their samples were stored unscrambled here, and reading would apply the key
      // to them.
      int32_t n = 0;
      std::unique_ptr<float[]> s = r.readFloatSamples(4, n, qelChunkIndex::kData);
      ASSERT_NE(s, nullptr) << c.name;
      EXPECT_EQ(s[0], 16384.0f / 32767.0f) << c.name;
    }
  }
}

// Written with a key integer, the data chunk is scrambled on disk and read back plain.
TEST(EncodingMarker, RoundTripThroughEveryKey) {
  // Four values that floats hold exactly, so equality is fair; as stereo they make two frames, 16
  // bytes.
  const std::vector<float> samples = {0.5f, -0.25f, 0.125f, 1.0f};
  Bytes plain(samples.size() * 4);
  std::memcpy(plain.data(), samples.data(), plain.size());
  const Bytes format = formatPayload(3, 2, 44100, 32);
  for (int32_t kind : {qelContainerKind::kRiff, qelContainerKind::kWave64}) {
    // Starts at 1 because integer 0 stands for a plain file and has no scrambling to check.
    for (int32_t integer = 1; integer < static_cast<int32_t>(qelEncodingKeys.size()); ++integer) {
      const std::string path = qelTestDataDir() + "/impulse.ewav";
      {
        qelmmFileHandling w(path, kind, true);
        ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kFmt, format.data(), 16));
        // The marker goes in ahead of the data chunk, so the key is set by the time the samples
        // are written. With a nonzero integer the text argument leaves no trace: the marker
        // expected below holds digits and zeros alone.
        ASSERT_TRUE(w.writeEncodingMarker(integer, "ignored"));
        ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kData, plain.data(), static_cast<int64_t>(plain.size())));
        ASSERT_TRUE(w.close());
      }
      Bytes scrambled = plain;
      // One key byte is XORed into each data byte, so applying the same key again restores the
      // original; writing and reading can share the operation.
      for (uint8_t& b : scrambled) b ^= qelEncodingKeys[static_cast<size_t>(integer)];
      Bytes marker(128, 0);
      const std::string digits = std::to_string(integer);
      std::memcpy(marker.data(), digits.data(), digits.size());
      const std::vector<Chunk> expected = {{"fmt ", format}, {"qele", marker}, {"data", scrambled}};
      EXPECT_EQ(readFile(path), kind == qelContainerKind::kWave64 ? wave64File(expected) : riffFile(expected))
          << integer;

      qelmmFileHandling r(path, kind, false);
      ASSERT_TRUE(r.isOpen());
      EXPECT_EQ(r.encodingInteger(), integer);
      int32_t n = 0;
      // Ten frames are asked for and n reports the two that exist; the buffer then holds 2 x 2
      // interleaved values.
      std::unique_ptr<float[]> s = r.readFloatSamples(10, n, qelChunkIndex::kData);
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(n, 2);
      EXPECT_EQ(std::vector<float>(s.get(), s.get() + 4), samples) << integer;

      // nextChunk unscrambles the data chunk too.
      qelmmFileHandling walk(path, kind, false);
      std::unique_ptr<uint8_t[]> payload;
      int32_t size = 0;
      int32_t index = -1;
      // The loop also ends when the chunks run out, so the index is asserted afterwards before the
      // payload is used.
      while (walk.nextChunk(payload, size, index) && index != qelChunkIndex::kData) {
      }
      ASSERT_EQ(index, qelChunkIndex::kData);
      EXPECT_EQ(Bytes(payload.get(), payload.get() + size), plain);
    }
  }
}

TEST(EncodingMarker, TextMarkerLeavesDataPlain) {
  const Bytes format = formatPayload(1, 1, 8000, 16);
  const Bytes data = {0xFF, 0x7F};
  const std::string path = qelTestDataDir() + "/named.ewav";
  {
    qelmmFileHandling w(path, 1, true);
    ASSERT_TRUE(w.writeEncodingMarker(0, "room"));
    // Integer 0 with an empty text succeeds but adds no chunk: the file compared below has a
    // single marker.
    ASSERT_TRUE(w.writeEncodingMarker(0, ""));  // nothing to write
    ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kFmt, format.data(), 16));
    ASSERT_TRUE(w.writeChunkByIndex(qelChunkIndex::kData, data.data(), 2));
    ASSERT_TRUE(w.close());
  }
  Bytes marker = text("room");
  marker.resize(128, 0);
  EXPECT_EQ(readFile(path), riffFile({{"qele", marker}, {"fmt ", format}, {"data", data}}));
  qelmmFileHandling r(path, 1, false);
  EXPECT_EQ(r.encodingInteger(), 0);
  EXPECT_EQ(r.encodingString(), "room");
}

TEST(EncodingMarker, IntegersOutsideTheKeyTableAreRefused) {
  const std::string path = qelTestDataDir() + "/refused.ewav";
  qelmmFileHandling w(path, 1, true);
  // The valid integers run from 0 to size - 1, so the table size itself is the first one refused.
  // A refused call leaves the writer's integer at 0.
  for (int32_t integer : {-1, static_cast<int32_t>(qelEncodingKeys.size()), 1000}) {
    EXPECT_FALSE(w.writeEncodingMarker(integer, "")) << integer;
    EXPECT_EQ(w.encodingInteger(), 0);
  }
  EXPECT_TRUE(qelIsKnownEncoding(static_cast<int32_t>(qelEncodingKeys.size()) - 1));
  EXPECT_FALSE(qelIsKnownEncoding(static_cast<int32_t>(qelEncodingKeys.size())));
}

TEST(EncodingMarker, KeysScrambleEveryByte) {
  EXPECT_EQ(qelEncodingKeys[0], 0);  // integer 0: a plain file
  // A zero key would make the XOR change nothing, and a file marked as scrambled would hold plain
  // samples.
  for (size_t i = 1; i < qelEncodingKeys.size(); ++i) EXPECT_NE(qelEncodingKeys[i], 0) << i;
  Bytes b = {1, 2, 3};
  qelScramble(b.data(), b.size(), 0);
  EXPECT_EQ(b, (Bytes{1, 2, 3}));
  qelScramble(b.data(), b.size(), 99);  // unknown: left alone
  EXPECT_EQ(b, (Bytes{1, 2, 3}));
}

}  // namespace
