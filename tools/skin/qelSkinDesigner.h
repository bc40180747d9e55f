#pragma once

// The whole default skin from its descriptions: the XRC layout, every picture the
// controls and the chain window ask for, and the module descriptions. The same
// descriptions always give the same bytes.

#include <string>
#include <vector>

class qelSkinDesigner {
 public:
  // Name of the layout file the main window loads first.
  static constexpr const char* kXrcName = "TessaronUlmar.xrc";

  // Reads every "*.panel" file of the panels folder (in name order) and writes the
  // skin into the output folder; false with a message on the first fault.
  static bool design(const std::string& panelsFolder, const std::string& outFolder, std::vector<std::string>& files,
                     std::string& error);
};
