#pragma once

// The push buttons and perspective buttons of the skin: the module face
// buttons in both styles, the chain header's buttons, the module chooser's
// category buttons, the file selector's buttons and the insert button.

#include "skin/qelSkinOutput.h"

class qelSkinButtonArt {
 public:
  static void write(qelSkinOutput& out);
};
