// qel-aeg-encode: turns a skin image (PNG, JPEG, or an ".aeg" file) into the
// program's ".aeg" form, always stored as 8-bit RGBA so every alpha byte survives.

#include <cstdio>

#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelBitmap.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <input image> <output.aeg>\n", argv[0]);
    return 2;
  }
  qelBitmap image(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_ANY);
  if (!image.isUsable() || image.m_iWidth <= 0) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  if (!qelWriteAegFile(image, wxString::FromUTF8(argv[2]))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
