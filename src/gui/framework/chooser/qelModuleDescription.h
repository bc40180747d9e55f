#pragma once

// A module type's name and description from the skin folder's "<type>.ini" (keys
// "Module name" and "Description"), as the module chooser and the documentation
// writer show them.

#include <string>

class qelModuleDescription {
 public:
  // Reads "<data>/skins/<type>.ini"; missing keys give the defaults.
  static qelModuleDescription read(const std::string& typeName, const std::string& defaultName,
                                   const std::string& defaultDescription);
  // The path read for the type.
  static std::string pathFor(const std::string& typeName);
  // "(R)", "(C)" and "(TM)" as the signs they stand for.
  static std::string withSigns(std::string text);

  bool exists = false;  // the file is there
  bool opened = false;  // and could be read
  std::string name;
  std::string description;
};
