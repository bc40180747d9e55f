/*
 * Checks a growable sample buffer in float and double: its alignment, its zero filling and who
 * owns its storage. The buffer either owns an allocation, where pData is the aligned start within
 * pRaw, or borrows outside samples that it must neither resize nor free. Growing keeps the
 * samples, allocating anew clears them, and releasing or moving from a buffer leaves it without
 * data.
 */
#include "framework/qelAlignedBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

template <typename T>
bool isAligned(const T* p) {
  // The boundary is 32 bytes, whatever the sample type.
  return reinterpret_cast<std::uintptr_t>(p) % 32 == 0;
}

template <typename T>
class AlignedBufferTest : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AlignedBufferTest, SampleTypes);

TYPED_TEST(AlignedBufferTest, StartsEmptyAndOwning) {
  qelAlignedBuffer<TypeParam> b;
  EXPECT_EQ(b.pRaw, nullptr);
  EXPECT_EQ(b.pData, nullptr);
  EXPECT_EQ(b.iLength, 0);
  EXPECT_TRUE(b.bOwns);
  // Growing to nothing allocates nothing, so pData stays null.
  b.grow(0);
  EXPECT_EQ(b.pData, nullptr);
  EXPECT_EQ(b.iLength, 0);
}

TYPED_TEST(AlignedBufferTest, GrowKeepsSamplesZeroesTheRestAndAligns) {
  qelAlignedBuffer<TypeParam> b;
  b.grow(4);
  ASSERT_NE(b.pData, nullptr);
  EXPECT_TRUE(isAligned(b.pData));
  // Starts at 1, so that a kept sample cannot be taken for a zeroed one.
  for (int i = 0; i < 4; ++i) b.pData[i] = static_cast<TypeParam>(i + 1);
  b.grow(8);
  ASSERT_EQ(b.iLength, 8);
  EXPECT_TRUE(isAligned(b.pData));
  const TypeParam expected[8] = {1, 2, 3, 4, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.pData[i], expected[i]) << i;
  // The slack of 32 samples lies within the allocation, after the aligned start.
  const auto slackBytes = reinterpret_cast<const std::byte*>(b.pData) - b.pRaw;
  // Distance from the raw block to the next multiple of 32, thus 0 to 31 bytes: a block at address
  // 40 would start its data at 64, a slack of 24.
  EXPECT_GE(slackBytes, 0);
  EXPECT_LT(slackBytes, 32);
}

TYPED_TEST(AlignedBufferTest, NeverShrinks) {
  qelAlignedBuffer<TypeParam> b;
  b.grow(4);
  TypeParam* const before = b.pData;
  b.grow(2);
  b.grow(4);
  EXPECT_EQ(b.iLength, 4);
  // The same address shows that a smaller or equal request does not reallocate, so pointers taken
  // before it stay valid.
  EXPECT_EQ(b.pData, before);
}

TYPED_TEST(AlignedBufferTest, BorrowedStorageIsNeverGrownOrFreed) {
  TypeParam outside[3] = {7, 8, 9};
  qelAlignedBuffer<TypeParam> b;
  b.borrow(outside, 3);
  // Has no effect on borrowed storage, so a caller has to look at iLength before it relies on the
  // new size.
  b.grow(100);
  EXPECT_EQ(b.iLength, 3);
  EXPECT_EQ(b.pData, outside);
  b.release();
  EXPECT_EQ(b.pData, nullptr);
  EXPECT_EQ(b.pRaw, nullptr);
  EXPECT_EQ(b.iLength, 0);
  // Release also ends the borrowing, and the buffer may allocate for itself again.
  EXPECT_TRUE(b.bOwns);
  EXPECT_EQ(outside[2], 9);
}

TYPED_TEST(AlignedBufferTest, ReleaseReturnsToEmpty) {
  qelAlignedBuffer<TypeParam> b;
  b.grow(16);
  b.release();
  EXPECT_EQ(b.pData, nullptr);
  EXPECT_EQ(b.iLength, 0);
  EXPECT_TRUE(b.bOwns);
  b.grow(2);  // usable again
  EXPECT_EQ(b.iLength, 2);
}

TYPED_TEST(AlignedBufferTest, AllocateRecreatesZeroed) {
  qelAlignedBuffer<TypeParam> b;
  b.grow(8);
  b.pData[0] = 5;
  // Unlike grow, this takes a smaller length and drops the old samples: 8 becomes 3, and the 5 at
  // the front is gone.
  b.allocate(3);
  EXPECT_EQ(b.iLength, 3);
  EXPECT_TRUE(isAligned(b.pData));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.pData[i], TypeParam(0));
}

TYPED_TEST(AlignedBufferTest, MoveHandsOverStorage) {
  qelAlignedBuffer<TypeParam> a;
  a.grow(4);
  a.pData[3] = 6;
  qelAlignedBuffer<TypeParam> b(std::move(a));
  // The source must let go of the pointer, or both destructors would free the same storage.
  EXPECT_EQ(a.pData, nullptr);
  EXPECT_EQ(b.iLength, 4);
  EXPECT_EQ(b.pData[3], TypeParam(6));
}

}  // namespace
