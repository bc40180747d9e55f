/*
 * Creates, selects and deletes the engines. The slot arrays own them, while m_pCurrent only points
 * at one of them, so it must be cleared or reselected whenever a slot is emptied.
 */
#include "engine/qelEngineTable.h"

#include "engine/KeloNative_jyx.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelAppPaths.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "platform/qelProduct.h"

qelEngineTable::~qelEngineTable() { deleteEngines(); }

void qelEngineTable::createEngine(qelHostCallback* host, const std::function<void()>& beforeFirstChain) {
  qelMessageSetTitle(qelProduct::kProductName);
  qelGetExecutableDir();
  qelGetInstallationDir(qelProduct::kProductName, qelProduct::kCompanyName);
  qelSetDataDir("");
  // The path of the options file comes from the data directory, so the directory calls above must
  // run first. With no file, the read gives false and the float engine is made.
  qelTextFile* options = qelOptionsStore::open(false);
  const bool quality = qelOptionsStore::getBool(options, "qualitymode", false);
  qelOptionsStore::close(options);
  int32_t precision = 0;
  if (quality) {
    precision = 1;
    m_doubleEngines[0] = new KeloNative_jyx<double, 1>(host);
    if (beforeFirstChain) beforeFirstChain();
    m_doubleEngines[0]->postCtor(-1, -1);
  } else {
    m_floatEngines[0] = new KeloNative_jyx<float, 0>(host);
    if (beforeFirstChain) beforeFirstChain();
    m_floatEngines[0]->postCtor(-1, -1);
  }
  // Selected last: at start-up current() is still null while beforeFirstChain and postCtor run.
  selectEngine(0, precision);
}

void qelEngineTable::deleteEngines() {
  delete m_floatEngines[0];
  // Nulling the slot lets the destructor run deleteEngines again after an explicit call, since
  // deleting null does nothing.
  m_floatEngines[0] = nullptr;
  delete m_doubleEngines[0];
  m_doubleEngines[0] = nullptr;
  m_pCurrent = nullptr;
}

void qelEngineTable::selectEngine(int32_t channel, int32_t precision) {
  QEL_SCOPE("qelFormatWrapper::selectEngine");
  // Cleared first, so channel 128 or precision 2 leaves no current engine instead of the previous
  // one.
  m_pCurrent = nullptr;
  if (channel < 0 || channel >= kChannels) return;
  if (precision == 0) m_pCurrent = m_floatEngines[channel];
  if (precision == 1) m_pCurrent = m_doubleEngines[channel];
}

qelcGenericNative<float, 0>* qelEngineTable::floatEngine(int32_t channel) const {
  return channel >= 0 && channel < kChannels ? m_floatEngines[channel] : nullptr;
}

qelcGenericNative<double, 1>* qelEngineTable::doubleEngine(int32_t channel) const {
  return channel >= 0 && channel < kChannels ? m_doubleEngines[channel] : nullptr;
}
