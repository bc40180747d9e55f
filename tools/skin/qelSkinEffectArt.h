#pragma once

// The art of the effect and utility panels beyond their backgrounds: the labelled keys of
// their switches and buttons, the tuners' dial and strobe pictures, and the second
// background of the panels that two module types share (the tap delay's and the
// splitters').

#include "skin/qelSkinDescription.h"
#include "skin/qelSkinOutput.h"

class qelSkinEffectArt {
 public:
  static void write(qelSkinOutput& out, const qelSkinDescription& description);
};
