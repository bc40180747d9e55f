#pragma once

// The push buttons and perspective buttons of the skin: the module face
// buttons in both styles, the chain header's buttons, the module chooser's
// category buttons, the file selector's buttons and the insert button.

#include "skin/qelSkinOutput.h"

#include <wx/colour.h>

class qelSkinButtonArt {
 public:
  static void write(qelSkinOutput& out);
  // A key of w x h pixels with its label in ink (the accent colour while pressed).
  static void textKey(qelSkinOutput& out, int type, int w, int h, const char* label, const wxColour& ink);
};
