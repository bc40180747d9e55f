/*
 * Keeps programs in numbered bank files and answers questions about names from lists held in
 * memory. buildCache fills those lists by walking the bank files, while getPresetContent goes back
 * to the file for a program's data. A store reads the bank into records, changes them in memory
 * and writes the whole file anew. Storing, making and deleting a bank end in buildCache once the
 * disk was touched, even when the write failed, so the lists follow the files. One recursive lock,
 * shared by all managers, guards the lists and the sequences of reading and writing.
 */
#include "engine/preset/qelPresetManager.h"

#include "engine/preset/qelBankRecordWalk.h"
#include "engine/preset/qelKeptAside.h"
#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelFormatted.h"
#include "framework/qelRegularFile.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelStdioFile.h"
#include "framework/qelUtf32Field.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// True for whatever stat can reach, a folder or a pipe included, so openBank must still judge what
// kind of thing it is. A link that leads nowhere counts as missing.
bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

// A bank file opened past its header; null (and logged) when it is missing, no regular file
// (never waited on), shorter than its header or of another version. why, when given,
// receives the opener's refusal.
qelStdioFile openBank(const std::string& path, qelBankHeader& header, const std::string& missing,
                      qelRegularFile::Refusal* why = nullptr) {
  // Cleared first, so that the caller holds a defined header on the failing paths too.
  std::memset(&header, 0, sizeof header);
  if (why) *why = qelRegularFile::Refusal::None;
  if (!fileExists(path)) {
    // Logged as verbose because a missing bank is ordinary: buildCache tries every bank number,
    // whether it has a file or not.
    QEL_LOG(QEL_LOG_VERBOSE, "%s", missing.c_str());
    if (why) *why = qelRegularFile::Refusal::Missing;
    return nullptr;
  }
  qelRegularFile::Refusal refusal = qelRegularFile::Refusal::None;
  qelStdioFile f = qelRegularFile::openStream(path, &refusal);
  if (why) *why = refusal;
  // Returns without a log line; the caller learns of it through why, as buildCacheOneBank does to
  // collect its texts.
  if (qelRegularFile::isNoFile(refusal)) return nullptr;
  // After a header that does not read, why still holds the opener's answer, so it does not tell of
  // damage to the header.
  if (!f || qelBankRecordWalk::readHeader(f.get(), header) != qelBankRecordWalk::Header::Read) {
    QEL_LOG(QEL_LOG_ERROR, "Bank %s corrupt or outdated", path.c_str());
    return nullptr;
  }
  return f;
}

std::string noBankNumbered(int32_t bankId) { return "No bank numbered \"" + std::to_string(bankId) + "\""; }

void logMayBeCorrupt(const std::string& path) {
  QEL_LOG(QEL_LOG_ERROR, "Bank %s may be corrupt", path.c_str());
}

// A record's length leads to the next record. For these two kinds the length cannot be followed,
// so callers list or report the record but do not ask for its data.
bool endsTheWalk(qelBankRecordWalk::Kind kind) {
  return kind == qelBankRecordWalk::Kind::BadLength || kind == qelBankRecordWalk::Kind::PastTheEnd;
}

// Why a record that was to be read is not: the kind that ended the walk, or data that
// ended sooner than the walk found it (the file changed meanwhile).
std::string unreadRecord(const qelBankRecordWalk::Record& step) {
  if (endsTheWalk(step.kind)) return qelBankRecordWalk::whyNotTaken(step);
  return qelBankRecordWalk::listed("Program", step.head) + " is cut short.";
}

std::string nameOf(const char (&field)[512]) {
  // The parameter is a reference to the whole array, so sizeof gives 512; a plain pointer would
  // give the size of a pointer and cut the name short.
  std::string s;
  qelUtf32BufferToString(s, field, sizeof field);
  return s;
}

qelProgramCacheEntry cacheEntry(const qelProgramRecordHead& head, int32_t bankId) {
  return {head.programIndex, nameOf(head.name), bankId};
}

}  // namespace

// Made on first use and shared by every manager in the process. It is recursive because locked
// methods call one another: getPresetIDNextPrev calls getCachedPresetNames, and store ends in
// buildCache.
std::recursive_mutex& qelPresetManager::globalLock() {
  static std::recursive_mutex lock;
  return lock;
}

qelPresetManager::qelPresetManager(int32_t firstWritableBank) : m_iFirstWritableBank(firstWritableBank) {
  QEL_LOG(QEL_LOG_STATUS, "Preset manager ctor");
  QEL_LOG(QEL_LOG_STATUS, "Write permission from Bank ID %d", firstWritableBank);
  // The bank files are read here, before the constructor returns.
  buildCache();
}

qelPresetManager::~qelPresetManager() { QEL_LOG(QEL_LOG_STATUS, "Preset manager dtor"); }

std::string qelPresetManager::getBankFileName(int32_t bankId) const {
  const std::string dir = qelDataDir();
  // An empty path stands for a missing data folder: fileExists answers false for it and writeBank
  // refuses it.
  if (dir.empty()) return {};
  return dir + "/banks/" + std::to_string(bankId) + ".bank";
}

bool qelPresetManager::bankFileExists(int32_t bankId) const { return fileExists(getBankFileName(bankId)); }

// True means that the header was read, not that the bank is whole: records that were cut show only
// in passedOver. With null records just the header is read, and passedOver is left untouched, as
// it is when the bank does not open.
bool qelPresetManager::readBank(const std::string& path, qelBankHeader& header, std::vector<qelProgramRecord>* records,
                                std::vector<std::string>* passedOver) const {
  qelStdioFile f = openBank(path, header, "No bank called \"" + path + "\"");
  if (!f) return false;
  if (!records) return true;
  records->clear();
  // Every record the walk reads whole is kept, whatever its kind, so that a rewrite loses
  // nothing; a cut record is not (nothing of its size is allocated): what the records do
  // not hold is named for the user, whose file is then kept aside before a rewrite.
  std::vector<std::string> lines;
  qelBankRecordWalk walk(f.get());
  qelBankRecordWalk::Record step;
  while (walk.next(step)) {
    qelProgramRecord rec{step.head, {}};
    // The test for a cut record comes first, so its data is never asked for. The bytes named run
    // from the start of that record to the end of the file: a record at 9000 in a file of 10000
    // bytes leaves 1000 unread.
    if (endsTheWalk(step.kind) || !walk.readData(rec.data)) {
      logMayBeCorrupt(path);
      lines.push_back(qelFormatted("%s The %lld bytes from its record on were not read.", unreadRecord(step).c_str(),
                                   static_cast<long long>(walk.fileSize() - step.at)));
      break;
    }
    records->push_back(std::move(rec));
  }
  if (walk.headCut())
    lines.push_back(qelFormatted(walk.oddRest() ? "The last %lld bytes of the file, which form no program record, were "
                                                  "not read."
                                                : "The last %lld bytes of the file, too few for a program record, were "
                                                  "not read.",
                                 static_cast<long long>(walk.rest())));
  // Reaching the limit is no loss in itself; a line is added only when further records follow.
  if (walk.full())
    if (const int32_t beyond = walk.countRest(); beyond > 0)
      lines.push_back(qelFormatted("%d %s after the first %d %s not read: a bank holds no more.", beyond,
                                   beyond == 1 ? "record" : "records", QEL_PROGRAMS_PER_BANK,
                                   beyond == 1 ? "was" : "were"));
  if (passedOver) *passedOver = std::move(lines);
  return true;
}

// Null records writes a bank of a header alone, which is how an empty bank is made.
bool qelPresetManager::writeBank(const std::string& path, const qelBankHeader& header,
                                 const std::vector<qelProgramRecord>* records, std::string* failure) const {
  if (path.empty()) {
    if (failure) *failure = "There is no data folder to keep banks in.";
    return false;
  }
  // A fresh data folder has no banks folder: the first bank written makes it.
  const std::string folder = path.substr(0, path.rfind('/'));
  // mkdir makes one level, so the data folder itself must be there already. EEXIST is the usual
  // case of a new bank beside others and is no failure.
  if (!fileExists(path) && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    if (failure) *failure = "The folder for banks could not be made: " + std::string(std::strerror(errno));
    return false;
  }
  qelAtomicFile file(path, qelAtomicFile::Existing::Rewritten);
  // The first failed write turns ok false, which skips the writes after it and the commit.
  bool ok = file.write(&header, sizeof header);
  if (records)
    for (const auto& rec : *records) {
      // The head is copied because the records are const, and its size is taken from the data at
      // hand: a reader finds the next record by this number, so it must match the bytes written.
      qelProgramRecordHead head = rec.head;
      head.dataSize = static_cast<int32_t>(rec.data.size());
      ok = ok && file.write(&head, sizeof head) && file.write(rec.data.data(), rec.data.size());
    }
  ok = ok && file.commit();
  if (!ok && failure) *failure = file.failure();
  return ok;
}

void qelPresetManager::buildCache() {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::buildCache");
  m_rebuild.clear();
  m_bankCache.clear();
  m_notFiles.clear();
  // Ascending numbers leave m_bankCache sorted by bank, and getFirstAvailableBankID relies on that
  // when it takes the front.
  for (int32_t id = 0; id < QEL_BANK_COUNT; ++id) buildCacheOneBank(id);
  // The programs are gathered in m_rebuild and put in place in one step; the clear below then
  // drops the old list.
  m_programCache.swap(m_rebuild);
  m_rebuild.clear();
}

void qelPresetManager::buildCacheOneBank(int32_t bankId) {
  const std::string path = getBankFileName(bankId);
  qelBankHeader header{};
  qelRegularFile::Refusal why = qelRegularFile::Refusal::None;
  qelStdioFile f = openBank(path, header, noBankNumbered(bankId), &why);
  if (qelRegularFile::isNoFile(why))
    m_notFiles.push_back(qelRegularFile::refusalText(path, why));
  if (!f) return;
  // Listed before its records are walked, so a bank without programs still appears. A bank whose
  // header does not read is in neither list.
  m_bankCache.push_back({nameOf(header.name), bankId});
  qelBankRecordWalk walk(f.get());
  qelBankRecordWalk::Record step;
  while (walk.next(step)) {
    // Only programs are listed; a program whose data is cut short keeps its name in the
    // list (loading it fails), and nothing after it can be found.
    if (step.kind == qelBankRecordWalk::Kind::Program || endsTheWalk(step.kind))
      m_rebuild.push_back(cacheEntry(step.head, bankId));
    if (endsTheWalk(step.kind)) logMayBeCorrupt(path);
  }
}

// Tells what the last buildCache found; an empty text means that there is nothing to show.
std::string qelPresetManager::notFilesText() const {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  if (m_notFiles.empty()) return {};
  const bool one = m_notFiles.size() == 1;
  std::string text = one ? "A bank was not read: its file is no file.\n"
                         : qelFormatted("%d banks were not read: their files are no files.\n",
                                        static_cast<int32_t>(m_notFiles.size()));
  for (const std::string& line : m_notFiles) text += line + "\n";
  text += one ? "\nThe lists leave the bank out, and nothing is stored in its place."
              : "\nThe lists leave these banks out, and nothing is stored in their place.";
  return text;
}

std::vector<qelNamedId> qelPresetManager::getCachedBankNames() {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getCachedBankNames");
  // Returned as a copy, which stays valid when a later buildCache replaces the list.
  return m_bankCache;
}

std::vector<qelNamedId> qelPresetManager::getCachedPresetNames(int32_t bankId) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getCachedPresetNames");
  std::vector<qelNamedId> out;
  // The entries come in file order and unfiltered: a program cut short is among them, and so is an
  // index outside the slots of a bank.
  for (const auto& e : m_programCache)
    if (e.bankId == bankId) out.push_back({e.name, e.programIndex});
  return out;
}

std::string qelPresetManager::getPresetName(int32_t bankId, int32_t programIndex) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getPresetName");
  // If a number occurs twice in a bank, the first entry gives the name. A program could itself be
  // named like the placeholder below; isListed tells the two apart.
  for (const auto& e : m_programCache)
    if (e.bankId == bankId && e.programIndex == programIndex) return e.name;
  return "<EMPTY>";
}

int32_t qelPresetManager::getPresetsInBank(int32_t bankId) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getPresetsInBank");
  // Counts list entries, so a program whose data is cut short is included although it does not
  // load.
  return static_cast<int32_t>(
      std::count_if(m_programCache.begin(), m_programCache.end(), [&](const auto& e) { return e.bankId == bankId; }));
}

bool qelPresetManager::checkBankID(int32_t bankId) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::checkBankID");
  if (bankId < 0) return false;
  return std::any_of(m_bankCache.begin(), m_bankCache.end(), [&](const auto& b) { return b.id == bankId; });
}

int32_t qelPresetManager::getFirstAvailableBankID() {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getFirstAvailableBankID");
  // The lowest bank number that was read, or -1 when no bank was.
  return m_bankCache.empty() ? -1 : m_bankCache.front().id;
}

int32_t qelPresetManager::getPresetIDNextPrev(int32_t bankId, int32_t programIndex, bool next) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getPresetIDNextPrev");
  // The nearest listed slot (0..127) on that side. The indices come from the bank file and
  // may be anything: the search walks the list, never the range between two indices.
  int32_t found = programIndex;
  for (const qelNamedId& n : getCachedPresetNames(bankId)) {
    if (n.id < 0 || n.id >= QEL_PROGRAMS_PER_BANK) continue;
    if (next && n.id > programIndex && (found == programIndex || n.id < found)) found = n.id;
    if (!next && n.id < programIndex && (found == programIndex || n.id > found)) found = n.id;
  }
  return found;
}

bool qelPresetManager::getPresetContent(int32_t bankId, int32_t programIndex, qelAlignedBuffer<uint8_t>& data,
                                        qelProgramRecordHead* head, std::string* unreadable) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::getPresetContent");
  // Emptied up front, because the result is judged at the end by whether the buffer holds bytes.
  data.release();
  if (unreadable) unreadable->clear();
  const std::string path = getBankFileName(bankId);
  qelBankHeader header{};
  qelRegularFile::Refusal why = qelRegularFile::Refusal::None;
  qelStdioFile f = openBank(path, header, noBankNumbered(bankId), &why);
  if (!f) {
    if (unreadable) {
      if (qelRegularFile::isNoFile(why))
        *unreadable = qelRegularFile::refusalText(path, why);
      else
        *unreadable = fileExists(path) ? "The bank file is damaged." : "The bank file is missing.";
    }
    return false;
  }
  qelBankRecordWalk walk(f.get());
  qelBankRecordWalk::Record step;
  while (walk.next(step)) {
    // A cut record of the wanted number has to match as well: skipped, it would look like a
    // program that is not there, and unreadable would stay empty.
    const bool cut = endsTheWalk(step.kind);
    if (step.head.programIndex != programIndex || (step.kind != qelBankRecordWalk::Kind::Program && !cut)) continue;
    if (!cut) {
      // Memory is taken only for a record the walk did not report as cut, so a broken length in
      // the file never sets the size.
      data.allocate(step.head.dataSize);
      if (walk.readData(data.pData)) {
        // The caller's head is filled only once the data has been read in full.
        if (head) *head = step.head;
        break;
      }
    }
    // Reached both by a cut record and by data that failed to read; the buffer may be allocated by
    // now, so it is released again.
    logMayBeCorrupt(path);
    if (unreadable) *unreadable = unreadRecord(step);
    data.release();
    break;
  }
  // A number without a program also gives false, but with unreadable left empty.
  return data.iLength > 0;
}

bool qelPresetManager::isListed(int32_t bankId, int32_t programIndex) {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  return std::any_of(m_programCache.begin(), m_programCache.end(),
                     [&](const auto& e) { return e.bankId == bankId && e.programIndex == programIndex; });
}

std::string qelPresetManager::unreadableProgram(const std::string& why) {
  const std::string text = "The program cannot be read from its bank.";
  return why.empty() ? text : text + "\n" + why;
}

qelStoreResult qelPresetManager::factoryBank() {
  return qelStoreResult::notDone(qelStoreResult::Failure::FactoryBank,
                                 "The bank you tried to save to is a factory bank,\nand cannot be overwritten.\n"
                                 "Please save to a bank you have created yourself.");
}

qelStoreResult qelPresetManager::store(const std::string& bankName, int32_t bankId, const std::string& programName,
                                       int32_t programIndex, const uint8_t* data, int32_t size) {
  if (!isBankWritable(bankId)) return factoryBank();
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::store");
  return storeProgram(bankName, bankId, programName, programIndex, data, size);
}

namespace {

// The words of a store that did not happen: what was not done, to which program (or, for a
// bank DELETE, which bank) of which bank, why, and what stays. A store that renames the
// bank says first which name the bank was not given and which it keeps.
struct StoreWords {
  enum class Act { Store, RemoveProgram, RemoveBank };
  Act act;
  std::string program;  // "Program 2 \"Lead\"", or "The new program \"New program\"", or the bank deleted
  std::string bank;     // "Bank 0 \"Mine\""
  std::string renamed;  // "Bank 0 was not renamed \"Stage\": it keeps its name \"Mine\""; empty: no rename

  std::string notDone() const {
    const std::string what = program + (act == Act::Store ? " was not stored." : " was not deleted.");
    if (renamed.empty()) return what;
    // Lowers the first letter to join the sentences: Bank 0 was not renamed "Stage": it keeps its
    // name "Mine", and program 2 "Lead" was not stored.
    std::string rest = what;
    rest[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    return renamed + ", and " + rest;
  }
  std::string nothing() const {
    switch (act) {
      case Act::Store: return "Nothing was stored: the bank file stays as it was.";
      case Act::RemoveProgram: return "Nothing was deleted: the program stays in the bank, and its file as it was.";
      case Act::RemoveBank: break;
    }
    return "Nothing was deleted: the bank keeps its programs, and its file stays as it was.";
  }
  // The bank, or for a bank DELETE its file: the bank is named once.
  std::string subject() const { return act == Act::RemoveBank ? "Its file" : bank; }
  std::string failed(const char* how, const std::string& why, const std::string& path) const {
    return notDone() + "\n" + subject() + " could not be " + how + ":\n" + why + "\n(" + path + ")\n\n" + nothing();
  }
  std::string notWritten(const std::string& why, const std::string& path) const {
    return failed("written", why, path);
  }
  std::string full() const {
    return notDone() + "\n" + bank + " is full: all " + std::to_string(QEL_PROGRAMS_PER_BANK) +
           " program numbers are taken.\n\nDelete a program you no longer need from this bank, or make a new bank "
           "with the bank's NEW and store the program there.";
  }
  std::string unreadable(const std::string& path) const {
    return notDone() + "\n" + subject() + " cannot be read, and a bank that cannot be read is never written over.\n(" +
           path + ")\n\n" + nothing();
  }
};

}  // namespace

// Runs under the lock that store holds. Null data deletes the program, a negative programIndex
// takes the lowest free number, and an empty bankName keeps the bank's name. The refusals return
// before the bank file is written. Deleting a number that no program holds changes no record, yet
// the bank is written and the result is done.
qelStoreResult qelPresetManager::storeProgram(const std::string& bankName, int32_t bankId,
                                              const std::string& programName, int32_t programIndex,
                                              const uint8_t* data, int32_t size) {
  using Failure = qelStoreResult::Failure;
  // The bank is known by number alone until its header has been read; the name is added further
  // down, so an early refusal speaks of "Bank 0" without a name.
  StoreWords say{data ? StoreWords::Act::Store : StoreWords::Act::RemoveProgram,
                 programIndex >= 0 ? qelFormatted("Program %d \"%s\"", programIndex, programName.c_str())
                                   : "The new program \"" + programName + "\"",
                 qelFormatted("Bank %d", bankId), {}};
  const std::string path = getBankFileName(bankId);
  // Data of no bytes would be a record that holds no program.
  if (bankId >= QEL_BANK_COUNT || size < 0 || (data && size == 0) || path.empty())
    return qelStoreResult::notDone(Failure::Refused,
                                   say.notDone() + "\n" +
                                       (path.empty() ? "There is no data folder to keep banks in."
                                                     : "It holds no program data, or the bank number is not one.") +
                                       "\n\n" + say.nothing());
  qelBankHeader header{};
  std::vector<qelProgramRecord> records;
  std::vector<std::string> passedOver;
  // Asked before anything is written, and kept because a bank made by this very store has no
  // former name to report as unchanged.
  const bool existed = fileExists(path);
  if (!existed) {
    // A fresh data directory has no banks: the first save creates the bank (and its folder).
    header = newBankHeader(bankId, kEmptyBankName);
  } else if (!readBank(path, header, &records, &passedOver)) {
    return qelStoreResult::notDone(Failure::Refused, say.unreadable(path));
  }
  // Taken before the new name goes into the header, since the messages about a failed store must
  // show the name that stays on disk.
  const std::string shownName = nameOf(header.name);
  say.bank = qelFormatted("Bank %d \"%s\"", bankId, shownName.c_str());
  if (!bankName.empty()) {
    qelStringToUtf32Buffer(bankName, header.name, sizeof header.name);
    // Named as the field keeps it: a name cut to the name the bank has is no rename.
    if (const std::string given = nameOf(header.name); existed && given != shownName)
      say.renamed = "Bank " + std::to_string(bankId) + " was not renamed \"" + given + "\": it keeps its name \"" +
                    shownName + "\"";
  }

  // The record that holds a number is its Program; the others stay as they stand.
  const std::vector<qelBankRecordWalk::Kind> kinds = qelBankRecordWalk::kindsOf(records);
  // kinds runs parallel to records and is worked out once, so this lookup holds only until a
  // record is added or erased. The uses below all come before such a change.
  auto findIndex = [&](int32_t idx) {
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == qelBankRecordWalk::Kind::Program && records[i].head.programIndex == idx)
        return records.begin() + static_cast<std::ptrdiff_t>(i);
    return records.end();
  };
  // With programs 0, 1 and 3 in the bank, the new one gets 2. A record that is no Program does not
  // occupy its number, so the number chosen may still belong to such a record.
  if (programIndex < 0) {
    programIndex = -1;
    for (int32_t i = 0; i < QEL_PROGRAMS_PER_BANK && programIndex < 0; ++i)
      if (findIndex(i) == records.end()) programIndex = i;
    if (programIndex < 0) return qelStoreResult::notDone(Failure::Full, say.full());
  }
  if (data) {
    // The new record takes the place of the first record of its number, so that a reader
    // that takes the first record of a number finds it: a record of no bytes before the
    // program it replaces gives way to it, and that program goes.
    const auto program = findIndex(programIndex);
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const qelProgramRecord& r) { return r.head.programIndex == programIndex; });
    if (it == records.end()) {
      records.push_back({});
      // push_back may move the whole vector, so the iterator is taken anew. The added record
      // starts zeroed.
      it = records.end() - 1;
      it->head.programIndex = programIndex;
    } else if (program != records.end() && program != it) {
      // program lies behind it, which is the first record of the number, and erasing from a vector
      // leaves iterators before the erased place valid.
      records.erase(program);
    }
    // In a record that is replaced, the name and the size change; whatever else its head holds
    // stays as stored.
    qelStringToUtf32Buffer(programName, it->head.name, sizeof it->head.name);
    it->head.dataSize = size;
    it->data.assign(data, data + size);
  } else if (auto it = findIndex(programIndex); it != records.end()) {
    // The bank's own name for the program goes into the messages, not the caller's, and it must be
    // read before the record is erased.
    say.program = qelFormatted("Program %d \"%s\"", programIndex, nameOf(it->head.name).c_str());
    records.erase(it);
  }
  // Stable, so that records sharing a number keep their order and the first of them stays first,
  // on which the replacement above depends.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.head.programIndex < b.head.programIndex; });
  qelKeptAside kept;
  if (!passedOver.empty()) {
    // What the records leave out would be gone with the rewrite: the file as it is goes
    // aside first, and where it cannot, the bank is not written at all. The file kept is
    // the one a link leads to, which the rewrite replaces.
    qelKeptAside::Words words;
    words.head = qelFormatted("Bank %d \"%s\" did not read whole:", bankId, shownName.c_str());
    words.kept = "The bank was written without what did not read.";
    words.unkept = "the bank is not written:\nnothing was changed in it, and its file stays as it was.";
    words.what = "bank file";
    kept = qelKeptAside::keep(qelAtomicFile::fileNamedBy(path), words, passedOver);
    if (kept.path.empty()) return qelStoreResult::notDone(Failure::Refused, kept.box);
  }
  std::string failure;
  const bool written = writeBank(path, header, &records, &failure);
  // Rebuilt after a failed write as well, so that the lists show what is on disk and not what was
  // meant to be stored.
  buildCache();
  if (written) return qelStoreResult::done(programIndex, kept.box);
  std::string box = say.notWritten(failure, path);
  // The copy was put aside before the write failed, so the user is told of both: what did not read
  // and where the copy lies, and that the bank was not written.
  if (!kept.path.empty()) box = kept.listing + "\n\n" + box + "\nThe file as it was is also kept as\n" + kept.path;
  return qelStoreResult::notDone(Failure::NotWritten, box);
}

std::string qelPresetManager::numberedBankName(int32_t bankId) { return "Bank " + std::to_string(bankId); }

qelBankHeader qelPresetManager::newBankHeader(int32_t bankId, const std::string& name) {
  // Zeroed as a whole, so fields not set here are stored as 0.
  qelBankHeader header{};
  header.version = QEL_BANK_VERSION;
  header.bankId = bankId;
  qelStringToUtf32Buffer(name, header.name, sizeof header.name);
  return header;
}

qelStoreResult qelPresetManager::newBank(bool forProgram) {
  using Failure = qelStoreResult::Failure;
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::newBank");
  // A negative first writable bank would otherwise start the search at numbers that are no banks.
  const int32_t first = std::max(0, m_iFirstWritableBank);
  for (int32_t id = first; id < QEL_BANK_COUNT; ++id) {
    // Whatever sits at the path counts as taken, even a bank that does not read, so a new bank
    // never replaces it.
    if (bankFileExists(id)) continue;
    const std::string path = getBankFileName(id);
    if (path.empty()) return qelStoreResult::notDone(Failure::Refused, "There is no data folder to keep it in.");
    std::string why;
    const bool written =
        writeBank(path, newBankHeader(id, forProgram ? numberedBankName(id) : kEmptyBankName), nullptr, &why);
    buildCache();
    // A failed write ends the search; the next free number is not tried.
    if (!written)
      return qelStoreResult::notDone(Failure::NotWritten,
                                     "Its file could not be written:\n" + why + "\n(" + path + ")");
    return qelStoreResult::done(id);
  }
  return qelStoreResult::notDone(Failure::Full, "Every bank number from " + std::to_string(first) + " to " +
                                                    std::to_string(QEL_BANK_COUNT - 1) +
                                                    " is taken.\nDelete a bank you no longer need to make room for "
                                                    "a new one.");
}

// Looks at the files rather than the lists, so a bank that does not read still counts as another
// bank. False when bankId has no file itself.
bool qelPresetManager::isOnlyBank(int32_t bankId) const {
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  for (int32_t id = 0; id < QEL_BANK_COUNT; ++id)
    if (id != bankId && bankFileExists(id)) return false;
  return bankFileExists(bankId);
}

// The number in the result is a bank that has a file afterwards: the lowest one left, or bankId
// itself when it was the last and was emptied. It is -1 when there are no bank files at all.
qelStoreResult qelPresetManager::deleteBank(int32_t bankId) {
  using Failure = qelStoreResult::Failure;
  if (!isBankWritable(bankId)) return factoryBank();
  std::lock_guard<std::recursive_mutex> guard(globalLock());
  QEL_SCOPE("qelPresetManager::deleteBank");
  std::vector<int32_t> existing;
  for (int32_t id = 0; id < QEL_BANK_COUNT; ++id)
    if (bankFileExists(id)) existing.push_back(id);
  if (existing.empty()) return qelStoreResult::done(-1);
  const auto it = std::find(existing.begin(), existing.end(), bankId);
  // Deleting a bank that has no file counts as done.
  if (it == existing.end()) return qelStoreResult::done(existing.front());
  const std::string path = getBankFileName(bankId);
  qelBankHeader header{};
  // Reads the header alone, for the name in the messages and for the rewrite of a last bank.
  // Failure does not stop the deletion while other banks exist: a damaged bank can still be
  // removed.
  const bool read = readBank(path, header, nullptr);
  const std::string name = qelFormatted("Bank %d", bankId) + (read ? " \"" + nameOf(header.name) + "\"" : "");
  const StoreWords say{StoreWords::Act::RemoveBank, name, name, {}};
  std::string why;
  if (existing.size() == 1) {
    // The last bank is emptied rather than removed; a bank that cannot be read is never
    // written over.
    if (!read) return qelStoreResult::notDone(Failure::Refused, say.unreadable(path));
    // The header just read is written back with this name and no records, so its other fields are
    // kept.
    qelStringToUtf32Buffer(kEmptyBankName, header.name, sizeof header.name);
    const bool written = writeBank(path, header, nullptr, &why);
    buildCache();
    if (!written) return qelStoreResult::notDone(Failure::NotWritten, say.notWritten(why, path));
    return qelStoreResult::done(bankId);
  }
  const bool removed = qelAtomicFile::remove(path, &why);
  buildCache();
  if (!removed) return qelStoreResult::notDone(Failure::NotWritten, say.failed("removed", why, path));
  // Taken out first, because the deleted bank may itself be the front: of banks 3, 5 and 8,
  // deleting 3 gives 5, and deleting 8 gives 3.
  existing.erase(it);
  return qelStoreResult::done(existing.front());
}
