#pragma once

// Every picture the skinned controls ask for, by type number: knobs, film strips
// with their decade decorations, sliders, push and perspective buttons, meters,
// lamps, drop-down and text-display parts and the graph's highlight and circle.

#include "skin/qelSkinOutput.h"

class qelSkinControlArt {
 public:
  static void write(qelSkinOutput& out);

 private:
  static void writeKnobs(qelSkinOutput& out);
  static void writeFilmStrips(qelSkinOutput& out);
  static void writeSliders(qelSkinOutput& out);
  static void writeMeters(qelSkinOutput& out);
  static void writeDisplays(qelSkinOutput& out);
};
