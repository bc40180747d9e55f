/*
 * Computes the column's pixel positions from heights, row count and scroll offset alone, keeping
 * no state. An offset is 0 at the top and negative once scrolled down, so a panel's y is the
 * offset plus the heights stacked before it.
 */
#include "gui/framework/main/qelColumnLayout.h"

#include <algorithm>

qelColumnPlan qelColumnLayout::plan(int32_t headerHeight, const std::vector<int32_t>& moduleHeights, int32_t rows,
                                    int32_t scrollOffset) {
  qelColumnPlan p;
  p.headerY = scrollOffset;
  p.totalHeight = headerHeight;
  for (int32_t h : moduleHeights) {
    p.moduleY.push_back(scrollOffset + p.totalHeight);
    p.totalHeight += h;
  }
  for (int32_t slot = 0; slot < std::min(rows - 1, kFillerSlots); ++slot) {
    if (slot > 0 && !wantsFiller(slot, rows, p.totalHeight)) break;
    p.fillerY.push_back(scrollOffset + p.totalHeight);
    p.totalHeight += kFillerHeight;
  }
  return p;
}

bool qelColumnLayout::wantsFiller(int32_t slot, int32_t rows, int32_t totalSoFar) {
  if (slot >= rows - 1 || slot >= kFillerSlots) return false;
  return slot == 0 || rows * kRowPixels > totalSoFar;
}

qelScrollBarState qelColumnLayout::scrollBar(int32_t rows, int32_t total, int32_t offset) {
  qelScrollBarState s;
  if (rows * kRowPixels < total) {
    s.enabled = true;
    s.position = -offset;
    s.thumb = rows * kRowPixels;
    s.range = total;
  }
  return s;
}

int32_t qelColumnLayout::wheelTarget(int32_t offset, int32_t rotation, int32_t rows, int32_t total) {
  int32_t t = rotation > 0 ? offset + kRowPixels : offset - kRowPixels;
  t = std::min(t, 0);
  // With 10 rows and a 1000-pixel column the limit is 640 - 1000 = -360, so a step down from -320
  // stops there, not at -384.
  t = std::max(t, rows * kRowPixels - total);
  return t;
}

int32_t qelColumnLayout::offsetAfterRebuild(int32_t offset, int32_t rows, int32_t total) {
  // Offset -200 with a 700-pixel column ends at 500, short of 640 for 10 rows: back to 0.
  if (offset < 0 && offset + total < rows * kRowPixels) return 0;
  return offset;
}
