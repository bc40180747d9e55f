#pragma once

// The pictures of the Tweak dialog: the circuit board it draws on, the icons of its
// measurements and of every model stage, the speaker and microphone variants, and the
// marks modules place between their stages.

#include "skin/qelSkinOutput.h"

class qelSkinTweakArt {
 public:
  static void write(qelSkinOutput& out);
};
