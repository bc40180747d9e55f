#pragma once

// The colours of the skin, in one place so every panel and control agrees.

#include <wx/colour.h>

#include <string>

struct qelSkinPalette {
  static wxColour faceTop() { return wxColour(44, 46, 51); }
  static wxColour faceBottom() { return wxColour(27, 28, 32); }
  static wxColour ear() { return wxColour(20, 21, 24); }
  static wxColour edgeLight() { return wxColour(120, 124, 132); }
  static wxColour plate() { return wxColour(13, 14, 16); }
  static wxColour label() { return wxColour(228, 226, 214); }
  static wxColour accent() { return wxColour(242, 172, 62); }
  static wxColour knobBody() { return wxColour(34, 34, 36); }
  static wxColour pointer() { return wxColour(245, 240, 225); }
  static wxColour ledRed() { return wxColour(255, 58, 40); }
  static wxColour ledGreen() { return wxColour(70, 235, 90); }
  static wxColour ledAmber() { return wxColour(255, 178, 40); }
  static wxColour buttonFace() { return wxColour(58, 60, 66); }
  static wxColour gold() { return wxColour(222, 188, 110); }
  // Stomp boxes come in a few enclosure colours, chosen by a seed.
  static wxColour pedal(unsigned seed) {
    const wxColour colours[] = {wxColour(40, 160, 80), wxColour(200, 60, 40), wxColour(60, 110, 200),
                                wxColour(210, 160, 30), wxColour(150, 60, 170), wxColour(230, 110, 30)};
    return colours[(seed >> 9) % 6];
  }
  // Stripe of a rack unit by its kind.
  static wxColour stripe(const std::string& kind) {
    if (kind == "preamp") return wxColour(220, 140, 50);
    if (kind == "power") return wxColour(200, 70, 50);
    return wxColour(70, 140, 210);
  }
  static wxColour paper() { return wxColour(232, 230, 224); }
};
