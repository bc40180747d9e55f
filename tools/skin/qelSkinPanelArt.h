#pragma once

// Paints panel faces: the dark brushed front of every 750-pixel panel with its
// rack ears (the drag zones at both ends), plates, painted texts and the
// captions of the controls of a panel description.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/skin/qelBitmap.h"
#include "skin/qelSkinDescription.h"

class qelSkinPanelArt {
 public:
  // Width of the rack ears at both ends; the panel's drag zones lie within them.
  static constexpr int kEarWidth = 30;

  // The face of a panel of that size, without any text.
  static std::unique_ptr<qelBitmap> face(int width, int height, unsigned seed);
  // What the texts of a described panel are painted on: face, dress and plates.
  static std::unique_ptr<qelBitmap> backdrop(const qelSkinPanel& panel);
  // The whole background of a described panel: the backdrop, title, texts, captions.
  static std::unique_ptr<qelBitmap> background(const qelSkinPanel& panel);
  // The look of a kind of module over the face: "amp", "pedal", "speaker", "tool", or a
  // rack style ("preamp", "power", "effect") with its coloured stripe; empty for none.
  static void dress(qelBitmap& image, const std::string& style, unsigned seed);
  // A recessed plate under displays and meters.
  static void plate(qelBitmap& target, int x, int y, int width, int height);
  // Seed of the face's grain, from the panel's name, so each panel looks a little different.
  static unsigned seedOf(const std::string& name);
};
