// Export and import of banks and programs: the exchange side of qelPresetManager.
#include "engine/preset/qelPresetManager.h"

#include "engine/preset/qelBankRecordWalk.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelFileNameLimit.h"
#include "framework/qelFormatted.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelRegularFile.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelStdioFile.h"
#include "framework/qelUnicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>

namespace {

constexpr const char* kCorrupt = "File is corrupt.";
constexpr const char* kWrongVersion = "Wrong file format version.";

std::string corrupt(const std::string& detail) { return std::string(kCorrupt) + "\n" + detail; }

// The whole file, or false when it cannot be read in full.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  const qelStdioFile f = qelRegularFile::openStream(path);
  struct stat st {};
  if (!f || fstat(fileno(f.get()), &st) != 0 || st.st_size > INT32_MAX) return false;
  out.resize(static_cast<size_t>(st.st_size));
  return qelReadExactly(f.get(), out.data(), out.size());
}

// Opens a file chosen for import and takes its size; false with the reason for the user.
// A folder, a device or a pipe is never opened (the open could wait forever), nor a file
// larger than limit: reading it would cost time and memory for nothing.
bool openForImport(const std::string& path, int64_t limit, const char* what, qelStdioFile& f, int64_t& size,
                   std::string& reason) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    reason = path.empty() ? "No file was named." : std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    reason = "It is a folder, not a file.";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "It is " + qelRegularFile::notAFileWords() + ".";
    return false;
  }
  if (st.st_size == 0) {
    reason = corrupt("The file is empty.");
    return false;
  }
  if (st.st_size > limit) {
    char text[160];
    std::snprintf(text, sizeof text, "The file is larger than %lld MB, more than any %s this program makes.",
                  static_cast<long long>(limit >> 20), what);
    reason = text;
    return false;
  }
  qelRegularFile::Refusal why = qelRegularFile::Refusal::None;
  f = qelRegularFile::openStream(path, &why);
  if (!f) {
    // Replaced by something that is no file since it was looked at.
    reason = qelRegularFile::isNoFile(why) ? "It is " + qelRegularFile::notAFileWords() + "." : std::strerror(errno);
    return false;
  }
  size = static_cast<int64_t>(st.st_size);
  return true;
}

// A bank file to import, read as the store keeps it: every one of its first 128 records
// a program, read whole, holding data that passes check. Later records are not read (the
// store never reads them): they are counted in leftOut.
bool readBankWhole(const std::string& path, qelBankHeader& header, std::vector<qelProgramRecord>& records,
                   const qelPresetManager::RecordCheck& check, int32_t& leftOut, std::string& reason) {
  qelStdioFile f;
  int64_t size = 0;
  leftOut = 0;
  if (!openForImport(path, QEL_MAX_BANK_FILE_BYTES, "bank", f, size, reason)) return false;
  switch (qelBankRecordWalk::readHeader(f.get(), header)) {
    case qelBankRecordWalk::Header::Read: break;
    case qelBankRecordWalk::Header::Cut: reason = corrupt("The file ends inside its header."); return false;
    case qelBankRecordWalk::Header::OtherVersion: reason = kWrongVersion; return false;
  }
  records.clear();
  // Records are named by the program they hold, as the program list shows it; a record
  // whose head is cut short by the program before it.
  std::string previous;
  qelBankRecordWalk walk(f.get());
  qelBankRecordWalk::Record step;
  while (walk.next(step)) {
    const std::string program = qelBankRecordWalk::listed("Program", step.head);
    if (const std::string why = qelBankRecordWalk::whyNotTaken(step); !why.empty()) {
      reason = corrupt(why);
      return false;
    }
    qelProgramRecord rec{step.head, {}};
    if (!walk.readData(rec.data)) {
      reason = corrupt(program + " is cut short.");
      return false;
    }
    if (check) {
      const std::string why = check(rec);
      if (!why.empty()) {
        reason = program + ":\n" + why;
        return false;
      }
    }
    previous = qelBankRecordWalk::listed("program", step.head);
    records.push_back(std::move(rec));
  }
  if (walk.headCut()) {
    if (walk.oddRest())
      reason = corrupt(qelFormatted("The %lld bytes after %s form no program record.",
                                    static_cast<long long>(walk.rest()),
                                    previous.empty() ? "the bank's header" : previous.c_str()));
    else
      reason = corrupt(previous.empty() ? std::string("The first program record is cut short.")
                                        : "The record after " + previous + " is cut short.");
    return false;
  }
  if (walk.full()) leftOut = walk.countRest();
  return true;
}

// Why an export wrote nothing: the file and the system's words; with several files, the
// first that failed and how many did, and for a bank's programs each program not written
// ("Program 3 \"Lead\": <reason>").
struct ExportFailure {
  std::string file;
  std::string reason;
  int32_t count = 0;
  std::vector<std::string> programs;
};

constexpr size_t kListedPrograms = 8;

// The programs a bank's export did not write, each with its reason, as many as the box
// has room for (a name may be long).
std::string programsNotWritten(const std::vector<std::string>& programs) {
  constexpr size_t kListedBytes = 600;
  std::string list;
  size_t shown = 0;
  for (; shown < programs.size() && shown < kListedPrograms; ++shown) {
    if (shown > 0 && list.size() + programs[shown].size() > kListedBytes) break;
    list += "\n" + programs[shown];
  }
  if (shown < programs.size()) list += "\n...";
  return list;
}

// An export that did not write its file, or every one of its files: the box names what
// (a "program", a "bank"), why, and the file, or of several the folder and how many.
qelStoreResult notExported(const char* what, const ExportFailure& failure) {
  std::error_code ec;
  const bool kept = std::filesystem::is_regular_file(failure.file, ec);
  QEL_LOG(QEL_LOG_ERROR, "Could not export the %s to %s: %s", what, failure.file.c_str(), failure.reason.c_str());
  const std::string told = failure.programs.empty() ? "\n" + failure.reason : programsNotWritten(failure.programs);
  // One file is named; of several, the folder they were to go to.
  const bool several = failure.count > 1;
  const std::string where =
      several ? "in " + std::filesystem::path(failure.file).parent_path().string() : failure.file;
  const std::string more = several ? qelFormatted("\n\n%d files were not written.", failure.count) : std::string();
  const char* stays = !kept      ? ""
                      : several ? "\n\nA file that was there stays as it was."
                                : "\n\nThe file there stays as it was.";
  return qelStoreResult::notDone(qelStoreResult::Failure::NotWritten, std::string("The ") + what +
                                                                           " could not be exported:" + told + "\n(" +
                                                                           where + ")" + stays + more);
}

qelStoreResult notExported(const char* what, const std::string& file, const std::string& reason) {
  return notExported(what, ExportFailure{file, reason.empty() ? "The file could not be written." : reason, 1, {}});
}

}  // namespace

std::string qelPresetManager::safeFileNameComponent(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
      out += '_';
    else
      out += static_cast<char>(c);
  }
  size_t dots = 0;
  while (dots < out.size() && out[dots] == '.') ++dots;
  out.replace(0, dots, std::string(dots, '_'));
  return out.empty() ? "_" : out;
}

qelStoreResult qelPresetManager::exportBank(int32_t bankId, const std::string& destination) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportBank");
  std::vector<uint8_t> bytes;
  if (!readWholeFile(getBankFileName(bankId), bytes)) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read bank %d for export", bankId);
    return notExported("bank", destination, "The bank file cannot be read.");
  }
  std::string why;
  if (qelAtomicFile::writeWhole(destination, bytes.data(), bytes.size(), &why)) return qelStoreResult::done(bankId);
  return notExported("bank", destination, why);
}

std::vector<qelNamedId> qelPresetManager::presetFileNames(int32_t bankId, const std::string& prefix,
                                                         const std::string& extension) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  std::vector<qelNamedId> files;
  const size_t limit = qelFileNameLimit(prefix);
  const size_t slash = prefix.rfind('/');
  const size_t prefixInName = slash == std::string::npos ? prefix.size() : prefix.size() - slash - 1;
  for (const auto& program : getCachedPresetNames(bankId)) {
    char index[16];
    std::snprintf(index, sizeof index, "%02d_", program.id);
    // The name is the only part from a stored file: it may not leave the chosen folder, and
    // it gives way where the whole name would be more than the folder takes.
    std::string name = safeFileNameComponent(program.name);
    const size_t fixed = prefixInName + std::strlen(index) + 1 + extension.size();
    if (fixed < limit) name = qelUtf8Head(name, limit - fixed);
    files.push_back({prefix + index + name + "." + extension, program.id});
  }
  return files;
}

qelStoreResult qelPresetManager::exportPresetsInBank(int32_t bankId, const std::string& prefix,
                                                     const std::string& extension) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportPresetsInBank");
  // A program that fails does not stop the others; each is named as the list shows it.
  // The files stand in the order of the programs they are named after.
  ExportFailure failed;
  const std::vector<qelNamedId> programs = getCachedPresetNames(bankId);
  const std::vector<qelNamedId> files = presetFileNames(bankId, prefix, extension);
  for (size_t i = 0; i < files.size() && i < programs.size(); ++i) {
    const std::string why = writeProgramFile(bankId, files[i].id, files[i].name);
    if (why.empty()) continue;
    if (failed.count++ == 0) {
      failed.file = files[i].name;
      failed.reason = why;
    }
    failed.programs.push_back(qelBankRecordWalk::listed("Program", programs[i].id, programs[i].name) + ": " + why);
  }
  if (failed.count > 0) return notExported("bank's programs", failed);
  return qelStoreResult::done(bankId);
}

qelStoreResult qelPresetManager::exportPreset(int32_t bankId, int32_t programIndex, const std::string& destination) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::exportPreset");
  const std::string why = writeProgramFile(bankId, programIndex, destination);
  if (why.empty()) return qelStoreResult::done(programIndex);
  return notExported("program", destination, why);
}

std::string qelPresetManager::writeProgramFile(int32_t bankId, int32_t programIndex, const std::string& destination) {
  qelAlignedBuffer<uint8_t> data;
  qelProgramRecordHead head{};
  std::string why;
  if (!getPresetContent(bankId, programIndex, data, &head, &why) || data.iLength != head.dataSize)
    return unreadableProgram(why);
  qelProgramFileHead file{};
  file.version = QEL_PROGRAM_FILE_VERSION;
  std::memcpy(file.name, head.name, sizeof file.name);
  file.dataSize = head.dataSize;
  qelAtomicFile out(destination);
  if (out.write(&file, sizeof file) && out.write(data.pData, static_cast<size_t>(data.iLength)) && out.commit())
    return {};
  return out.failure().empty() ? "The file could not be written." : out.failure();
}

bool qelPresetManager::readProgramFile(const std::string& path, qelProgramFileHead& head, std::vector<uint8_t>& chunk,
                                       std::string& reason) {
  chunk.clear();
  head = {};
  qelStdioFile f;
  int64_t size = 0;
  if (!openForImport(path, static_cast<int64_t>(sizeof head) + QEL_MAX_PRESET_CHUNK_BYTES, "program", f, size, reason))
    return false;
  if (size < static_cast<int64_t>(sizeof head) || !qelReadExactly(f.get(), &head, sizeof head)) {
    reason = corrupt("The file ends inside its header.");
    return false;
  }
  if (head.version != QEL_PROGRAM_FILE_VERSION) {
    reason = kWrongVersion;
    return false;
  }
  // An empty chunk would reach the store as the removal of the target program.
  if (head.dataSize <= 0) {
    reason = corrupt(head.dataSize == 0
                         ? std::string("The file holds no program data.")
                         : qelFormatted("The program data's length is damaged (%d bytes).", head.dataSize));
    return false;
  }
  if (head.dataSize > size - static_cast<int64_t>(sizeof head)) {
    reason = corrupt("The program data is cut short.");
    return false;
  }
  chunk.resize(static_cast<size_t>(head.dataSize));
  if (!qelReadExactly(f.get(), chunk.data(), chunk.size())) {
    chunk.clear();
    reason = corrupt("The program data is cut short.");
    return false;
  }
  return true;
}

std::string qelPresetManager::importRefusal(const char* what, const std::string& path, const std::string& reason,
                                            const char* after) {
  QEL_LOG(QEL_LOG_WARNING, "The %s %s was not imported: %s", what, path.c_str(), reason.c_str());
  return qelFormatted("The %s could not be imported:\n%s\n(%s)\n\n%s", what, reason.c_str(), path.c_str(), after);
}

qelStoreResult qelPresetManager::importBank(const std::string& source, const RecordCheck& check,
                                            const StoreQuestion& mayStore) {
  using Failure = qelStoreResult::Failure;
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::importBank");
  // The refusal's words log it, once.
  auto refuse = [&](Failure failure, const std::string& why) {
    return qelStoreResult::notDone(failure, importRefusal("bank", source, why, "No bank was added."));
  };
  int32_t id = -1;
  for (int32_t i = std::max(0, m_iFirstWritableBank); i < QEL_BANK_COUNT && id < 0; ++i)
    if (!bankFileExists(i)) id = i;
  if (id < 0) return refuse(Failure::Full, "Every bank number is in use.");
  qelBankHeader header{};
  std::vector<qelProgramRecord> records;
  std::string why;
  int32_t beyond = 0;
  // A bank whose kept records do not read whole is not imported in part: what is left
  // out would be lost unseen. Records past the ones a bank keeps are named, not judged.
  if (!readBankWhole(source, header, records, check, beyond, why)) return refuse(Failure::Refused, why);
  if (mayStore && !mayStore()) {
    QEL_LOG(QEL_LOG_STATUS, "Bank %s not imported: the user said no", source.c_str());
    return qelStoreResult::notDone(Failure::Declined, {});
  }
  if (beyond > 0)
    QEL_LOG(QEL_LOG_WARNING, "Bank %s imported without its %d records after the first %d",
            source.c_str(), beyond, QEL_PROGRAMS_PER_BANK);
  header.bankId = id;
  const std::string path = getBankFileName(id);
  const bool written = writeBank(path, header, &records, &why);
  buildCache();
  if (!written) {
    // The reason is the new bank file's, named under it; the file read is what was imported.
    QEL_LOG(QEL_LOG_ERROR, "Bank %s not imported: %s could not be written: %s", source.c_str(), path.c_str(),
            why.c_str());
    return qelStoreResult::notDone(Failure::NotWritten, "The bank could not be imported from\n" + source +
                                                            "\nIts new bank file could not be written:\n" + why +
                                                            "\n(" + path + ")\n\nNo bank was added.");
  }
  if (beyond == 0) return qelStoreResult::done(id);
  return qelStoreResult::done(
      id, qelFormatted("The bank was imported with its first %d programs: a bank holds no more.\n%d further %s in "
                       "the file %s left out.\n(%s)",
                       QEL_PROGRAMS_PER_BANK, beyond, beyond == 1 ? "record" : "records", beyond == 1 ? "was" : "were",
                       source.c_str()));
}

bool qelPresetManager::getBankFileData(int32_t bankId, qelAlignedBuffer<uint8_t>& data) {
  data.release();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(getBankFileName(bankId), bytes) || bytes.empty()) return false;
  data.allocate(static_cast<int32_t>(bytes.size()));
  std::memcpy(data.pData, bytes.data(), bytes.size());
  return data.iLength > 0;
}

namespace {
qelPresetManager* g_pPresetManager = nullptr;
int g_iPresetManagerRefs = 0;
}  // namespace

qelPresetManager* createPresetManager(int32_t firstWritableBankId) {
  std::string notFiles;
  qelPresetManager* manager = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(qelPresetManager::globalLock());
    QEL_SCOPE("createPresetManager");
    if (g_pPresetManager) {
      QEL_LOG(QEL_LOG_STATUS, "Returning existing manager");
    } else {
      QEL_LOG(QEL_LOG_STATUS, "Creating new manager");
      g_pPresetManager = new qelPresetManager(firstWritableBankId);
      notFiles = g_pPresetManager->notFilesText();
    }
    ++g_iPresetManagerRefs;
    manager = g_pPresetManager;
  }
  // Once, when the banks are first read: the box runs the event loop, so not under the lock.
  if (!notFiles.empty()) qelMessage(kQelBoxOkWarning, "%s", notFiles.c_str());
  return manager;
}

void releasePresetManager(qelPresetManager*) {
  std::lock_guard<std::recursive_mutex> guard(qelPresetManager::globalLock());
  if (g_iPresetManagerRefs <= 0) return;
  if (--g_iPresetManagerRefs == 0) {
    QEL_LOG(QEL_LOG_STATUS, "Deleting preset manager");
    delete g_pPresetManager;
    g_pPresetManager = nullptr;
  }
}
