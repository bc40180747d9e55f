/*
 * Checks sample conversion in both directions between native float, code 13, and the other
 * numbered formats, along with the rounding error carried from sample to sample. An even code from
 * 4 to 20 stands for the odd code before it with the bytes of each sample reversed. Most checks
 * pass through toFloat or fromFloats, which build a new converter for each call. The carried error
 * lives outside those converters in qelDitherError, one entry per channel, so the result of a call
 * can depend on the calls before it. Tests that compare exact integers therefore start from a
 * cleared array.
 */
#include "framework/qelDitherSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Clears the carried errors before each test. That happens once per test and not per table row, so
// loops that need a fresh start clear the array again themselves.
class DitherTest : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(std::begin(qelDitherError), std::end(qelDitherError), 0.0f); }
};

template <typename S>
Bytes bytesOf(S v) {
  Bytes b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

Bytes reversed(Bytes b) {
  std::reverse(b.begin(), b.end());
  return b;
}

// Converts a single mono sample. The preset -99 is a value no table row expects, so an output left
// unwritten shows up as a mismatch.
float toFloat(int32_t code, const Bytes& in) {
  float out = -99.0f;
  EXPECT_TRUE(qelDitherSamples(code, 13).convert(in.data(), &out, 1, 1));
  return out;
}

// Takes interleaved samples, whose number must be a multiple of channels, since the division would
// drop a partial last frame. The 0xEE fill makes unwritten bytes visible. The call leaves its
// rounding error in qelDitherError for the next one.
Bytes fromFloats(int32_t code, const std::vector<float>& in, int32_t channels = 1) {
  const int32_t frames = static_cast<int32_t>(in.size()) / channels;
  Bytes out(in.size() * qelDitherSamples::bytesPerSample(code), 0xEE);
  EXPECT_TRUE(qelDitherSamples(13, code).convert(in.data(), out.data(), frames, channels));
  return out;
}

// Integer value of a little-endian 3-byte container, as the upper bytes of an int32.
double wideValue(const uint8_t* b) {
  // The lowest byte stays zero and the container's top bit becomes the sign bit. For example 00 00
  // 40 gives 0x40000000, which is 1073741824.
  const uint32_t u = (uint32_t{b[0]} << 8) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 24);
  return static_cast<double>(static_cast<int32_t>(u));
}

struct ToFloatCase {
  const char* name;
  int32_t code;
  Bytes in;
  double expected;
  double tolerance;  // 0: exact
};

TEST_F(DitherTest, ToFloatTable) {
  // The expected values show the scales. Unsigned bytes are centred on 127 and divided by 128, so
  // 0 gives -127/128 = -0.9921875. 16-bit values are divided by 32767, and wider ones by
  // 2147418112, which is 32767 * 65536, so the extreme codes may lie slightly beyond 1.0.
  const ToFloatCase cases[] = {
      {"u8 midpoint", 1, {127}, 0.0, 0},
      {"u8 top", 1, {255}, 1.0, 0},
      {"u8 bottom", 1, {0}, -0.9921875, 0},
      {"s8 bottom", 2, {0x80}, -1.0, 0},
      {"s8 top", 2, {127}, 0.9921875, 0},
      {"i16 top", 3, bytesOf<int16_t>(32767), 1.0, 0},
      {"i16 bottom", 3, bytesOf<int16_t>(-32768), -1.0000305, 1e-7},
      {"i16 reversed", 4, reversed(bytesOf<int16_t>(32767)), 1.0, 0},
      {"i24 bottom", 9, {0x00, 0x00, 0x80}, -1.0000305, 1e-7},
      {"i24 top", 9, {0xFF, 0xFF, 0x7F}, 1.0000304, 1e-7},
      {"i24 reversed", 10, {0x80, 0x00, 0x00}, -1.0000305, 1e-7},
      {"i20 half", 5, {0x00, 0x00, 0x40}, 1073741824.0 / 2147418112.0, 1e-7},
      {"i22 half reversed", 8, {0x40, 0x00, 0x00}, 1073741824.0 / 2147418112.0, 1e-7},
      {"i32 top", 11, bytesOf<int32_t>(2147483647), 1.0000305, 1e-7},
      {"i32 reversed", 12, reversed(bytesOf<int32_t>(-2147418112)), -1.0, 0},
      {"float", 13, bytesOf<float>(0.25f), 0.25, 0},
      {"float reversed", 14, reversed(bytesOf<float>(-0.75f)), -0.75, 0},
      {"float 2^23", 15, bytesOf<float>(8388608.0f), 1.0, 0},
      {"float 2^23 reversed", 16, reversed(bytesOf<float>(-4194304.0f)), -0.5, 0},
      {"float 32767", 17, bytesOf<float>(32767.0f), 1.0, 0},
      {"float 32767 reversed", 18, reversed(bytesOf<float>(32767.0f)), 1.0, 0},
      {"double", 19, bytesOf<double>(0.5), 0.5, 0},
      {"double reversed", 20, reversed(bytesOf<double>(-0.125)), -0.125, 0},
  };
  for (const ToFloatCase& c : cases) {
    const float y = toFloat(c.code, c.in);
    if (c.tolerance == 0)
      EXPECT_EQ(y, static_cast<float>(c.expected)) << c.name;
    else
      EXPECT_NEAR(y, c.expected, c.tolerance) << c.name;
  }
}

struct FromFloatCase {
  const char* name;
  int32_t code;
  float in;
  Bytes expected;
};

TEST_F(DitherTest, FromFloatTable) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Byte formats scale by 128: 1.0 becomes 127 + 128 = 255 unsigned, but is held at 127 signed.
  // 16-bit output is cut towards zero, 0.5 * 32767 = 16383.5 giving 16383, and is limited to 32766
  // on both sides.
  const FromFloatCase cases[] = {
      {"u8 zero", 1, 0.0f, {127}},
      {"u8 top", 1, 1.0f, {255}},
      {"u8 bottom", 1, -1.0f, {0}},
      {"s8 top clamps to 127", 2, 1.0f, {127}},
      {"s8 bottom clamps to -127", 2, -1.0f, {0x81}},
      {"i16 full scale stops at 32766", 3, 1.0f, bytesOf<int16_t>(32766)},
      {"i16 half", 3, 0.5f, bytesOf<int16_t>(16383)},
      {"i16 bottom", 3, -1.0f, bytesOf<int16_t>(-32766)},
      {"i16 reversed", 4, 1.0f, reversed(bytesOf<int16_t>(32766))},
      {"i16 NaN is silence", 3, nan, bytesOf<int16_t>(0)},
      {"i16 +inf is full scale", 3, inf, bytesOf<int16_t>(32766)},
      {"u8 -inf is full scale", 1, -inf, {0}},
      {"i32 NaN is silence", 11, nan, bytesOf<int32_t>(0)},
      {"i24 NaN is silence", 9, nan, {0, 0, 0}},
      {"float", 13, -0.5f, bytesOf<float>(-0.5f)},
      {"float reversed", 14, 0.25f, reversed(bytesOf<float>(0.25f))},
      {"float 2^23", 15, 1.0f, bytesOf<float>(8388608.0f)},
      {"float 32767 reversed", 18, 1.0f, reversed(bytesOf<float>(32767.0f))},
      {"double", 19, 0.1f, bytesOf<double>(static_cast<double>(0.1f))},
      {"double reversed", 20, 0.1f, reversed(bytesOf<double>(static_cast<double>(0.1f)))},
  };
  for (const FromFloatCase& c : cases) {
    // Without this a row would inherit the error of the one before: full scale leaves 1.0, and the
    // 16-bit half would then be 16384.5, stored as 16384 instead of 16383.
    std::fill(std::begin(qelDitherError), std::end(qelDitherError), 0.0f);
    EXPECT_EQ(fromFloats(c.code, {c.in}), c.expected) << c.name;
  }
}

TEST_F(DitherTest, WideIntegersStayWithinNinetyNinePercent) {
  // Multiplied in float on purpose of an exact match: the product is rounded to float precision
  // first, and the stored integer must equal that rounded value, not the exact 0.99 product.
  const double limit = static_cast<double>(0.99f * 2147418112.0f);
  for (float x : {1.0f, 2.0f, std::numeric_limits<float>::infinity()}) {
    Bytes i32 = fromFloats(11, {x, -x});
    int32_t v[2];
    std::memcpy(v, i32.data(), sizeof v);
    EXPECT_NEAR(v[0], 0.99 * 2147418112.0, 256.0) << x;
    EXPECT_EQ(static_cast<double>(v[0]), std::trunc(limit)) << x;
    EXPECT_EQ(v[1], -v[0]) << x;
    // The errors are not cleared between these calls, yet each code must give the same limit every
    // time. The next code up must give the same bytes in reverse.
    for (int32_t code : {5, 7, 9}) {
      Bytes b = fromFloats(code, {x});
      EXPECT_NEAR(wideValue(b.data()), 0.99 * 2147418112.0, 256.0) << code << " " << x;
      EXPECT_EQ(fromFloats(code + 1, {x}), reversed(b)) << code;
    }
  }
}

// The input is interleaved by channel. The expected numbers are stored values, so silence in the
// unsigned byte format is 127, not 0.
struct FeedbackCase {
  const char* name;
  int32_t code;
  int32_t channels;
  std::vector<float> in;
  std::vector<int32_t> expected;
};

TEST_F(DitherTest, ErrorFeedbackCarriesToTheNextSampleOfTheChannel) {
  // What a sample loses by cutting or clamping is added to the next one of its channel. For signed
  // bytes, -2.0 is -256, stored as -127 with -129 left over; that is clamped to -127 again and
  // leaves -2 for the third sample. In the stereo row the first channel carries 0.5 through a
  // silent frame, so 8191.75 + 0.5 is stored as 8192, while the second channel stays 0.
  const FeedbackCase cases[] = {
      {"i16 full scale error of 1.0", 3, 1, {1.0f, 0.0f, 0.0f}, {32766, 1, 0}},
      {"i16 half error of 0.5", 3, 1, {0.5f, 0.5f}, {16383, 16384}},
      {"u8 clamp error carries", 1, 1, {2.0f, 0.0f, 0.0f}, {255, 255, 127}},
      {"s8 clamp error carries", 2, 1, {-2.0f, 0.0f, 0.0f}, {-127, -127, -2}},
      {"channels keep their own errors", 3, 2, {0.5f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f}, {16383, 0, 0, 0, 8192, 0}},
  };
  for (const FeedbackCase& c : cases) {
    std::fill(std::begin(qelDitherError), std::end(qelDitherError), 0.0f);
    const Bytes out = fromFloats(c.code, c.in, c.channels);
    std::vector<int32_t> got;
    for (size_t i = 0; i < c.in.size(); ++i) {
      if (c.code == 1) got.push_back(out[i]);
      if (c.code == 2) got.push_back(static_cast<int8_t>(out[i]));
      if (c.code == 3) {
        int16_t v;
        std::memcpy(&v, out.data() + 2 * i, 2);
        got.push_back(v);
      }
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Each call uses its own converter, so only the shared array can turn the second 16383.5 into
// 16384 and bring the error back to zero.
TEST_F(DitherTest, ErrorCarriesFromCallToCallAndObjectToObject) {
  EXPECT_EQ(fromFloats(3, {0.5f}), bytesOf<int16_t>(16383));
  EXPECT_FLOAT_EQ(qelDitherError[0], 0.5f);
  EXPECT_EQ(fromFloats(3, {0.5f}), bytesOf<int16_t>(16384));
  EXPECT_FLOAT_EQ(qelDitherError[0], 0.0f);
}

// A NaN that reached the carried error would spoil every later sample of the channel. The infinity
// counts as full scale, 32767, and is stored as 32766, so exactly 1 remains for the silent sample
// that follows.
TEST_F(DitherTest, NaNLeavesTheErrorFinite) {
  fromFloats(3, {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
  EXPECT_TRUE(std::isfinite(qelDitherError[0]));
  EXPECT_EQ(fromFloats(3, {0.0f}), bytesOf<int16_t>(1));  // the clamp error of the +inf sample
}

// 300 stereo frames: blocks of 128, 128 and 44 frames.
TEST_F(DitherTest, BlocksOf128FramesCoverTheWholeRun) {
  const int32_t frames = 300;
  std::vector<int16_t> native(frames * 2);
  // The values run from -30000 to 28103, so they fit 16 bits without wrapping and differ from one
  // sample to the next, which exposes a block read from the wrong place.
  for (size_t i = 0; i < native.size(); ++i) native[i] = static_cast<int16_t>(i * 97 - 30000);
  Bytes swapped(native.size() * 2);
  for (size_t i = 0; i < native.size(); ++i) {
    swapped[2 * i] = static_cast<uint8_t>(native[i] >> 8);
    swapped[2 * i + 1] = static_cast<uint8_t>(native[i]);
  }
  std::vector<float> fromNative(native.size(), -9.0f);
  std::vector<float> fromSwapped(native.size(), -9.0f);
  ASSERT_TRUE(qelDitherSamples(3, 13).convert(native.data(), fromNative.data(), frames, 2));
  ASSERT_TRUE(qelDitherSamples(4, 13).convert(swapped.data(), fromSwapped.data(), frames, 2));
  for (size_t i = 0; i < native.size(); ++i) {
    ASSERT_EQ(fromNative[i], static_cast<float>(native[i]) / 32767.0f) << i;
    ASSERT_EQ(fromSwapped[i], fromNative[i]) << i;
  }

  // Requantised in one call or in three calls split at the block edges: the same samples.
  std::vector<float> signal(frames * 2);
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = 0.3f * std::sin(0.01f * static_cast<float>(i)) + 1e-5f;
  const Bytes whole = fromFloats(3, signal, 2);
  // Both runs must start without an error. Between the three pieces the array is left alone,
  // because the error at the end of one piece belongs to the first frame of the next.
  std::fill(std::begin(qelDitherError), std::end(qelDitherError), 0.0f);
  Bytes pieces;
  size_t at = 0;
  for (int32_t n : {128, 128, 44}) {
    const Bytes part = fromFloats(3, std::vector<float>(signal.begin() + at, signal.begin() + at + n * 2), 2);
    pieces.insert(pieces.end(), part.begin(), part.end());
    at += n * 2;
  }
  EXPECT_EQ(whole, pieces);
}

TEST_F(DitherTest, DoubleStereoSourceConverts) {
  const int32_t frames = 300;
  std::vector<double> in(frames * 2);
  // Multiples of 1/512 in this range are exact in float as well as double, so equality can be
  // demanded.
  for (size_t i = 0; i < in.size(); ++i) in[i] = (static_cast<double>(i) - 300.0) / 512.0;
  std::vector<float> out(in.size());
  ASSERT_TRUE(qelDitherSamples(19, 13).convert(in.data(), out.data(), frames, 2));
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], static_cast<float>(in[i])) << i;
}

// Equal codes must leave the carried error untouched. Both calls cover six bytes: three mono
// frames of two bytes, then two frames of three one-byte channels.
TEST_F(DitherTest, EqualCodesCopyWithoutRequantising) {
  qelDitherError[0] = 0.75f;
  const Bytes in = {1, 2, 3, 4, 5, 6};
  Bytes out(6, 0);
  ASSERT_TRUE(qelDitherSamples(3, 3).convert(in.data(), out.data(), 3, 1));
  EXPECT_EQ(out, in);
  ASSERT_TRUE(qelDitherSamples(1, 1).convert(in.data(), out.data(), 2, 3));
  EXPECT_EQ(out, in);
  EXPECT_EQ(qelDitherError[0], 0.75f);
}

struct RefusalCase {
  const char* name;
  int32_t src;
  int32_t dst;
  int32_t channels;
};

TEST_F(DitherTest, RefusesUnknownCodesAndChannelCounts) {
  const RefusalCase cases[] = {
      {"unknown source", 0, 13, 1},     {"unknown source 21", 21, 13, 1},    {"unknown destination", 13, 21, 1},
      {"25 channels", 13, 3, 25},       {"25 channels to float", 3, 13, 25}, {"no channels", 3, 13, 0},
      {"negative channels", 3, 13, -2},
  };
  std::vector<uint8_t> src(4096, 0);
  std::vector<uint8_t> dst(4096, 0xAB);
  // A refused call must return false before it writes; the first output byte, still 0xAB, stands
  // for the whole buffer.
  for (const RefusalCase& c : cases) {
    EXPECT_FALSE(qelDitherSamples(c.src, c.dst).convert(src.data(), dst.data(), 4, c.channels)) << c.name;
    EXPECT_EQ(dst[0], 0xAB) << c.name << ": nothing written";
  }
  // The accepted edges: 24 channels is the highest count allowed, and a run of zero frames
  // succeeds.
  EXPECT_TRUE(qelDitherSamples(13, 3).convert(src.data(), dst.data(), 4, 24));
  EXPECT_TRUE(qelDitherSamples(3, 13).convert(src.data(), dst.data(), 0, 2));
}

TEST(DitherSampleWidth, BytesPerSample) {
  // Codes outside 1 to 20, negative ones included, report a width of 1 and not 0.
  const std::pair<int32_t, int32_t> cases[] = {{1, 1},  {2, 1},  {3, 2},  {4, 2},  {5, 3}, {10, 3}, {11, 4},
                                               {14, 4}, {18, 4}, {19, 8}, {20, 8}, {0, 1}, {21, 1}, {-3, 1}};
  for (auto [code, width] : cases) EXPECT_EQ(qelDitherSamples::bytesPerSample(code), width) << code;
}

TEST(DitherSampleWidth, SwapBytesReversesEvenCodesOnly) {
  Bytes b = {1, 2, 3, 4, 5, 6};
  // Code 6 has three-byte samples, so each group of three is reversed on its own. Code 5 is odd
  // and changes nothing; code 2 is even, but a one-byte sample has nothing to reverse.
  qelDitherSamples::swapBytes(b.data(), 6, 2, 1);
  EXPECT_EQ(b, (Bytes{3, 2, 1, 6, 5, 4}));
  qelDitherSamples::swapBytes(b.data(), 5, 2, 1);
  EXPECT_EQ(b, (Bytes{3, 2, 1, 6, 5, 4}));
  qelDitherSamples::swapBytes(b.data(), 2, 6, 1);
  EXPECT_EQ(b, (Bytes{3, 2, 1, 6, 5, 4}));
}

}  // namespace
