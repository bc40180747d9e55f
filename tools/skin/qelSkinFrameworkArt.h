#pragma once

// The pictures of the chain window itself: the filler panels, the message box,
// the file selector's icons, the drag preview's marks and the stand-in logo.

#include "skin/qelSkinOutput.h"

class qelSkinFrameworkArt {
 public:
  static void write(qelSkinOutput& out);
};
