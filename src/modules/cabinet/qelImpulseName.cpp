#include "modules/cabinet/qelImpulseName.h"

#include "convolver/qelImpulseFormat.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelUnicode.h"

#include <algorithm>
#include <cstring>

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
  return qelShippedFilePath(std::string(folder) + name);
}

qelReverbImpulseTarget qelLocateReverbImpulse(const qelcFFTConvolverSettings& record) {
  qelReverbImpulseTarget target;
  target.name = qelEightBitToUtf8(record.szFileName, sizeof record.szFileName);
  const bool relative = qelIsOn(record.iRelativePath);
  target.path = qelComposeImpulsePath(target.name, "/reverbs/", relative);
  // The lookup gives the chosen folder followed by the name.
  if (relative && target.path.size() >= target.name.size())
    target.folder = target.path.substr(0, target.path.size() - target.name.size());
  target.settings = record;
  // A name that no longer fits its field once converted is refused by the owner's check.
  std::memset(target.settings.szFileName, 0, sizeof target.settings.szFileName);
  std::memcpy(target.settings.szFileName, target.name.data(),
              std::min(target.name.size(), sizeof target.settings.szFileName - 1));
  return target;
}

bool qelIsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> qelReverbImpulseProblems(const std::string& name, size_t fieldSize,
                                                  const std::string& path) {
  // A name that fills its field has no terminator: it would run into the next field.
  if (name.size() >= fieldSize || qelHasParentComponent(name)) {
    QEL_LOG(QEL_LOG_ERROR, "Reverb impulse name refused: %s", name.c_str());
    return {"Could not load file " + path};
  }
  // The file is checked first, so a failed load never leaves a box for under the lock,
  // and a FIFO or device never blocks the engine.
  if (qelIsRegularFile(path)) return {};
  // A FIFO or a device is never opened, so what it is is the whole reason: one box.
  const std::string found = qelImpulseFormat::foundAt(path);
  if (!found.empty()) return {"Could not load file " + path + "\n" + found};
  return {qelImpulseFormat::notOpened(path), "Could not load file " + path};
}
