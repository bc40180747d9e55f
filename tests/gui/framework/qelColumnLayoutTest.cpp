// The column's geometry: filler panels, total height, scroll bar and wheel.

#include "gui/framework/main/qelColumnLayout.h"

#include <gtest/gtest.h>

TEST(ColumnLayout, EmptyChainFillsTheWindowWithFillers) {
  const qelColumnPlan p = qelColumnLayout::plan(64, {}, 6, 0);
  EXPECT_EQ(p.headerY, 0);
  EXPECT_EQ(p.fillerY, (std::vector<int32_t>{64, 128, 192, 256, 320}));
  EXPECT_EQ(p.totalHeight, 384);
  const qelScrollBarState s = qelColumnLayout::scrollBar(6, p.totalHeight, 0);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.range, 100);
  EXPECT_EQ(s.thumb, 0);
  EXPECT_EQ(s.position, 0);
}

TEST(ColumnLayout, FillerCountFollowsTheRows) {
  struct Row {
    int32_t rows;
    std::vector<int32_t> modules;
    size_t fillers;
    int32_t total;
  };
  const Row rows[] = {
      {2, {}, 1, 128},                 // one slot only
      {16, {}, 15, 1024},              // the sixteenth slot is never used
      {6, {128, 64}, 2, 384},          // the column is filled up to the window
      {6, {128, 128, 128}, 1, 512},    // taller than the window: only the first filler
      {6, {128, 128}, 1, 384},         // exactly full after the first filler
  };
  for (const Row& r : rows) {
    const qelColumnPlan p = qelColumnLayout::plan(64, r.modules, r.rows, 0);
    EXPECT_EQ(p.fillerY.size(), r.fillers) << "rows " << r.rows;
    EXPECT_EQ(p.totalHeight, r.total) << "rows " << r.rows;
  }
}

TEST(ColumnLayout, PanelsFollowTheScrollOffset) {
  const qelColumnPlan p = qelColumnLayout::plan(64, {128, 192}, 4, -128);
  EXPECT_EQ(p.headerY, -128);
  EXPECT_EQ(p.moduleY, (std::vector<int32_t>{-64, 64}));
  EXPECT_EQ(p.fillerY, (std::vector<int32_t>{256}));
  EXPECT_EQ(p.totalHeight, 448);
}

TEST(ColumnLayout, ScrollBarOfATallColumn) {
  const qelScrollBarState s = qelColumnLayout::scrollBar(6, 640, -128);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.position, 128);
  EXPECT_EQ(s.thumb, 384);
  EXPECT_EQ(s.range, 640);
  EXPECT_EQ(s.page, 1);
}

TEST(ColumnLayout, WheelStopsAtTopAndBottom) {
  // Window 6 rows (384 px), column 640 px: the bottom is at offset -256.
  EXPECT_EQ(qelColumnLayout::wheelTarget(0, 120, 6, 640), 0);
  EXPECT_EQ(qelColumnLayout::wheelTarget(0, -120, 6, 640), -64);
  EXPECT_EQ(qelColumnLayout::wheelTarget(0, 0, 6, 640), -64) << "no rotation counts as downward";
  EXPECT_EQ(qelColumnLayout::wheelTarget(-256, -120, 6, 640), -256);
  EXPECT_EQ(qelColumnLayout::wheelTarget(-256, 120, 6, 640), -192);
}

TEST(ColumnLayout, RebuildReturnsToTheTopOnlyWhenTheColumnEndsAboveTheBottom) {
  EXPECT_EQ(qelColumnLayout::offsetAfterRebuild(-256, 6, 384), 0);
  EXPECT_EQ(qelColumnLayout::offsetAfterRebuild(-256, 6, 640), -256);
  EXPECT_EQ(qelColumnLayout::offsetAfterRebuild(0, 6, 256), 0);
}
