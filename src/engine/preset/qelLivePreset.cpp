#include "engine/preset/qelLivePreset.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
constexpr int32_t kStyleOkWarning = 0x104;
constexpr size_t kMapEntryBytes = 16;
constexpr size_t kListedNames = 8;

// The module records the engine passes over: their type is not one this version
// knows, or a record runs past the end of the file and takes the rest with it. The
// record heads are plain, so this needs no key.
struct Skipped {
  std::string text;  // one line per skipped record, for the user
  bool any = false;
};

std::string printable(const char* name, size_t size) {
  std::string out(name, strnlen(name, size));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return out;
}

Skipped findSkippedRecords(II_miscNativeAccess& engine, const std::vector<uint8_t>& chunk) {
  Skipped skipped;
  if (chunk.size() < sizeof(qelPresetChunkHeader)) return skipped;
  qelPresetChunkHeader header{};
  std::memcpy(&header, chunk.data(), sizeof header);
  const size_t size = chunk.size();
  if (header.mapEntryCount < 0 ||
      static_cast<uint64_t>(header.mapEntryCount) > (size - sizeof header) / kMapEntryBytes)
    return skipped;
  size_t offset = sizeof header + static_cast<size_t>(header.mapEntryCount) * kMapEntryBytes;
  size_t listed = 0;
  auto note = [&](int32_t number, const std::string& what) {
    skipped.any = true;
    if (++listed > kListedNames) return;
    char line[160];
    std::snprintf(line, sizeof line, "\nrecord %d: %s", number, what.c_str());
    skipped.text += line;
  };
  for (int32_t number = 1; offset < size; ++number) {
    if (size - offset < sizeof(qelPresetModuleHead)) {
      note(number, "cut short");
      break;
    }
    qelPresetModuleHead head{};
    std::memcpy(&head, chunk.data() + offset, sizeof head);
    const std::string name = printable(head.typeName, sizeof head.typeName);
    const bool overrun = head.cipherLength < 0 ||
                         static_cast<uint64_t>(head.cipherLength) > size - offset - sizeof head;
    const bool known = strnlen(head.typeName, sizeof head.typeName) < sizeof head.typeName &&
                       engine.findCoreIndex(name.c_str()) >= 0;
    if (!known) note(number, "\"" + name + "\", a module this version does not know");
    if (overrun) {
      // The engine stops here: nothing after this record is read.
      if (known) note(number, "\"" + name + "\" runs past the end of the file");
      break;
    }
    offset += sizeof head + static_cast<size_t>(head.cipherLength);
  }
  if (listed > kListedNames) skipped.text += "\n...";
  return skipped;
}

}  // namespace

std::string qelLivePresetPath() { return qelDataFilePath("/live_preset.dat"); }

bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path, bool keepOriginal,
                       std::string* failureOut) {
  if (path.empty()) return false;
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk)) return false;
  if (keepOriginal) qelAtomicFile::keepUnreadable(path);
  std::string failure;
  if (!qelAtomicFile::writeWhole(path, chunk.data(), chunk.size(), &failure)) {
    // The file there is left whole; the user hears why the chain of this session is lost.
    // Only a file there holds a chain saved before; a folder of that name holds none.
    std::error_code ec;
    const std::filesystem::file_status there = std::filesystem::status(path, ec);
    const char* next = "The next start begins with the default chain.";
    if (std::filesystem::is_regular_file(there))
      next = "The chain saved before is kept and comes back at the next start.";
    else if (std::filesystem::is_directory(there))
      next = "A folder of that name is in its place and holds no saved chain:\n"
             "the next start begins with the default chain.";
    else if (std::filesystem::exists(there))
      next = "Something other than a file of that name is in its place and holds no saved chain:\n"
             "the next start begins with the default chain.";
    QEL_LOG(QEL_LOG_ERROR, "Could not save the chain to %s: %s", path.c_str(), failure.c_str());
    if (failureOut != nullptr) {
      *failureOut = failure;
      return false;
    }
    qelMessage(kStyleOkWarning, "The chain could not be saved for the next start:\n%s\n(%s)\n\n%s", failure.c_str(),
               path.c_str(), next);
    return false;
  }
  return true;
}

qelLivePresetResult qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path,
                                       std::vector<uint8_t>* restored) {
  if (restored) restored->clear();
  if (path.empty()) return qelLivePresetResult::None;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return qelLivePresetResult::None;  // the normal first run
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size == 0) return qelLivePresetResult::None;  // nothing to restore
  if (ec || size > static_cast<std::uintmax_t>(QEL_MAX_PRESET_CHUNK_BYTES)) {
    QEL_LOG(QEL_LOG_WARNING, "%s is not a preset this program can read", path.c_str());
    return qelLivePresetResult::Unreadable;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::vector<uint8_t> chunk(static_cast<size_t>(size));
  if (!f || std::fread(chunk.data(), 1, chunk.size(), f.get()) != chunk.size()) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read %s", path.c_str());
    return qelLivePresetResult::Unreadable;
  }
  if (!engine.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), false))
    return qelLivePresetResult::Unreadable;
  const Skipped skipped = findSkippedRecords(engine, chunk);
  if (!skipped.any) {
    if (restored) restored->swap(chunk);
    return qelLivePresetResult::Applied;
  }
  // Saving the chain at exit would lose what was skipped: the file is kept aside then.
  QEL_LOG(QEL_LOG_WARNING, "%s: records skipped:%s", path.c_str(), skipped.text.c_str());
  qelMessage(kStyleOkWarning,
             "The last chain was restored without some of its modules:%s\n\nThe saved file is kept as "
             "\"live_preset.dat.unreadable\" when the program closes.",
             skipped.text.c_str());
  return qelLivePresetResult::Unreadable;
}
