#pragma once

// The developer documentation of one module type, written when the installation has
// a "docs/skins" folder: a picture of the panel, a copy of the logo, a small PHP
// description for the web page, and the source and header that register the type.
// Touches files; GUI thread.

#include <cstdint>
#include <string>

class wxImage;

class qelDocumentationWriter {
 public:
  struct Module {
    std::string typeName;        // T, also the logo's and description's name
    std::string backgroundName;  // B: the panel's background image file name
    int32_t registryCategory;    // the registry record's category (the PHP file's)
    int32_t ownCategory;         // the module's own getCategory (the registration source's)
  };

  // False when nothing was written (no installation directory or no "docs/skins").
  static bool write(const std::string& installDir, const Module& module, const wxImage& screenshot);

  // A PHP double-quoted string literal of the text, quotes included.
  static std::string phpString(const std::string& text);
  static std::string phpFile(const std::string& title, const std::string& description, const std::string& smallImage,
                             const std::string& largeImage, int32_t category, const std::string& typeName);
  static std::string registerSource(const std::string& typeName, int32_t category);
  static std::string registerHeader(const std::string& typeName);
};
