#include "gui/framework/panel/qelModuleParamFile.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string qelModuleParamFile::withTypeExtension(const std::string& path, const std::string& typeName) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  std::string stem = path;
  // A dot that starts the name ("dir/.hidden") is part of the name, not an extension.
  if (dot != std::string::npos && dot > nameStart) {
    if (strcasecmp(path.c_str() + dot + 1, typeName.c_str()) == 0) return path;
    stem = path.substr(0, dot);
  }
  return stem + "." + typeName;
}

bool qelModuleParamFile::save(const std::string& path, const std::vector<uint8_t>& record, std::string* failure) {
  if (record.empty()) {
    if (failure) *failure = "The module has no settings to save.";
    return false;
  }
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 && errno == ENOENT && mkdir(folder.c_str(), 0777) != 0) {
      if (failure) *failure = std::strerror(errno);
      return false;
    }
  }
  return qelAtomicFile::writeWhole(path, record.data(), record.size(), failure);
}

qelModuleParamFile::Load qelModuleParamFile::load(const std::string& path, int32_t expected,
                                                  std::vector<uint8_t>& record, int64_t& length) {
  length = 0;
  qelFile file(path.c_str(), 0);
  if (!file.IsOpened()) return Load::CannotOpen;
  length = static_cast<int64_t>(file.Length());
  if (expected <= 0 || length != expected) return Load::WrongLength;
  std::vector<uint8_t> bytes(static_cast<size_t>(expected));
  if (file.read(bytes.data(), expected) != expected) return Load::ReadFailed;
  record.swap(bytes);
  return Load::Ok;
}
