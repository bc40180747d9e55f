// Where a drag starts, when a drop deletes, and where a dropped module goes.

#include "gui/framework/panel/qelDragRules.h"

#include <gtest/gtest.h>

TEST(DragRules, OnlyTheEdgesOfAnOrdinaryModuleStartADrag) {
  struct Row {
    int32_t x, role;
    bool starts;
  };
  const Row rows[] = {{0, 0, true},   {31, 0, true},  {32, 0, false}, {400, 0, false},
                      {718, 0, false}, {719, 0, true}, {749, 0, true}, {5, 1, false},
                      {740, 2, false}, {5, 3, false}};
  for (const Row& r : rows) EXPECT_EQ(qelDragRules::startsDrag(r.x, r.role), r.starts) << r.x << "/" << r.role;
}

TEST(DragRules, DeletingNeedsMoreThanTenPixelsBeside) {
  EXPECT_FALSE(qelDragRules::deletesOnDrop(-10, 750));
  EXPECT_TRUE(qelDragRules::deletesOnDrop(-11, 750));
  EXPECT_FALSE(qelDragRules::deletesOnDrop(760, 750));
  EXPECT_TRUE(qelDragRules::deletesOnDrop(761, 750));
}

TEST(DragRules, DropTargets) {
  using T = qelDragRules::Target;
  struct Row {
    int32_t from;
    T target;
    int32_t targetIndex, targetRole, count, to;
  };
  const Row rows[] = {
      {0, T::Module, 2, 0, 4, 2},   // onto a module: its place
      {3, T::Module, 1, 0, 4, 1},
      {3, T::Module, 1, 1, 4, 2},   // onto a splitter from below: behind it
      {3, T::Module, 1, 2, 4, 2},
      {0, T::Module, 1, 1, 4, 1},   // from above: its place
      {3, T::Module, 1, 3, 4, 1},   // the merge is no splitter
      {1, T::Filler, 0, 0, 4, 3},   // any filler: the end
      {3, T::Header, 0, 0, 4, 0},   // the header: the front
  };
  for (const Row& r : rows)
    EXPECT_EQ(qelDragRules::dropIndex(r.from, r.target, r.targetIndex, r.targetRole, r.count), r.to)
        << r.from << "->" << r.targetIndex;
}
