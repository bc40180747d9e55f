// Building convolvers by size, and the promise that processing never allocates.

#include "convolver/qelcFFTConvolverFactory.h"

#include <gtest/gtest.h>

#include "support/alloc/qelAllocationCounter.h"
#include "qelcFFTConvolverTestSupport.h"

#include <cmath>

namespace {

template <typename Prec>
struct Factory : ::testing::Test {
  using T = typename Prec::Sample;
  static constexpr int P = Prec::kFlag;
};

TYPED_TEST_SUITE(Factory, qelPrecisions);

// The table covers log2 sizes 7 to 14. Requests outside that range, here 0, 15 and -1, do not fail
// but build the smallest size, 7.
TYPED_TEST(Factory, SizeFollowsTheTable) {
  struct Row {
    int32_t asked;
    int32_t built;
  };
  const Row rows[] = {{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12},
                      {13, 13}, {14, 14}, {0, 7}, {15, 7}, {-1, 7}};
  for (const Row& row : rows) {
    std::unique_ptr<II_fftconv<typename TestFixture::T, TestFixture::P>> conv =
        createFFTConvolver<typename TestFixture::T, TestFixture::P>(row.asked);
    ASSERT_TRUE(conv) << row.asked;
    EXPECT_EQ(conv->log2Size(), row.built) << row.asked;
    EXPECT_FALSE(conv->isEnabled()) << row.asked;
  }
  // Neither the rate nor zeroed settings move the choice away from 9, and null settings with a
  // rate of 0 are accepted too.
  qelcFFTConvolverSettings s{};
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) EXPECT_EQ(chooseFFTConvolverSize(rate, &s), 9);
  EXPECT_EQ(chooseFFTConvolverSize(0.0f, nullptr), 9);
}

TYPED_TEST(Factory, FreshConvolverHoldsNoImpulse) {
  using T = typename TestFixture::T;
  auto conv = createFFTConvolver<T, TestFixture::P>(9);
  // The cast reaches partitionCount() and channelState() on the concrete type. It also pins the
  // template arguments: log2 size 9 has to go with length 512.
  auto* concrete = dynamic_cast<qelcFFTConvolver<T, TestFixture::P, 9, 512>*>(conv.get());
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(concrete->partitionCount(), 0);
  EXPECT_EQ(concrete->channelState(), 0);
  // reset() has to cope with a convolver that has no impulse, and without a load there is no
  // failure to show.
  conv->reset();
  EXPECT_FALSE(conv->showLoadFailure());
}

// Both paths, every call size, both channel counts, reset and the half-rate switch: not one
// allocation once the convolver is built and loaded.
TYPED_TEST(Factory, ProcessingNeverAllocates) {
  using T = typename TestFixture::T;
  qelcFFTConvolver<T, TestFixture::P, 9, 512> conv;
  qelPrepareQuiet<decltype(conv), T>(conv, qelNoise(3000, 51, 0.02), 44100.0f);
  conv.setMix(5.0f);
  conv.setEnabled(true);
  // Both buffers are allocated before the measured scope opens, so they do not count against it.
  std::vector<T> a(20000, T(0.25)), b(20000, T(-0.25));
  {
    // Proves that the counter works, since a count of zero below would mean nothing otherwise. The
    // empty asm makes the vector's memory observable, which keeps the optimiser from dropping the
    // allocation.
    qelAllocationScope control;
    std::vector<T> probe(10);
    asm volatile("" : : "r"(probe.data()) : "memory");
    ASSERT_EQ(control.count(), 1) << "the counter must see allocations";
  }
  qelAllocationScope scope;
  // The sizes sit on and around the 256-sample half block and 4096. 20000 uses the buffers to
  // their end, and 0 is an empty call.
  for (int32_t count : {1, 255, 256, 300, 4096, 4097, 20000, 0}) {
    // Going from 2 to 1 and back to 2 makes the channel layout change in both directions inside
    // the scope.
    for (int32_t channels : {2, 1, 2}) {
      T* blocks[2] = {a.data(), b.data()};
      conv.processBlock(blocks, count, channels);
    }
  }
  for (int32_t i = 0; i < 3000; ++i) {
    conv.processSample(T(0.5), 0, 2);
    conv.processSample(T(0.5), 1, 2);
  }
  conv.reset();
  EXPECT_EQ(scope.count(), 0);
}

// Running out of memory at any point of preparing a new impulse leaves the old one working.
TYPED_TEST(Factory, AllocationFailureKeepsThePreviousImpulse) {
  using T = typename TestFixture::T;
  using Conv = qelcFFTConvolver<T, TestFixture::P, 9, 512>;
  Conv conv;
  conv.setMix(10.0f);
  const std::vector<double> h = qelNoise(700, 52, 0.02);
  qelPrepareQuiet<Conv, T>(conv, h, 44100.0f);
  // A copy of the last of the three partitions (700 / 256, rounded up), taken so that a later
  // overwrite of the stored spectrum would show.
  const std::vector<T> before(conv.impulseSpectrum(0, 2), conv.impulseSpectrum(0, 2) + 512);
  std::vector<T> loud(3000);
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = static_cast<T>(0.5 * std::sin(0.01 * static_cast<double>(i)));
  bool prepared = false;
  // Each round lets one more allocation succeed before the failure, until a round completes. The
  // bound of 100 keeps the loop finite if that never happens.
  for (int64_t failAfter = 0; !prepared && failAfter < 100; ++failAfter) {
    int32_t frames = 3000;
    try {
      // The scope lies inside the try block, so unwinding ends it before the handler runs. The
      // vectors built in the handler's checks can then allocate normally.
      qelAllocationScope scope(failAfter);
      conv.prepareImpulse(loud.data(), &frames, 1, 48000.0f, 44100.0f);
      prepared = true;
    } catch (const std::bad_alloc&) {
      ASSERT_EQ(conv.partitionCount(), 3) << "failing allocation " << failAfter + 1;
      ASSERT_EQ(std::vector<T>(conv.impulseSpectrum(0, 2), conv.impulseSpectrum(0, 2) + 512), before);
    }
  }
  EXPECT_TRUE(prepared);
  EXPECT_GT(conv.partitionCount(), 3);
}

}  // namespace
