/*
 * Turns bitmaps, toolkit images and text into files in one folder, each writer ending in record(),
 * which lists the name whether or not the write worked. One failure turns ok() false for good,
 * while later files are still attempted.
 */
#include "skin/qelSkinOutput.h"

#include <wx/image.h>

#include <cstdio>

namespace {

// One quality for every JPEG: small files, and the same bytes on every run.
constexpr int kJpegQuality = 86;

}  // namespace

bool qelSkinOutput::record(const std::string& name, bool written) {
  m_files.push_back(name);
  if (!written) {
    std::fprintf(stderr, "could not write %s/%s\n", m_folder.c_str(), name.c_str());
    m_bOk = false;
  }
  return written;
}

bool qelSkinOutput::png(const std::string& name, const qelBitmap& image) {
  wxImage out = image.toImage();
  return record(name, out.IsOk() && out.SaveFile(wxString::FromUTF8(m_folder + "/" + name), wxBITMAP_TYPE_PNG));
}

bool qelSkinOutput::jpeg(const std::string& name, const qelBitmap& image) {
  // JPEG stores no alpha, so the channel is dropped and the plain colours are saved.
  wxImage out = image.toImage();
  if (out.IsOk()) out.ClearAlpha();
  out.SetOption(wxIMAGE_OPTION_QUALITY, kJpegQuality);
  return record(name, out.IsOk() && out.SaveFile(wxString::FromUTF8(m_folder + "/" + name), wxBITMAP_TYPE_JPEG));
}

bool qelSkinOutput::image(const std::string& name, const wxImage& image, wxBitmapType type) {
  return record(name, image.IsOk() && image.SaveFile(wxString::FromUTF8(m_folder + "/" + name), type));
}

bool qelSkinOutput::text(const std::string& name, const std::string& content) {
  FILE* f = std::fopen((m_folder + "/" + name).c_str(), "wb");
  bool written = f != nullptr;
  if (f) {
    written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose() comes first in the condition so the file is closed even after a short write; it can
    // also fail itself, when buffered bytes are flushed.
    written = std::fclose(f) == 0 && written;
  }
  return record(name, written);
}
