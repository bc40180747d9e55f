// Program, bank and preset slots in their minimal form: without a preset manager
// there are no banks, and the chain chunk is not read or written yet.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "framework/qelLog.h"

template <typename T, int P>
int32_t qelcGenericNative<T, P>::firstAvailableBankId() {
  return -1;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setBank(int32_t bank) {
  Lock lock(m_lock);
  QEL_LOG(QEL_LOG_ERROR, "Bank %d does not exist", bank);
  return false;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::loadProgram(int32_t program) {
  QEL_LOG(QEL_LOG_STATUS, "Setting program through id = %d", program);
  if (program == -1) {
    QEL_LOG(QEL_LOG_WARNING, "loadProgram canceled; iPresetID == -1");
    return false;
  }
  return false;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::resetProgram(bool) {
  Lock lock(m_lock);
  OnSetPreset(nullptr, 0, true);
  return false;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setPreset(const void* chunk, int32_t size, bool fromBank) {
  doSkipProcessing(false, false);
  const bool result = OnSetPreset(chunk, size, fromBank);
  if (!fromBank) m_programBank.iCurrentProgram = -1;
  dontSkipProcessing();
  return result;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getPreset(std::vector<uint8_t>& chunk) {
  return OnGetPreset(chunk, false);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnSetPreset(const void* chunk, int32_t, bool) {
  Lock lock(m_lock);
  if (chunk) {
    QEL_LOG(QEL_LOG_ERROR, "This is not a preset we can read! Is it a bank?");
    return false;
  }
  // The default chain is the empty chain.
  deleteCurrentModules();
  setLevelDb(0.0f, true, false);
  setLevelDb(0.0f, false, true);
  m_bForceMono = false;
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnGetPreset(std::vector<uint8_t>& chunk, bool) {
  chunk.clear();
  return false;
}

QEL_ENGINE_MEMBER(int32_t, firstAvailableBankId, ())
QEL_ENGINE_MEMBER(bool, setBank, (int32_t))
QEL_ENGINE_MEMBER(bool, loadProgram, (int32_t))
QEL_ENGINE_MEMBER(bool, resetProgram, (bool))
QEL_ENGINE_MEMBER(bool, setPreset, (const void*, int32_t, bool))
QEL_ENGINE_MEMBER(bool, getPreset, (std::vector<uint8_t>&))
QEL_ENGINE_MEMBER(bool, OnSetPreset, (const void*, int32_t, bool))
QEL_ENGINE_MEMBER(bool, OnGetPreset, (std::vector<uint8_t>&, bool))
