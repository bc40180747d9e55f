#include "engine/preset/qelLivePreset.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelKeptAside.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelRegularFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// The chain that opened is not the whole of what the file held: the file is kept aside
// before anything can write over it (an earlier kept one stays), and the user hears once
// what was passed over and where the file is.
qelLivePresetResult keepAside(const std::string& path, const qelPresetPassedOver& passed) {
  std::error_code ec;
  // A folder or such in the file's place holds no chain to keep, and none is written there.
  if (!std::filesystem::is_regular_file(path, ec)) {
    QEL_LOG(QEL_LOG_WARNING, "%s is not a file: no chain was restored from it", path.c_str());
    return qelLivePresetResult::Unreadable;
  }
  qelKeptAside::Words words;
  words.head = passed.refusal.empty() ? "The last chain was restored without some of what it held:"
                                      : "The last chain could not be restored:";
  words.unkept = "it is not replaced while the program runs:\nchanges to the chain are not saved for the next start.";
  words.what = "chain";
  const qelKeptAside kept = qelKeptAside::keep(path, words, passed.lines());
  qelMessage(kQelBoxOkWarning, "%s", kept.box.c_str());
  return kept.path.empty() ? qelLivePresetResult::Unkept : qelLivePresetResult::Unreadable;
}

}  // namespace

std::string qelLivePresetPath() { return qelDataFilePath("/live_preset.dat"); }

bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path, std::string* failureOut) {
  if (path.empty()) return false;
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk)) return false;
  return qelWriteLivePreset(chunk, path, failureOut);
}

bool qelWriteLivePreset(const std::vector<uint8_t>& chunk, const std::string& path, std::string* failureOut) {
  if (path.empty()) return false;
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
    qelMessage(kQelBoxOkWarning, "The chain could not be saved for the next start:\n%s\n(%s)\n\n%s", failure.c_str(),
               path.c_str(), next);
    return false;
  }
  return true;
}

qelLivePresetResult qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path,
                                       std::vector<uint8_t>* restored) {
  if (restored) restored->clear();
  if (path.empty()) return qelLivePresetResult::None;
  qelRegularFile::Refusal why = qelRegularFile::Refusal::None;
  qelStdioFile f = qelRegularFile::openStream(path, &why);
  if (why == qelRegularFile::Refusal::Missing) return qelLivePresetResult::None;  // the normal first run
  if (qelRegularFile::isNoFile(why)) {
    // It may be the user's own (a pipe, a folder): never waited on, read or replaced.
    qelMessage(kQelBoxOkWarning, "The last chain could not be restored:\n%s\n\n%s",
               qelRegularFile::refusalText(path, why).c_str(),
               "It is left as it is: nothing was read from it, and the chain is not saved there "
               "while it is in the file's place.");
    return qelLivePresetResult::Unreadable;
  }
  struct stat st {};
  const bool sized = f && fstat(fileno(f.get()), &st) == 0;
  const std::uintmax_t size = sized ? static_cast<std::uintmax_t>(st.st_size) : 0;
  if (sized && size == 0) {
    // Nothing is lost, but the user expects the chain of the last run. What the file held
    // before it was emptied (a disk that failed under it, a hand-made file) no one can tell.
    QEL_LOG(QEL_LOG_WARNING, "%s is empty: there is no chain to restore", path.c_str());
    qelMessage(kQelBoxOkWarning,
               "No chain was restored: the file that keeps the last chain for the next start holds nothing (0 "
               "bytes):\n%s\n\n%s",
               path.c_str(),
               engine.getModuleCount() > 0 ? "The rack opens with the program the lists show, as at a first start."
                                           : "The rack opens empty.");
    return qelLivePresetResult::Empty;
  }
  qelPresetPassedOver passed;
  if (!sized || size > static_cast<std::uintmax_t>(QEL_MAX_PRESET_CHUNK_BYTES)) {
    passed.refusal = !sized ? "The file could not be read." : "The file is larger than any chain this program saves.";
    return keepAside(path, passed);
  }
  std::vector<uint8_t> chunk(static_cast<size_t>(size));
  if (!qelReadExactly(f.get(), chunk.data(), chunk.size())) {
    passed.refusal = "The file could not be read.";
    return keepAside(path, passed);
  }
  f.reset();
  // What loading passes over is named in the one box below, not in loading's own boxes.
  const bool taken = engine.restoreLastChain(chunk.data(), static_cast<int32_t>(chunk.size()));
  passed = engine.lastPresetLoad();
  if (!taken && passed.refusal.empty()) passed.refusal = "The program data is not a preset.";
  if (!passed.empty()) return keepAside(path, passed);
  if (restored) restored->swap(chunk);
  return qelLivePresetResult::Applied;
}
