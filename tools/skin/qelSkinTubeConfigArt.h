#pragma once

// The three circuit pictures of the tube stage editor (200 x 200): plate follower,
// push-pull and single-ended output stage.

#include "skin/qelSkinOutput.h"

class qelSkinTubeConfigArt {
 public:
  static void write(qelSkinOutput& out);
};
