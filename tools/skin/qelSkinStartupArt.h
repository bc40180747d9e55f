#pragma once

// The host's start-up artwork: the splash image (also the about box) and the window icon.

#include "skin/qelSkinOutput.h"

class qelSkinStartupArt {
 public:
  static void write(qelSkinOutput& out);
};
