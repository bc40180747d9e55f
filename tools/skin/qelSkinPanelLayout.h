#pragma once

// Where a described panel's painted texts and controls lie. The background painter
// draws its texts from here, and the generator refuses a panel whose labels or
// controls overlap, leave the panel or are too small to read.

#include <wx/colour.h>

#include <string>
#include <vector>

#include "skin/qelSkinDescription.h"
#include "skin/qelSkinPainter.h"

class qelSkinPanelLayout {
 public:
  // A painted text: the panel's title, a text line or a control's caption.
  struct Text {
    std::string text;
    float x = 0, y = 0;  // anchor (left edge, centre or right edge) and cap line
    float capHeight = 0;
    float weight = 1.0f;
    qelSkinPainter::Align align = qelSkinPainter::Align::Left;
    wxColour colour;
    int line = 0;  // line of the description; 0 for the title
  };
  // The area something takes on the panel, in pixels.
  struct Box {
    std::string what;  // for messages: the control's name or the text in quotes
    float left = 0, top = 0, right = 0, bottom = 0;
    int line = 0;
  };

  // Smallest drawn height of a painted text (cap height and stroke), in pixels.
  static constexpr float kMinTextHeight = 8.0f;

  static std::vector<Text> texts(const qelSkinPanel& panel);
  static Box boxOf(const Text& text);
  // Every fault of the panel's layout, one message each; empty when the layout is sound.
  static std::vector<std::string> faults(const qelSkinPanel& panel);
};
