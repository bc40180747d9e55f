#pragma once

// The geometry of the main GUI's column: where the chain header, the module panels and
// the filler panels stand for a scroll offset, how many filler panels a window of R rows
// wants, what the scroll bar shows and where the wheel takes the column. Plain numbers,
// so the rules are tested without a display.

#include <cstdint>
#include <vector>

struct qelScrollBarState {
  bool enabled = false;
  int32_t position = 0;
  int32_t thumb = 0;
  int32_t range = 100;
  int32_t page = 1;
};

struct qelColumnPlan {
  int32_t headerY = 0;
  std::vector<int32_t> moduleY;  // one per module panel, chain order
  std::vector<int32_t> fillerY;  // one per wanted filler slot, slot order
  int32_t totalHeight = 0;       // header, modules and fillers
};

class qelColumnLayout {
 public:
  static constexpr int32_t kColumnWidth = 750;
  static constexpr int32_t kRowPixels = 64;
  static constexpr int32_t kFillerHeight = 64;
  static constexpr int32_t kFillerSlots = 16;

  // The whole column for the window's rows. The first filler slot is always used; each
  // further one only while the column is still shorter than the window; slots at rows - 1
  // and above never.
  static qelColumnPlan plan(int32_t headerHeight, const std::vector<int32_t>& moduleHeights, int32_t rows,
                            int32_t scrollOffset);
  // Whether filler slot i (i >= 1) is wanted after the column reached totalSoFar pixels.
  static bool wantsFiller(int32_t slot, int32_t rows, int32_t totalSoFar);
  // The scroll bar for a column of total pixels in a window of rows, scrolled to offset.
  static qelScrollBarState scrollBar(int32_t rows, int32_t total, int32_t offset);
  // The offset after one wheel step: 64 pixels up for a positive rotation, else down,
  // never above the top nor below the column's end.
  static int32_t wheelTarget(int32_t offset, int32_t rotation, int32_t rows, int32_t total);
  // After a rebuild: back to the top when the column now ends above the window's bottom.
  static int32_t offsetAfterRebuild(int32_t offset, int32_t rows, int32_t total);
};
