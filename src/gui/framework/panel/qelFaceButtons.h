#pragma once

// The face buttons every module panel carries on an 18-pixel grid: which ones a mask
// asks for, where they stand and which skin Type and tip each gets. Plain data, so the
// layout is tested without a display.

#include <cstdint>
#include <vector>

struct qelFaceButton {
  int32_t bit;           // mask bit that asks for it
  const char* xrcName;   // its window id by XRC name
  int32_t x;             // position, panel coordinates
  int32_t y;
  int32_t type;          // skin variant of the chosen style
  const char* tip;       // value-tip text of the chosen style
};

class qelFaceButtons {
 public:
  static constexpr int32_t kLoad = 1;
  static constexpr int32_t kSave = 2;
  static constexpr int32_t kMonoStereo = 4;
  static constexpr int32_t kNoButton = 8;
  static constexpr int32_t kTweak = 16;
  static constexpr int32_t kEnable = 32;
  static constexpr int32_t kNormalize = 64;
  static constexpr int32_t kGrid = 18;
  static constexpr int32_t kAllButtons = 63;
  static constexpr int32_t kPerspectiveStrip = 100;

  // The panel's mask without the Tweak bit unless the engine allows a Tweak dialog.
  static int32_t allowed(int32_t mask, bool tweakAllowed);
  // The buttons of the mask in creation order, the group's top-left cell at (x, y).
  static std::vector<qelFaceButton> layout(int32_t mask, int32_t x, int32_t y, bool perspective);
};
