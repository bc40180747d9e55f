#pragma once

#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelStoreResult.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct qelProgramCacheEntry {
  int32_t programIndex;
  std::string name;
  int32_t bankId;
};

struct qelNamedId {
  std::string name;
  int32_t id;
};

// The process-wide program store: numbered bank files in "<data>/banks", and a
// cache of bank and program names rebuilt after every change made through it.
// Every operation touches files; none is for the audio thread.
class qelPresetManager {
 public:
  // The name of a bank made empty, and of the last bank once its DELETE emptied it.
  static constexpr const char* kEmptyBankName = "Empty bank";
  explicit qelPresetManager(int32_t firstWritableBank);
  virtual ~qelPresetManager();
  qelPresetManager(const qelPresetManager&) = delete;
  qelPresetManager& operator=(const qelPresetManager&) = delete;

  // "<data>/banks/<id>.bank"; empty when there is no data directory.
  std::string getBankFileName(int32_t bankId) const;
  // Header (and records, when asked) of a bank file; false when missing or not version 2.
  // passedOver, when given, receives a line for the user for each part of the file the
  // records leave out (a record that ends the walk and what follows it, a cut rest, the
  // records after the first 128); empty when the records are the whole file.
  bool readBank(const std::string& path, qelBankHeader& header, std::vector<qelProgramRecord>* records,
                std::vector<std::string>* passedOver = nullptr) const;
  // Replaces the bank file atomically, where the file lies (through a link) and with its
  // mode; a file its owner made read-only is not written. A bank file where none was makes
  // the banks folder first when it is missing. The real result (the system's reason in
  // failure, or why the folder could not be made).
  bool writeBank(const std::string& path, const qelBankHeader& header, const std::vector<qelProgramRecord>* records,
                 std::string* failure = nullptr) const;

  void buildCache();
  // The box of the start when the last cache build met bank names that are no files (a
  // folder, a pipe, a device): each named, left in place; empty when there were none.
  std::string notFilesText() const;
  std::vector<qelNamedId> getCachedBankNames();
  std::vector<qelNamedId> getCachedPresetNames(int32_t bankId);
  std::string getPresetName(int32_t bankId, int32_t programIndex);
  int32_t getPresetsInBank(int32_t bankId);
  bool checkBankID(int32_t bankId);
  int32_t getFirstAvailableBankID();
  int32_t getPresetIDNextPrev(int32_t bankId, int32_t programIndex, bool next);
  // unreadable, when given, receives why a program of that number is there but cannot be
  // read (its record, or the bank file); it stays empty when the number holds none.
  bool getPresetContent(int32_t bankId, int32_t programIndex, qelAlignedBuffer<uint8_t>& data,
                        qelProgramRecordHead* head = nullptr, std::string* unreadable = nullptr);
  // The program list of the bank shows that number.
  bool isListed(int32_t bankId, int32_t programIndex);
  // What the user hears of a program that cannot be read from its bank, with the reason.
  static std::string unreadableProgram(const std::string& why);
  // False for a factory bank: nothing is stored into it (the caller tells factoryBank()).
  bool isBankWritable(int32_t bankId) const { return bankId >= m_iFirstWritableBank; }
  // What a store into a factory bank comes to: refused, with the factory-bank message.
  static qelStoreResult factoryBank();

  // Stores (data given), replaces or removes (data null) one program; index -1 takes
  // the first free slot; a bank name given renames the bank. A bank file that does not
  // read whole is kept aside first; where it cannot be kept the bank is not written. What
  // came of it, with the words of the one box due (shown by the caller, after its locks).
  qelStoreResult store(const std::string& bankName, int32_t bankId, const std::string& programName,
                       int32_t programIndex, const uint8_t* data, int32_t size);
  // A bank file with no programs under the first free id: the id made, or (none free, the
  // file not written) why no bank was made, for the caller's box. A bank made to take a
  // program at once (forProgram) is named after its id ("Bank 3"), one made empty "Empty bank".
  qelStoreResult newBank(bool forProgram = false);
  static std::string numberedBankName(int32_t bankId);
  // Removes a bank's file; the only bank left is emptied instead. What came of it: the bank
  // to show next in index (-1: none is left), or why nothing was deleted in the words of
  // the one box due (shown by the caller, after its locks); the bank then stays as it was.
  qelStoreResult deleteBank(int32_t bankId);
  // True when the bank's file is the only bank file: deleteBank then empties it.
  bool isOnlyBank(int32_t bankId) const;

  // The exports fail, with the words of their box, when a file was not written; a file that
  // was there stays whole. A bank's programs (exportPresetsInBank) are written each to its
  // own file, and one box names every program not written and why.
  qelStoreResult exportBank(int32_t bankId, const std::string& destination);
  // The files exportPresetsInBank writes (name: the path), one per stored program. Each
  // name fits the file system of the prefix's folder (pathconf's _PC_NAME_MAX, else 255
  // bytes): a program's name is shortened on a character's boundary; the number in every
  // name keeps two programs' files apart.
  std::vector<qelNamedId> presetFileNames(int32_t bankId, const std::string& prefix, const std::string& extension);
  qelStoreResult exportPresetsInBank(int32_t bankId, const std::string& prefix, const std::string& extension);
  qelStoreResult exportPreset(int32_t bankId, int32_t programIndex, const std::string& destination);

  // Why a program of a bank file to import does not read whole (empty: it does). It may
  // replace the record's data by what loading keeps of it: the data stored is the record's.
  using RecordCheck = std::function<std::string(qelProgramRecord&)>;
  // Asked once the file has read whole, before the bank is written: false stores nothing.
  using StoreQuestion = std::function<bool()>;
  // Stores a bank file as a new bank, only when what a bank keeps reads whole: its header
  // and its first 128 records, each a program (see qelBankRecordWalk) whose chunk passes
  // check (when given), and only when mayStore (when given) agrees (Declined, no box,
  // when it does not). Records after those are left out unread: the new bank then comes
  // with a note that counts them. Reads at most QEL_MAX_BANK_FILE_BYTES.
  qelStoreResult importBank(const std::string& source, const RecordCheck& check = {},
                            const StoreQuestion& mayStore = {});
  // The box of an import that stored nothing, logged: what was imported (a "program", a
  // "bank"), why, the file read, and what stays (after).
  static std::string importRefusal(const char* what, const std::string& path, const std::string& reason,
                                   const char* after);
  // An exported program file, read whole (at most its head and QEL_MAX_PRESET_CHUNK_BYTES):
  // false with the reason for the user ("File is corrupt." and what is wrong, "Wrong file
  // format version.", or the system's words).
  static bool readProgramFile(const std::string& path, qelProgramFileHead& head, std::vector<uint8_t>& chunk,
                              std::string& reason);
  bool getBankFileData(int32_t bankId, qelAlignedBuffer<uint8_t>& data);

  int32_t firstWritableBank() const { return m_iFirstWritableBank; }

  // A program name made safe as one file-name component: no separators, no control
  // characters, no leading dots; empty names become "_".
  static std::string safeFileNameComponent(const std::string& name);

  static std::recursive_mutex& globalLock();

 private:
  void buildCacheOneBank(int32_t bankId);
  // store under the lock.
  qelStoreResult storeProgram(const std::string& bankName, int32_t bankId, const std::string& programName,
                              int32_t programIndex, const uint8_t* data, int32_t size);
  bool bankFileExists(int32_t bankId) const;
  // The header of a bank file with no programs.
  static qelBankHeader newBankHeader(int32_t bankId, const std::string& name);
  // One program of a bank written to its own file: why it was not (empty: it was).
  std::string writeProgramFile(int32_t bankId, int32_t programIndex, const std::string& destination);

  std::vector<qelProgramCacheEntry> m_programCache;
  std::vector<qelProgramCacheEntry> m_rebuild;
  std::vector<qelNamedId> m_bankCache;
  std::vector<std::string> m_notFiles;  // the refusal of each bank name that is no file
  int32_t m_iFirstWritableBank;
};

// The one manager of the process, shared by every engine through reference counting.
qelPresetManager* createPresetManager(int32_t firstWritableBankId);
void releasePresetManager(qelPresetManager* manager);
