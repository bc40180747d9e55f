/*
 * Walks each top folder recursively, reads the regular .h and .cpp files whole and returns them in
 * one list under root-relative paths.
 */
#include "qelTreeSources.h"

#include "support/qelTestFiles.h"

#include <algorithm>
#include <filesystem>

std::vector<qelTreeSource> qelTreeSources(const std::vector<std::string>& tops) {
  namespace fs = std::filesystem;
  std::vector<qelTreeSource> files;
  const fs::path root(QEL_SOURCE_DIR);
  for (const std::string& top : tops)
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      files.push_back({fs::relative(e.path(), root).generic_string(), qelTestReadFile(e.path().string())});
    }
  // Directory iteration has no specified order, so without the sort the list could differ between
  // machines.
  std::sort(files.begin(), files.end(),
            [](const qelTreeSource& a, const qelTreeSource& b) { return a.relative < b.relative; });
  return files;
}
