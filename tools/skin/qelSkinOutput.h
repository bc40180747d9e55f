#pragma once

// Writes the generated skin files into one folder and keeps the list of names,
// so the generator can be compared file by file with what is committed.

#include <string>
#include <vector>

#include <wx/image.h>

#include "gui/skin/qelBitmap.h"

class qelSkinOutput {
 public:
  explicit qelSkinOutput(std::string folder) : m_folder(std::move(folder)) {}

  // PNG keeps the alpha channel; JPEG is for opaque backgrounds and logos.
  bool png(const std::string& name, const qelBitmap& image);
  bool jpeg(const std::string& name, const qelBitmap& image);
  // A picture made directly as a toolkit image (the window icon, the splash).
  bool image(const std::string& name, const wxImage& image, wxBitmapType type);
  bool text(const std::string& name, const std::string& content);

  const std::vector<std::string>& files() const { return m_files; }
  const std::string& folder() const { return m_folder; }
  bool ok() const { return m_bOk; }

 private:
  bool record(const std::string& name, bool written);

  std::string m_folder;
  std::vector<std::string> m_files;
  bool m_bOk = true;
};
