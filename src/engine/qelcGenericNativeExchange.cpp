// Export and import of programs and banks through the file chooser, and the bank
// image a plug-in host keeps in its own documents.

#include "engine/qelcGenericNative.h"

#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetChunkCheck.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelEngineInstantiation.h"
#include "engine/qelFileChooser.h"
#include "framework/qelFormatted.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelShiftKey.h"
#include "framework/qelUtf32Field.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {
constexpr size_t kListedFiles = 8;
constexpr const char* kBankExtension = "bank";

std::string chooseFile(qelGenericGUI* parent, qelFileChooser::Mode mode, const std::string& extension,
                       const std::string& caption) {
  qelFileChooser* chooser = qelGetFileChooser();
  return chooser ? chooser->choose(parent, mode, extension, caption) : std::string();
}

std::string withExtension(const std::string& path, const std::string& extension) {
  std::filesystem::path p(path);
  p.replace_extension(extension);
  return p.string();
}

std::string caption(const char* format, int32_t id) {
  char text[128];
  std::snprintf(text, sizeof text, format, id);
  return text;
}

// The import selector's title says where the program goes.
std::string importCaption(int32_t bank, int32_t target) {
  if (bank < 0) return "Importing program into a new bank...";
  if (target >= 0) return caption("Importing program to replace program %d...", target);
  return caption("Importing program as a new program of bank %d...", bank);
}

// Why a chunk would not load whole, for the user; empty when it does. The damaged
// assignments loading would leave out of it are added to assignmentsLeftOut and taken out
// of the chunk, so that what is stored is what loading keeps, not the damage.
std::string chunkDamage(const qelPresetChunkCheck::Reader& reader, std::vector<uint8_t>& chunk,
                        int32_t& assignmentsLeftOut) {
  qelPresetChunkCheck::Result r = qelPresetChunkCheck::check(chunk.data(), static_cast<int64_t>(chunk.size()), reader);
  assignmentsLeftOut += r.assignmentsLeftOut;
  if (!r.kept.empty()) chunk.swap(r.kept);
  switch (r.verdict) {
    case qelPresetChunkCheck::Verdict::Whole: return {};
    case qelPresetChunkCheck::Verdict::Corrupt: return "File is corrupt.\n" + r.detail;
    case qelPresetChunkCheck::Verdict::Outdated: return r.detail;
  }
  return r.detail;
}

// What an import leaves out of a file, in the question before it stores anything.
std::string assignmentsLeftOutText(int32_t count) {
  if (count == 1) return "1 MIDI assignment of this file was damaged and was left out.";
  return qelFormatted("%d MIDI assignments of this file were damaged and were left out.", count);
}

// Asks whether a file whose damaged assignments are left out is still imported (what
// follows the count says what Yes does); true when nothing is left out or the answer is Yes.
bool mayImportWithout(int32_t assignmentsLeftOut, const char* yesDoes) {
  if (assignmentsLeftOut == 0) return true;
  const std::string count = assignmentsLeftOutText(assignmentsLeftOut);
  QEL_LOG(QEL_LOG_WARNING, "%s", count.c_str());
  return qelMessage(kQelBoxYesNoKeeping, "%s\n\n%s", count.c_str(), yesDoes) == kQelAnswerYes;
}

void showImportRefusal(const char* what, const std::string& path, const std::string& reason, const char* after) {
  qelStoreResult::notDone(qelStoreResult::Failure::Refused, qelPresetManager::importRefusal(what, path, reason, after))
      .tell();
}

// The bank's program files under a prefix (a path that ends in "_").
using ProgramFileNames = std::function<std::vector<qelNamedId>(const std::string& prefix)>;

// The prefix of the program files a bank is exported to under a chosen name: the name
// without its extension and "_"; a program file of the bank chosen from the list gives
// the prefix it was written under (its names shortened to fit as they were), so that the
// export writes those files again.
std::string programFilePrefix(const std::string& chosen, const std::string& tag, const ProgramFileNames& filesUnder) {
  const std::filesystem::path path(chosen);
  const std::string name = path.filename().string();
  if (path.extension().string() == "." + tag)
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
      const std::string prefix = chosen.substr(0, chosen.size() - name.size() + at + 1);
      for (const qelNamedId& file : filesUnder(prefix))
        if (file.name == chosen) return prefix;
    }
  return std::filesystem::path(chosen).replace_extension().string() + "_";
}

// Asks before files that exist are replaced; true when none exists or the answer is Yes.
bool mayOverwrite(const std::vector<qelNamedId>& files) {
  std::vector<std::string> existing;
  std::error_code ec;
  for (const qelNamedId& f : files)
    if (std::filesystem::exists(f.name, ec)) existing.push_back(std::filesystem::path(f.name).filename().string());
  if (existing.empty()) return true;
  std::string list;
  for (size_t i = 0; i < existing.size() && i < kListedFiles; ++i) list += "\n" + existing[i];
  if (existing.size() > kListedFiles) list += "\n...";
  if (existing.size() == 1)
    return qelMessage(kQelBoxYesNoKeeping, "Overwrite file?\n%s", list.c_str()) == kQelAnswerYes;
  return qelMessage(kQelBoxYesNoKeeping, "Overwrite %d files?\n%s", static_cast<int>(existing.size()),
                    list.c_str()) == kQelAnswerYes;
}
}  // namespace

template <typename T, int P>
bool qelcGenericNative<T, P>::exportProgram(const std::string& tag) {
  if (getCurrentProgramId() < 0 || getCurrentBank() < 0) {
    qelMessage(kQelBoxOk,
               "EXPORT writes the program shown in the program list,\nand none is shown.\nTo export the chain in the "
               "window, store it with SAVE first.");
    return false;
  }
  const std::string path =
      chooseFile(getGUIWindow(), qelFileChooser::Mode::Save, tag,
                 caption("Exporting program ID %d...", getCurrentProgramId()));
  if (path.empty() || !m_pPresetManager) return false;
  const qelStoreResult exported =
      m_pPresetManager->exportPreset(getCurrentBank(), getCurrentProgramId(), withExtension(path, tag));
  exported.tell();
  return !exported.failed();
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::importProgram(const std::string& tag) {
  int32_t bank = getCurrentBank();
  // With no bank shown the program goes into a new bank, as SAVE and NEW store a chain.
  if (!m_pPresetManager) return -1;
  if (bank >= 0 && !m_pPresetManager->isBankWritable(bank)) {
    qelPresetManager::factoryBank().tell();
    return -1;
  }
  int32_t target = bank >= 0 ? getCurrentProgramId() : -1;
  if (target >= 0) {
    const int32_t answer = qelMessage(kQelBoxYesNoKeeping,
                                      "Replace current preset?\n\nPress No to import preset into an empty "
                                      "position,\nor Yes to replace the current preset.");
    // Escape, the close button or a box that could not be shown answer neither: no import.
    if (answer != kQelAnswerYes && answer != kQelAnswerNo) return -1;
    if (answer == kQelAnswerNo) target = -1;
  }
  const std::string path =
      chooseFile(getGUIWindow(), qelFileChooser::Mode::Open, tag,
                 importCaption(bank, target));
  if (path.empty()) return -1;
  // The chunk is judged as loading reads it before anything is stored: a damaged file
  // never replaces a program.
  qelProgramFileHead head{};
  std::vector<uint8_t> chunk;
  std::string reason;
  int32_t assignmentsLeftOut = 0;
  if (qelPresetManager::readProgramFile(path, head, chunk, reason))
    reason = chunkDamage(presetChunkEngine(), chunk, assignmentsLeftOut);
  constexpr const char* kBankKept = "The programs in the bank stay as they were.";
  if (!reason.empty()) {
    showImportRefusal("program", path, reason, bank < 0 ? "No bank was added." : kBankKept);
    return -1;
  }
  // Said before anything is stored, so that No keeps the program it would replace.
  if (!mayImportWithout(assignmentsLeftOut,
                        target >= 0 ? "Replace current preset with the rest of the program?\nPress No to keep the "
                                      "current preset."
                                    : "Import the rest of the program?"))
    return -1;
  const qelStoreResult storing = storingBank(bank);
  if (!storing.stored()) {
    showImportRefusal("program", path, "No new bank could be made for it.\n" + storing.box, "No bank was added.");
    return -1;
  }
  bank = storing.index;
  std::string name;
  qelUtf32BufferToString(name, head.name, sizeof head.name);
  // A store that did not happen names why in its own box: the bank has no free number, or
  // its file could not be written, with the system's words.
  const qelStoreResult stored =
      m_pPresetManager->store(std::string(), bank, name, target, chunk.data(), static_cast<int32_t>(chunk.size()));
  stored.tell();
  const int32_t id = stored.index;
  return id;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::exportBank() {
  const bool shift = qelIsShiftKeyDown();
  if (getCurrentBank() < 0) {
    qelMessage(kQelBoxOk, "EXPORT writes the bank shown in the bank list,\nand none is shown.");
    return false;
  }
  const int32_t bank = getCurrentBank();
  if (!shift) {
    const std::string path = chooseFile(getGUIWindow(), qelFileChooser::Mode::Save, kBankExtension,
                                        caption("Exporting bank ID %d...", bank));
    if (path.empty() || !m_pPresetManager) return true;
    const qelStoreResult exported = m_pPresetManager->exportBank(bank, withExtension(path, kBankExtension));
    exported.tell();
    return !exported.failed();
  }
  // With Shift the chosen name only begins the names of the program files written: the
  // selector lists program files, the question before replacing concerns those files, and
  // No keeps the selector for another name.
  qelFileChooser* chooser = qelGetFileChooser();
  if (chooser == nullptr || !m_pPresetManager) return true;
  const std::string tag = getProgramFileTag();
  const ProgramFileNames filesUnder = [&](const std::string& prefix) {
    return m_pPresetManager->presetFileNames(bank, prefix, tag);
  };
  const std::string path = chooser->choosePrefix(
      getGUIWindow(), tag, caption("Exporting bank ID %d as one program file per program...", bank),
      [&](const std::string& p) { return mayOverwrite(filesUnder(programFilePrefix(p, tag, filesUnder))); });
  if (path.empty()) return true;
  const qelStoreResult exported =
      m_pPresetManager->exportPresetsInBank(bank, programFilePrefix(path, tag, filesUnder), tag);
  exported.tell();
  return !exported.failed();
}

template <typename T, int P>
bool qelcGenericNative<T, P>::importBank() {
  const std::string path = chooseFile(getGUIWindow(), qelFileChooser::Mode::Open, kBankExtension, "Importing bank");
  if (path.empty() || !m_pPresetManager) return true;
  const qelPresetChunkCheck::Reader reader = presetChunkEngine();
  int32_t assignmentsLeftOut = 0;
  const qelStoreResult imported = m_pPresetManager->importBank(
      path, [&](qelProgramRecord& record) { return chunkDamage(reader, record.data, assignmentsLeftOut); },
      [&] { return mayImportWithout(assignmentsLeftOut, "Import the bank without them?"); });
  if (!imported.stored()) {
    imported.tell();
    return false;
  }
  setBank(imported.index);
  // The records past the first 128 it left out: a note, not a warning.
  if (!imported.box.empty()) qelMessage(kQelBoxOkInfo, "%s", imported.box.c_str());
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setBankData(const void* data, int32_t size) {
  Lock lock(m_lock);
  if (!data || size < static_cast<int32_t>(sizeof(qelBankHeader))) {
    QEL_LOG(QEL_LOG_ERROR, "setBank data is less than header of bank");
    return false;
  }
  int32_t version = 0;
  std::memcpy(&version, data, sizeof version);
  if (version != QEL_BANK_VERSION) {
    QEL_LOG(QEL_LOG_ERROR, "setBank data version (%d) is not current version (%d)", version, QEL_BANK_VERSION);
    return false;
  }
  // The banks stay as they are: a host's copy never replaces the user's files.
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getBankData(std::vector<uint8_t>& data) {
  Lock lock(m_lock);
  data.clear();
  qelAlignedBuffer<uint8_t> buffer;
  if (m_pPresetManager && m_pPresetManager->getBankFileData(getCurrentBank(), buffer) && buffer.iLength > 0) {
    data.assign(buffer.pData, buffer.pData + buffer.iLength);
  }
  return true;
}

QEL_ENGINE_MEMBER(bool, exportProgram, (const std::string&))
QEL_ENGINE_MEMBER(int32_t, importProgram, (const std::string&))
QEL_ENGINE_MEMBER(bool, exportBank, ())
QEL_ENGINE_MEMBER(bool, importBank, ())
QEL_ENGINE_MEMBER(bool, setBankData, (const void*, int32_t))
QEL_ENGINE_MEMBER(bool, getBankData, (std::vector<uint8_t>&))
