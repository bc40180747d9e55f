/*
 * Turns a button mask into a list of placed buttons by walking one constant table, in whose order
 * the buttons are created. Each row holds a mask bit, a grid cell and the type and tip for both
 * styles.
 */
#include "gui/framework/panel/qelFaceButtons.h"

namespace {

struct Row {
  int32_t bit;
  const char* xrcName;
  int32_t column;
  int32_t row;
  int32_t perspectiveType;
  int32_t plainType;
  const char* perspectiveTip;
  const char* plainTip;
};

constexpr Row kRows[] = {
    {qelFaceButtons::kEnable, "IDS_ENABLE_MODULE", 0, 0, 1, 84, "Enable or bypass this module.",
     "Enable or bypass this module."},
    {qelFaceButtons::kTweak, "IDS_TWEAK", 0, 1, 6, 85, "Tweak this module.\nMore info and more parameters.",
     "Tweak this module.\nMore info and more parameters."},
    {qelFaceButtons::kMonoStereo, "IDS_BUTTON_MONO_STEREO", 0, 2, 7, 80, "Toggle between Mono or Stereo processing.",
     "Toggle between Mono or Stereo processing."},
    {qelFaceButtons::kNormalize, "IDS_NORMALIZE_INPUT", 1, 0, 95, 95, "Normalize input",
     "Normalize input.\nPress this button while generating xyz"},
    {qelFaceButtons::kLoad, "IDS_LOAD_PRESET", 1, 1, 8, 81, "Load module preset", "Load module preset"},
    {qelFaceButtons::kSave, "IDS_SAVE_PRESET", 1, 2, 9, 82, "Save module preset", "Save module preset"},
};

}  // namespace

// Clears only the Tweak bit: 63 becomes 47.
int32_t qelFaceButtons::allowed(int32_t mask, bool tweakAllowed) { return tweakAllowed ? mask : mask & ~kTweak; }

std::vector<qelFaceButton> qelFaceButtons::layout(int32_t mask, int32_t x, int32_t y, bool perspective) {
  std::vector<qelFaceButton> buttons;
  for (const Row& r : kRows) {
    // Bits without a table row, such as kNoButton, add nothing.
    if ((mask & r.bit) == 0) continue;
    // Cells count from the group's corner: with the group at (10, 20), Load in column 1, row 1
    // stands at (28, 38).
    buttons.push_back({r.bit, r.xrcName, x + r.column * kGrid, y + r.row * kGrid,
                       perspective ? r.perspectiveType : r.plainType, perspective ? r.perspectiveTip : r.plainTip});
  }
  return buttons;
}
