/*
 * Exercises the queue in float and double through its public calls and compares fill, capacity and
 * stored samples with values worked out by hand. Samples go in at the back with write and leave at
 * the front with read, so data()[0] is the oldest one held. Each test builds its own queue, but
 * the steps inside a test build on one another.
 */
#include "convolver/qelFifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename T>
struct Fifo : ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Fifo, SampleTypes);

TYPED_TEST(Fifo, QueueRules) {
  using T = TypeParam;
  qelFifo<T> f;
  EXPECT_EQ(f.fill(), 0);
  EXPECT_EQ(f.capacity(), 0);

  f.recreate(768);
  EXPECT_EQ(f.fill(), 768);
  for (int32_t i = 0; i < 768; ++i) ASSERT_EQ(f.data()[i], T(0));

  struct Step {
    const char* name;
    int32_t write;   // samples appended (counting from the next value), 0: none
    int32_t read;    // samples taken from the front, 0: none
    int32_t fill;    // expected afterwards
  };
  // Drops the 768 zeros, so that the steps start from an empty queue.
  f.recreate(0);
  const Step steps[] = {{"append five", 5, 0, 5}, {"take two", 0, 2, 3}, {"take more than held", 0, 4, 3},
                        {"append two, take three", 2, 3, 2}, {"take all", 0, 2, 0}};
  T next = 1, expectedFront = 1;
  for (const Step& s : steps) {
    std::vector<T> in;
    for (int32_t i = 0; i < s.write; ++i) in.push_back(next++);
    f.write(in.data(), s.write);
    if (s.read > 0) {
      std::vector<T> out(static_cast<size_t>(s.read), T(-1));
      // Taken before the read, which changes the fill. A request beyond the fill moves nothing:
      // asking for 4 of 3 leaves out at -1 and the fill at 3.
      const bool enough = f.fill() >= s.read;
      f.read(out.data(), s.read);
      for (int32_t i = 0; i < s.read; ++i) EXPECT_EQ(out[i], enough ? expectedFront + i : T(-1)) << s.name;
      if (enough) expectedFront += static_cast<T>(s.read);
    }
    EXPECT_EQ(f.fill(), s.fill) << s.name;
  }
}

TYPED_TEST(Fifo, ZerosOverwriteStaleValuesAndBlocksAddInPlace) {
  using T = TypeParam;
  qelFifo<T> f;
  f.reserve(16);
  const T ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  f.write(ones, 8);
  f.read(nullptr, 8);
  // A null source queues zeros, and they must cover the ones that the discarding read left behind
  // in storage.
  f.write(nullptr, 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(f.data()[i], T(0));
  const T block[6] = {1, 2, 3, 4, 5, 6};
  f.write(nullptr, 2);
  f.addAt(0, block, 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(f.data()[i], block[i]);
  f.clearStorage();
  EXPECT_EQ(f.fill(), 6);
  for (int32_t i = 0; i < f.capacity(); ++i) EXPECT_EQ(f.data()[i], T(0));
}

TYPED_TEST(Fifo, GrowsWithHeadroomKeepingItsContent) {
  using T = TypeParam;
  qelFifo<T> f;
  f.recreate(3);
  EXPECT_EQ(f.capacity(), 3);
  const T v[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  f.write(v, 10);
  EXPECT_EQ(f.capacity(), 3 + 10 + 1024);
  EXPECT_EQ(f.fill(), 13);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(f.data()[3 + i], v[i]);
  // recreate keeps storage that is large enough and queues zeros only.
  f.recreate(5);
  EXPECT_EQ(f.capacity(), 1037);
  EXPECT_EQ(f.fill(), 5);
  // Runs to the capacity, not the fill, so the values 1 to 10 must also be gone from beyond the
  // five queued zeros.
  for (int32_t i = 0; i < f.capacity(); ++i) ASSERT_EQ(f.data()[i], T(0));
}

}  // namespace
