// Draws the program's default skin: the XRC layout from the panel descriptions and
// every picture and module description the program reads from the skin folder.
// Usage: qel-skin-art <output folder> [<panel descriptions folder>]

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

#include "skin/qelSkinDesigner.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> [<panel descriptions folder>]\n", argv[0]);
    return 2;
  }
  wxInitializer init;
  std::vector<std::string> files;
  std::string error;
  if (!qelSkinDesigner::design(argc == 3 ? argv[2] : QEL_SKIN_PANELS, argv[1], files, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%zu files written\n", files.size());
  return 0;
}
