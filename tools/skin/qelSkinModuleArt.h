#pragma once

// What every module type brings to the skin: the chooser's logo, the ".ini" text with
// its name and description, and, for a type whose panel has no description of its
// own yet, a plain panel with its name and background.

#include <string>
#include <vector>

#include "skin/qelSkinDescription.h"
#include "skin/qelSkinOutput.h"

class qelSkinModuleArt {
 public:
  struct Entry {
    const char* type;         // module type name
    const char* name;         // "Module name" of its ".ini"
    const char* description;  // "Description" of its ".ini"
    int units;                // panel height in 64-pixel units
  };
  // Every module type of the registry, in its order (a test holds the list to it).
  static const std::vector<Entry>& entries();

  // XRC id of a module type's panel: "IDS_" + the type in capitals + "_GUI".
  static std::string panelId(const std::string& type);
  // Adds a plain panel for every type that the descriptions do not describe.
  static bool describe(qelSkinDescription& description, std::string& error);
  static void write(qelSkinOutput& out);
  static std::string iniText(const Entry& entry);
};
