#include "gui/framework/panel/qelModuleParamFile.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"

std::string qelModuleParamFile::withTypeExtension(const std::string& path, const std::string& typeName) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  std::string stem = path;
  // A dot that starts the name ("dir/.hidden") is part of the name, not an extension.
  if (dot != std::string::npos && dot > nameStart) stem = path.substr(0, dot);
  return stem + "." + typeName;
}

bool qelModuleParamFile::save(const std::string& path, const std::vector<uint8_t>& record) {
  if (record.empty()) return false;
  return qelAtomicFile::writeWhole(path, record.data(), record.size());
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
