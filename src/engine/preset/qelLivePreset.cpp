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

bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path) {
  if (path.empty()) return false;
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk)) return false;
  if (!qelAtomicFile::writeWhole(path, chunk.data(), chunk.size())) {
    QEL_LOG(QEL_LOG_ERROR, "Could not write %s", path.c_str());
    return false;
  }
  return true;
}

bool qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return false;  // the normal first run, or nothing to restore
  if (size > kMaxChunkBytes) {
    QEL_LOG(QEL_LOG_WARNING, "%s is too large to be a preset", path.c_str());
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  std::vector<uint8_t> chunk(static_cast<size_t>(size));
  if (std::fread(chunk.data(), 1, chunk.size(), f.get()) != chunk.size()) return false;
  return engine.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), false);
}
