#include "modules/cabinet/qelImpulseName.h"

#include "framework/qelAppPaths.h"

#include <sys/stat.h>

size_t qelUtf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char ch : text)
    if ((ch & 0xC0u) != 0x80u) ++n;
  return n;
}

bool qelHasParentComponent(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

std::string qelComposeImpulsePath(const std::string& name, const char* folder, bool relative) {
  if (!relative) return name;
  return qelDataFilePath(std::string(folder) + name);
}

bool qelIsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
