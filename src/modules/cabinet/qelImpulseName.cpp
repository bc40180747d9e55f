#include "modules/cabinet/qelImpulseName.h"

#include "framework/II_miscEngineServices.h"
#include "framework/qelAppPaths.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelUnicode.h"

#include <sys/stat.h>

size_t qelUtf8Length(const std::string& text) {
  // Counted by the field codec itself, so a name measured here is never cut when stored.
  return qelUtf8ToUtf32(text).size();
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

bool qelReverbImpulseUsable(const std::string& name, size_t fieldSize, const std::string& path,
                            II_miscEngineServices& engine) {
  constexpr int32_t kStyle = 0x204;  // OK button, error icon
  // A name that fills its field has no terminator: it would run into the next field.
  if (name.size() >= fieldSize || qelHasParentComponent(name)) {
    QEL_LOG(QEL_LOG_ERROR, "Reverb impulse name refused: %s", name.c_str());
    engine.postMessage(kStyle, "Could not load file " + path);
    return false;
  }
  // The file is checked first, so a failed load never leaves a box for under the lock,
  // and a FIFO or device never blocks the engine.
  if (!qelIsRegularFile(path)) {
    engine.postMessage(kStyle, qelFile::openErrorText(path.c_str()));
    engine.postMessage(kStyle, "Could not load file " + path);
    return false;
  }
  return true;
}
