#pragma once

// The clipping every rectangle transfer between bitmaps shares: the destination
// rectangle is moved inside the destination, and the source origins follow it.

#include <cstdint>

struct qelBlitClip {
  static constexpr int kMaxSources = 2;

  enum class SourceLimit {
    Remaining,  // the rectangle must fit between the source origin and the source's edge
    WholeSize,  // the rectangle is only limited to the source's size (the origin is checked later)
  };

  int x = 0, y = 0, width = 0, height = 0;
  int sourceX[kMaxSources] = {0, 0};
  int sourceY[kMaxSources] = {0, 0};
  int sourceWidth[kMaxSources] = {0, 0};
  int sourceHeight[kMaxSources] = {0, 0};
  int sources = 1;

  // Clips against a destination of destWidth x destHeight; true when something is left.
  bool clip(int destWidth, int destHeight, SourceLimit limit = SourceLimit::Remaining);
};
