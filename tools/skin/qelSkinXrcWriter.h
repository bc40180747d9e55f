#pragma once

// Writes the skin's XRC layout file from the panel descriptions: one "wxPanel"
// per panel with its controls, one "wxMenu" per menu.

#include <string>

#include "skin/qelSkinDescription.h"

class qelSkinXrcWriter {
 public:
  static std::string write(const qelSkinDescription& description);
};
