#include "engine/preset/qelLivePreset.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
// Far above any chain this program builds; a larger file is not a chunk of ours.
constexpr std::uintmax_t kMaxChunkBytes = 64u << 20;
}  // namespace

std::string qelLivePresetPath() { return qelDataFilePath("/live_preset.dat"); }

bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path, bool keepOriginal) {
  if (path.empty()) return false;
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk)) return false;
  if (keepOriginal) qelAtomicFile::keepUnreadable(path);
  if (!qelAtomicFile::writeWhole(path, chunk.data(), chunk.size())) {
    QEL_LOG(QEL_LOG_ERROR, "Could not write %s", path.c_str());
    return false;
  }
  return true;
}

qelLivePresetResult qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path) {
  if (path.empty()) return qelLivePresetResult::None;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return qelLivePresetResult::None;  // the normal first run
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size == 0) return qelLivePresetResult::None;  // nothing to restore
  if (ec || size > kMaxChunkBytes) {
    QEL_LOG(QEL_LOG_WARNING, "%s is not a preset this program can read", path.c_str());
    return qelLivePresetResult::Unreadable;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::vector<uint8_t> chunk(static_cast<size_t>(size));
  if (!f || std::fread(chunk.data(), 1, chunk.size(), f.get()) != chunk.size()) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read %s", path.c_str());
    return qelLivePresetResult::Unreadable;
  }
  return engine.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), false) ? qelLivePresetResult::Applied
                                                                                   : qelLivePresetResult::Unreadable;
}
