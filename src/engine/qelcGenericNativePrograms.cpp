// Programs and banks of the engine over the process-wide preset manager: the
// current bank and program, loading, saving and deleting programs, bank creation
// and deletion, and the program list a host asks for.

#include "engine/qelcGenericNative.h"

#include "engine/preset/qelPresetManager.h"
#include "engine/preset/qelShownProgram.h"
#include "engine/qelEngineInstantiation.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelUserStore.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// Why no bank was made where the engine has no preset manager, or the bank made is not there.
qelStoreResult noBankStore() {
  return qelStoreResult::notDone(qelStoreResult::Failure::Refused, "There is no bank store.");
}
}  // namespace

template <typename T, int P>
void qelcGenericNative<T, P>::loadPresetKeys() {
  qelTextFile* file = openOptionsFile(false);
  std::string folder = getOptionString(file, qelPresetKeyStore::kFolderOption, "");
  closeOptionsFile(file);
  if (!folder.empty()) {
    m_presetKeys.loadFolder(folder);
    return;
  }
  // A keys folder of the user's own is read before the shipped one, so the user's key of
  // a number is the one found while the shipped keys still read every stored program.
  const std::string name = std::string("/") + qelPresetKeyStore::kShippedFolder;
  std::vector<std::string> folders = qelShippedFolders(name);
  // Neither folder there: the try names the place the keys belong.
  if (folders.empty()) folders.push_back(qelShippedFilePath(name));
  for (const std::string& each : folders) m_presetKeys.loadFolder(each);
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::firstAvailableBankId() {
  return m_pPresetManager ? m_pPresetManager->getFirstAvailableBankID() : -1;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setBank(int32_t bank) {
  Lock lock(m_lock);
  if (!m_pPresetManager || !m_pPresetManager->checkBankID(bank)) {
    QEL_LOG(QEL_LOG_ERROR, "Bank %d does not exist", bank);
    return false;
  }
  if (bank != m_programBank.iCurrentBank) m_programBank.iCurrentProgram = -1;
  m_programBank.iCurrentBank = bank;
  repaintChainHeader();
  return true;
}

template <typename T, int P>
void qelcGenericNative<T, P>::showProgram(int32_t bank, int32_t program) {
  {
    Lock lock(m_lock);
    const bool bankThere = m_pPresetManager && m_pPresetManager->checkBankID(bank);
    const bool programThere = bankThere && program >= 0 && m_pPresetManager->isListed(bank, program);
    m_programBank.iCurrentBank = bankThere ? bank : -1;
    makeProgramCurrent(programThere ? program : -1);
  }
  setCurrentProgramName(m_pPresetManager ? m_pPresetManager->getPresetName(getCurrentBank(), getCurrentProgramId())
                                         : std::string("<EMPTY>"));
  repaintChainHeader();
}

template <typename T, int P>
double qelcGenericNative<T, P>::estimateChainLoad() {
  std::vector<std::pair<std::string, int32_t>> modules;
  {
    Lock lock(m_lock);
    for (Module* m : m_chain) {
      const char* name = m->getTypeName();
      modules.emplace_back(name ? name : "", m->getChannels());
    }
  }
  double percent = 0.0;
  if (!m_moduleCosts.estimateLoadPercent(modules, getInternalSampleRate(), &percent)) return -1.0;
  return percent;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::loadProgram(int32_t program) {
  QEL_LOG(QEL_LOG_STATUS, "Setting program through id = %d", program);
  if (program == -1) {
    QEL_LOG(QEL_LOG_WARNING, "loadProgram canceled; iPresetID == -1");
    return true;
  }
  if (deferWhileTweakOpen("Program change", [this, program]() { loadProgram(program); })) return true;
  qelAlignedBuffer<uint8_t> buffer;
  std::string unreadable;
  const bool read = m_pPresetManager &&
                    m_pPresetManager->getPresetContent(getCurrentBank(), program, buffer, nullptr, &unreadable);
  if (!read && m_pPresetManager && m_pPresetManager->isListed(getCurrentBank(), program)) {
    refuseUnreadableProgram(program, unreadable);
    return true;
  }
  // A number that holds no program leaves an empty chain; keeping the old program
  // selected over it would let the next save overwrite that program with nothing.
  makeProgramCurrent(read ? program : -1);
  setPreset(read ? buffer.pData : nullptr, read ? buffer.iLength : 0, true);
  setCurrentProgramName(m_pPresetManager ? m_pPresetManager->getPresetName(getCurrentBank(), getCurrentProgramId())
                                         : std::string("<EMPTY>"));
  refreshChainHeader(0);
  // The lists show the program that now plays, also after a MIDI program change or a load
  // that waited for the Tweak dialog: a save stores into the program they show.
  repaintChainHeader();
  const double percent = estimateChainLoad();
  if (percent >= 0.0) QEL_LOG(QEL_LOG_STATUS, "Estimated CPU load for this preset is %.2f %%", percent);
  return true;
}

// A listed program that cannot be read leaves the chain that plays, and the program the
// lists show with it, as they are: an empty chain would also be the last chain the exit
// keeps. One box says why, in the words the export of that program uses.
template <typename T, int P>
void qelcGenericNative<T, P>::refuseUnreadableProgram(int32_t program, const std::string& why) {
  const std::string bankFile = m_pPresetManager->getBankFileName(getCurrentBank());
  QEL_LOG(QEL_LOG_WARNING, "Program %d of bank %d not loaded: %s", program, getCurrentBank(),
          why.c_str());
  postMessage(kQelBoxOkError, qelPresetManager::unreadableProgram(why) + "\n(" + bankFile +
                                 ")\n\nThe chain that plays stays as it was.");
  repaintChainHeader();
}

template <typename T, int P>
qelStoreResult qelcGenericNative<T, P>::storingBank(int32_t bank) {
  if (bank >= 0) return qelStoreResult::done(bank);
  // No bank shown (a fresh data directory, a start whose chain no stored program holds):
  // a new bank is made and shown, rather than refusing bank -1 as a read-only bank.
  if (!m_pPresetManager) return noBankStore();
  const qelStoreResult made = m_pPresetManager->newBank(true);
  return made.stored() && !setBank(made.index) ? noBankStore() : made;
}

// The store writes bank files, and what it comes to is told in one box (a bank that cannot
// be written, a full bank); the box runs the event loop, so neither happens under the
// engine lock.

template <typename T, int P>
int32_t qelcGenericNative<T, P>::savePresetToBank(const std::string& bankName, int32_t bank,
                                                  const std::string& programName, int32_t program) {
  if (!m_pPresetManager) return -1;
  std::vector<uint8_t> chunk;
  {
    // What a module's record cannot keep is told once, after the capture's lock.
    qelEngineMessageHold held(*this);
    const qelUserStore store;
    if (!getPreset(chunk)) return -1;
  }
  const qelStoreResult storing = storingBank(bank);
  if (!storing.stored()) {
    const std::string& why = storing.box;
    QEL_LOG(QEL_LOG_ERROR, "No new bank was made for the rack: %s", why.c_str());
    qelMessage(kQelBoxOkError, "No new bank was made, so the rack was not stored.\n\n%s", why.c_str());
    return -1;
  }
  bank = storing.index;
  const qelStoreResult stored = m_pPresetManager->store(bankName, bank, programName, program, chunk.data(),
                                                        static_cast<int32_t>(chunk.size()));
  if (stored.stored()) {
    // The stored program is current in its own bank: a current program id kept over
    // another bank would send the next save into that bank's program of the same id.
    if (bank != getCurrentBank()) setBank(bank);
    makeProgramCurrent(stored.index);
  }
  stored.tell();
  return stored.index;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::resetProgram(bool clearOnly) {
  int32_t bank = -1;
  int32_t program = -1;
  {
    Lock lock(m_lock);
    bank = m_programBank.iCurrentBank;
    program = m_programBank.iCurrentProgram;
  }
  if (clearOnly) {
    OnSetPreset(nullptr, 0, true);
    return true;
  }
  if (program == -1 || bank == -1) {
    OnSetPreset(nullptr, 0, true);
    return false;
  }
  // A refused removal (a bank that cannot be written) keeps the program and the chain
  // showing it; its box says why.
  if (!m_pPresetManager) return false;
  const qelStoreResult removed = m_pPresetManager->store(std::string(), bank, std::string(), program, nullptr, 0);
  removed.tell();
  if (!removed.stored()) return false;
  {
    Lock lock(m_lock);
    m_programBank.iCurrentProgram = -1;
  }
  OnSetPreset(nullptr, 0, true);
  return true;
}

template <typename T, int P>
void qelcGenericNative<T, P>::deleteBank(const std::string&) {
  int32_t bank = -1;
  {
    Lock lock(m_lock);
    bank = m_programBank.iCurrentBank;
  }
  // With no bank shown there is nothing to delete: the store would answer bank -1 with its
  // read-only message.
  if (bank < 0) return;
  if (!m_pPresetManager) return;
  // A bank that was not deleted stays shown, with its program; its box says why.
  const qelStoreResult deleted = m_pPresetManager->deleteBank(bank);
  deleted.tell();
  if (deleted.failed()) return;
  const int32_t next = deleted.index;
  int32_t playing = -1;
  {
    Lock lock(m_lock);
    m_programBank.iCurrentBank = next;
    m_programBank.iCurrentProgram = -1;
    if (next >= 0 && next == m_programBank.iPlayingBank) playing = m_programBank.iPlayingProgram;
  }
  // The bank that comes back may hold the program that plays, unchanged: the lists show it.
  std::vector<uint8_t> chain;
  if (playing >= 0 && getPreset(chain) && qelShownProgram::holds(*this, next, playing, chain))
    showProgram(next, playing);
}

template <typename T, int P>
void qelcGenericNative<T, P>::makeProgramCurrent(int32_t program) {
  m_programBank.iCurrentProgram = program;
  if (program < 0) return;
  m_programBank.iPlayingBank = m_programBank.iCurrentBank;
  m_programBank.iPlayingProgram = program;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::newBank() {
  const qelStoreResult made = m_pPresetManager ? m_pPresetManager->newBank(false) : noBankStore();
  const int32_t id = made.index;
  // Bank NEW that makes nothing says why, once.
  if (id < 0) {
    const std::string& why = made.box;
    QEL_LOG(QEL_LOG_ERROR, "No new bank was made: %s", why.c_str());
    qelMessage(kQelBoxOkError, "No new bank was made.\n\n%s", why.c_str());
  }
  setBank(id);
  return id;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getCurrentBankProgramCount() {
  return m_pPresetManager ? m_pPresetManager->getPresetsInBank(m_programBank.iCurrentBank) : 0;
}

template <typename T, int P>
std::string qelcGenericNative<T, P>::getProgramName(int32_t program) {
  if (!m_pPresetManager) return "<EMPTY>";
  std::string name = m_pPresetManager->getPresetName(m_programBank.iCurrentBank, program);
  if (name.size() > 127) name.resize(127);
  return name;
}

QEL_ENGINE_MEMBER(void, loadPresetKeys, ())
QEL_ENGINE_MEMBER(int32_t, firstAvailableBankId, ())
QEL_ENGINE_MEMBER(bool, setBank, (int32_t))
QEL_ENGINE_MEMBER(void, showProgram, (int32_t, int32_t))
QEL_ENGINE_MEMBER(double, estimateChainLoad, ())
QEL_ENGINE_MEMBER(bool, loadProgram, (int32_t))
QEL_ENGINE_MEMBER(void, refuseUnreadableProgram, (int32_t, const std::string&))
QEL_ENGINE_MEMBER(qelStoreResult, storingBank, (int32_t))
QEL_ENGINE_MEMBER(int32_t, savePresetToBank, (const std::string&, int32_t, const std::string&, int32_t))
QEL_ENGINE_MEMBER(bool, resetProgram, (bool))
QEL_ENGINE_MEMBER(void, deleteBank, (const std::string&))
QEL_ENGINE_MEMBER(int32_t, newBank, ())
QEL_ENGINE_MEMBER(void, makeProgramCurrent, (int32_t))
QEL_ENGINE_MEMBER(int32_t, getCurrentBankProgramCount, ())
QEL_ENGINE_MEMBER(std::string, getProgramName, (int32_t))
