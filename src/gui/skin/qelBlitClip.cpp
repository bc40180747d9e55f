/*
 * Fits a transfer rectangle to the destination first and then to its sources, working on wide
 * copies and writing the fields back at the end, even when nothing is left.
 */
#include "gui/skin/qelBlitClip.h"

#include <algorithm>

namespace {

// Sums are formed in 64 bits so extreme coordinates cannot overflow.
int narrow(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

bool qelBlitClip::clip(int destWidth, int destHeight, SourceLimit limit) {
  int64_t cx = x, cy = y, w = width, h = height;
  int64_t sx[kMaxSources], sy[kMaxSources];
  for (int i = 0; i < sources; ++i) {
    sx[i] = sourceX[i];
    sy[i] = sourceY[i];
  }
  // What hangs over the left edge is cut from the width and skipped in the sources: x = -10, width
  // 50, source 5 become 0, 40 and 15.
  if (cx < 0) {
    for (int i = 0; i < sources; ++i) sx[i] -= cx;
    w += cx;
    cx = 0;
  }
  if (cy < 0) {
    for (int i = 0; i < sources; ++i) sy[i] -= cy;
    h += cy;
    cy = 0;
  }
  if (cy + h >= destHeight) h = destHeight - cy;
  if (cx + w >= destWidth) w = destWidth - cx;
  for (int i = 0; i < sources; ++i) {
    // A negative source origin is raised to 0 without moving the destination.
    sx[i] = std::max<int64_t>(sx[i], 0);
    sy[i] = std::max<int64_t>(sy[i], 0);
    if (limit == SourceLimit::Remaining) {
      w = std::min<int64_t>(w, sourceWidth[i] - sx[i]);
      h = std::min<int64_t>(h, sourceHeight[i] - sy[i]);
    } else {
      w = std::min<int64_t>(w, sourceWidth[i]);
      h = std::min<int64_t>(h, sourceHeight[i]);
    }
  }
  x = narrow(cx);
  y = narrow(cy);
  width = narrow(w);
  height = narrow(h);
  for (int i = 0; i < sources; ++i) {
    sourceX[i] = narrow(sx[i]);
    sourceY[i] = narrow(sy[i]);
  }
  return width > 0 && height > 0;
}
