/*
 * Halves the rate of a sample stream and doubles it back in the same buffer, then checks the
 * result for float and double. downsample returns how many half-rate samples it made, and upsample
 * takes that number along with the full block length, so the two calls come in that order for each
 * block. An unpaired input sample and an unused output copy are kept per channel between blocks.
 * The reference is a model that filters the whole stream in one pass.
 */
#include "convolver/qelQuickDoubleHalf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Typed tests vary a single type, so the sample type and its integer flag travel together in one.
template <typename T, int P>
struct Prec {
  using Sample = T;
  static constexpr int kFlag = P;
};

template <typename Prec>
struct HalfRate : ::testing::Test {
  using T = typename Prec::Sample;
  static constexpr int P = Prec::kFlag;

  // The whole stream at once, built from the same filters: pairs of (0, x0, x1, ...) through
  // the half-band and averaged; then smoothed, every sample twice, half-band again.
  static std::vector<T> streamModel(const std::vector<T>& x, size_t outputs, int32_t ch) {
    qelcHalfbandFilter<T, P> down, up;
    down.create(4, false);
    up.create(4, false);
    qelcGenfilter<T, P> lowpass(1, static_cast<T>(44100));
    lowpass.setLowpass(static_cast<T>(44100), static_cast<T>(22050), static_cast<T>(0.7));
    // The leading zero plays the sample that a fresh converter already holds: five inputs make the
    // pairs (0, x0), (x1, x2), (x3, x4), while a sixth would wait unpaired.
    std::vector<T> e(1, T(0));
    e.insert(e.end(), x.begin(), x.end());
    std::vector<T> doubled;
    for (size_t j = 0; 2 * j + 1 < e.size(); ++j) {
      const T hs = down.processSample(e[2 * j], ch);
      const T ht = down.processSample(e[2 * j + 1], ch);
      const T y = lowpass.processBiquad(T(0.5) * (hs + ht), ch);
      doubled.push_back(y);
      doubled.push_back(y);
    }
    std::vector<T> out;
    // Five inputs give three averages and six copies, yet only five outputs are asked for; the
    // sixth copy is the one a converter would still owe.
    for (size_t i = 0; i < outputs && i < doubled.size(); ++i) out.push_back(up.processSample(doubled[i], ch));
    down.release();
    up.release();
    return out;
  }
};

using Precisions = ::testing::Types<Prec<float, 0>, Prec<double, 1>>;
TYPED_TEST_SUITE(HalfRate, Precisions);

TYPED_TEST(HalfRate, CountsAndCarries) {
  using T = typename TestFixture::T;
  struct Row {
    const char* name;
    std::vector<int32_t> counts;
    std::vector<int32_t> halves;   // what downsample returns for each count
    bool downPending, upPending;   // after the last block
  };
  // The half count is (count + pending) / 2 rounded down, with one sample pending at the start:
  // five gives 6 / 2 = 3, and a second five gives 5 / 2 = 2 with one left over.
  const Row rows[] = {{"fresh four, four", {4, 4}, {2, 2}, true, false},
                      {"fresh five", {5}, {3}, false, true},
                      {"five then five", {5, 5}, {3, 2}, true, false},
                      {"five then four", {5, 4}, {3, 2}, false, true},
                      {"single samples", {1, 1, 1}, {1, 0, 1}, false, true},
                      {"zero changes nothing", {0}, {0}, true, false}};
  for (const Row& row : rows) {
    qelQuickDoubleHalf<T, TestFixture::P> h;
    for (size_t i = 0; i < row.counts.size(); ++i) {
      // One element more than the count, so that the row with count zero still has storage to
      // point at.
      std::vector<T> buf(static_cast<size_t>(row.counts[i]) + 1, T(0.5));
      const int32_t m = h.downsample(buf.data(), row.counts[i], 0);
      EXPECT_EQ(m, row.halves[i]) << row.name << " block " << i;
      h.upsample(buf.data(), m, row.counts[i], 0);
    }
    EXPECT_EQ(h.downPending(0), row.downPending) << row.name;
    EXPECT_EQ(h.upPending(0), row.upPending) << row.name;
    // Channel 1 never moved.
    EXPECT_TRUE(h.downPending(1)) << row.name;
    EXPECT_FALSE(h.upPending(1)) << row.name;
  }
}

// Blocks of any length give exactly the samples of the unbroken stream.
TYPED_TEST(HalfRate, BlocksJoinWithoutASeam) {
  using T = typename TestFixture::T;
  const std::vector<std::vector<int32_t>> patterns = {{4}, {5}, {5, 4}, {1}, {3, 2, 7}, {256}, {255, 1, 300}};
  std::vector<T> x(2000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<T>(std::sin(0.05 * static_cast<double>(i)) + 0.1);
  for (const auto& pattern : patterns) {
    for (int32_t ch : {0, 1}) {
      qelQuickDoubleHalf<T, TestFixture::P> h;
      std::vector<T> out;
      size_t pos = 0;
      // Stopping 300 short of the end keeps the longest block, 300 samples, inside x.
      for (size_t call = 0; pos + 300 < x.size(); ++call) {
        const int32_t n = pattern[call % pattern.size()];
        std::vector<T> buf(x.begin() + static_cast<long>(pos), x.begin() + static_cast<long>(pos) + n);
        const int32_t m = h.downsample(buf.data(), n, ch);
        h.upsample(buf.data(), m, n, ch);
        out.insert(out.end(), buf.begin(), buf.end());
        pos += static_cast<size_t>(n);
      }
      // The model gets only the samples consumed so far. Equality is exact, so not even a rounding
      // difference may appear at a block edge.
      const std::vector<T> model = TestFixture::streamModel(std::vector<T>(x.begin(), x.begin() + static_cast<long>(pos)),
                                                            out.size(), ch);
      ASSERT_EQ(model.size(), out.size());
      for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], model[i]) << "pattern of " << pattern[0] << " at " << i;
    }
  }
}

TYPED_TEST(HalfRate, ConstantSettlesToTheSameConstantAndSilenceToZero) {
  using T = typename TestFixture::T;
  qelQuickDoubleHalf<T, TestFixture::P> h;
  std::vector<T> buf(256);
  for (int32_t block = 0; block < 40; ++block) {
    std::fill(buf.begin(), buf.end(), T(0.75));
    const int32_t m = h.downsample(buf.data(), 256, 0);
    h.upsample(buf.data(), m, 256, 0);
  }
  for (T v : buf) EXPECT_NEAR(v, 0.75, 1e-5);
  // About a million zero samples give the filters time to ring out completely; the result is
  // compared with exact zero, not within a tolerance.
  for (int32_t block = 0; block < 4000; ++block) {
    std::fill(buf.begin(), buf.end(), T(0));
    const int32_t m = h.downsample(buf.data(), 256, 0);
    h.upsample(buf.data(), m, 256, 0);
  }
  for (T v : buf) EXPECT_EQ(v, T(0));
}

// After reset the converter answers as a new one: no ringing, nothing carried or owed.
TYPED_TEST(HalfRate, ResetStartsAfresh) {
  using T = typename TestFixture::T;
  std::vector<T> x(301);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<T>(std::sin(0.3 * static_cast<double>(i)));
  // The converter comes by reference, so its state lasts beyond the call. Channel 0's output
  // replaces buf, so channel 1 is then fed that output.
  auto run = [](qelQuickDoubleHalf<T, TestFixture::P>& h, std::vector<T> buf) {
    for (int32_t ch : {0, 1}) {
      std::vector<T> b = buf;
      const int32_t m = h.downsample(b.data(), static_cast<int32_t>(b.size()), ch);
      h.upsample(b.data(), m, static_cast<int32_t>(b.size()), ch);
      if (ch == 0) buf = b;
    }
    return buf;
  };
  qelQuickDoubleHalf<T, TestFixture::P> used, fresh;
  run(used, x);  // an odd count leaves a sample carried and a copy owed
  used.reset();
  EXPECT_TRUE(used.downPending(0));
  EXPECT_FALSE(used.upPending(1));
  EXPECT_EQ(run(used, x), run(fresh, x));
}

}  // namespace
