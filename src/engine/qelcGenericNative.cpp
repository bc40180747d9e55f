/*
 * Implements the part of the engine that hosts and the interface talk to: start-up and shutdown,
 * logging, options, overall levels, meters and automation gestures. Construction sets up state and
 * reads the options; postCtor then loads the module lists and selects a bank and program. Level
 * changes and walks over the chain hold m_lock, while the meter getters read their values without
 * it. Options pass through open, get or put, and close, with thin wrappers around the options
 * store.
 */
#include "engine/qelcGenericNative.h"

#include "engine/qelAutomationPermission.h"
#include "engine/qelEngineBenchmarkHost.h"
#include "engine/qelEngineScope.h"
#include "engine/qelHostCallback.h"
#include "engine/qelOptionsStore.h"
#include "engine/qelParamMapUpkeep.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelcControlCallback_GN.h"
#include "framework/II_miscModulePanel.h"
#include "framework/qelAppPaths.h"
#include "framework/qelChainChanges.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelModuleBenchmark.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelNumeric.h"
#include "framework/qelPBlog.h"
#include "framework/qelShiftKey.h"

#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {
constexpr int32_t kMinUnitHeight = 2;
constexpr int32_t kMaxUnitHeight = 16;
constexpr int32_t kModuleRowPixels = 64;
constexpr int32_t kScreenMargin = 200;
}  // namespace

template <typename T, int P>
qelcGenericNative<T, P>::qelcGenericNative(qelHostCallback* host) : m_pHost(host) {
  // Logging is set up ahead of the other steps, so that what they report can already reach the
  // session log.
  QEL_ENGINE_SCOPE("qelcGenericNative", "qelcGenericNative");
  setupLogging();
  m_sInstallationDir = qelInstallationDir();
  m_programBank = ProgramBank{};
  m_pPresetManager = createPresetManager(0);
  loadPresetKeys();
  m_iModuleHeight = 0;
  m_iUnitHeight = 0;
  // Has to follow the two zero assignments above, because it stores the row count in
  // m_iUnitHeight.
  readGUIOptions();
  m_iCriticalThreadId = kNoCriticalThread;
  m_bFastRestart = false;
  m_bShortRestart = false;
  m_iSkipProcessing = 0;
  m_inputRamp = 0;
  m_outputRamp = -1;
  m_bFadeInRequested = false;
  m_bFadeOutRequested = false;
  m_pGUI = nullptr;
  m_iChannels = -1;
  m_fSampleRate = 44100.0f;
  m_iChunkSize = 0;
  m_bTweakOpen = false;
  // Every engine draws the same noise, so the same input always renders the same output.
  m_noiseRandom.seed(kNoiseSeed);
  m_bPanelSwitch = true;
  // The threshold is kept as a linear gain for -80 dB, so samples can be compared with it
  // directly.
  m_idleThreshold = static_cast<T>(std::exp(-80.0f / QEL_DB_FACTOR_SINGLE));
  m_presetTimerStart = 0;
  // Input and output both start at 0 dB, which is a gain of 1. Going through setLevelDb keeps the
  // dB value and the gain in agreement.
  setLevelDb(0.0f, false, true);
  setLevelDb(0.0f, true, true);
  m_bNormalizeInput = false;
  m_bNormalizeOutput = false;
  m_bForceMono = false;
  m_bOutputLimiter = false;
  m_iLastBlockSize = 0;
  m_limitLamp = 0;
  m_dacLevel = 0;
  m_inputMeter = 0;
  m_outputMeter = 0;
  m_limiterGain = 1;
  m_inputPeakHold = 0;
  m_outputPeakHold = 0;
  clearOversampler(m_oversampler, 4);
  // Has to come after the seed call above, since it draws its values from m_noiseRandom.
  makeNoiseBuffer(kNoiseLength);
  clearParamMap(-1);
  makeModuleMappable(-1);
  verifyParamMap();
  // Puts each record in its unfilled state: no names, range -1 to -1, no default and automation
  // index -1.
  for (auto& record : m_stockParameters) record = qelStockParameter{};
  m_iCurrentAutomatableParameter = -1;
  // The listener only stores the reference it is given, so it can be created while the engine is
  // still being constructed.
  m_pControlCallback = std::make_unique<qelcControlCallback_GN<T, P>>(*this);
}

template <typename T, int P>
qelcGenericNative<T, P>::~qelcGenericNative() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "~qelcGenericNative");
  // Modules go first, while the control listener and the preset manager still exist. The listener
  // refers to this engine and is released before the engine's own members go.
  deleteCurrentModules();
  m_pControlCallback.reset();
  releasePresetManager(m_pPresetManager);
  m_pPresetManager = nullptr;
}

template <typename T, int P>
void qelcGenericNative<T, P>::setupLogging() {
  // The log belongs to the process, so a further engine keeps the one already open and does not
  // ask again.
  if (qelPBlogIsOpen()) return;
  const bool always = qelOptionsStore::readBool("log", false);
  const bool once = qelOptionsStore::readBool("log once", false);
  // Cleared as soon as it is read, so the request covers this run only, even if the log cannot be
  // opened later.
  if (once) qelOptionsStore::writeBool("log once", false);
  bool wanted = always || once;
  const std::string logPath = qelDataFilePath("/Session.htm");
  // The question comes up only when neither option asks for a log and Shift is held during
  // start-up.
  if (!wanted && qelIsShiftKeyDown()) {
    const std::string text =
        "Press YES to turn logging ON.\nThe following log file will be created:\n\n" + qelDataDir() + "/Session.htm";
    wanted = qelMessage(kQelBoxYesNo, "%s", text.c_str()) == kQelAnswerYes;
  }
  if (!wanted || logPath.empty()) {
    qelLogSetEnabled(false);
    return;
  }
  qelLogSetEnabled(true);
  auto* sessionLog = new qelPBlog("raZidovez", logPath);
  // wxLog takes over the new target and hands back the previous one, which the caller then owns
  // and has to delete. From here on sessionLog must not be deleted by this code.
  delete wxLog::SetActiveTarget(sessionLog);
  // A log that writes nothing from its start (something that is no file in its place, a
  // full disk) leaves logging off for the run, as the splash and the File menu then say.
  if (sessionLog->isStopped()) {
    qelLogSetEnabled(false);
    return;
  }
  for (const char* mask : {"messages", "focus", "activation", "qelMacTLW", "qelMacTlwHook"}) wxLog::AddTraceMask(mask);
  wxLog::SetVerbose(true);
}

template <typename T, int P>
void qelcGenericNative<T, P>::postCtor(int32_t bank, int32_t program) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "postCtor");
  // The prefix rule for one plug-in host family never applies to this program's hosts.
  const std::string hostName = m_pHost ? m_pHost->getHostName() : std::string();
  QEL_LOG(QEL_LOG_STATUS, "We are a %s", hostName.c_str());
  QEL_LOG(QEL_LOG_STATUS, "Program built %s", __DATE__);
  // The module lists have to be loaded before the costs, because loadModuleCosts passes
  // m_moduleCores to the table.
  LoadModuleCoreCategories();
  LoadModuleCoreList();
  loadModuleCosts();
  QEL_LOG(QEL_LOG_STATUS, "Asked to set default preset: %d %d", bank, program);
  // A bank or program of -1 means no particular one was requested: the first available bank and
  // program 0 are used. The bank can still be -1 after this, which the test further down handles.
  if (bank == -1) {
    bank = firstAvailableBankId();
  } else {
    QEL_LOG(QEL_LOG_STATUS, "Forcing bank %d on startup", bank);
  }
  if (program == -1) {
    program = 0;
  } else {
    QEL_LOG(QEL_LOG_STATUS, "Forcing program %d on startup", program);
  }
  // A fresh data directory has no bank to start from: the chain stays empty and no
  // program is selected.
  if (bank == -1) {
    QEL_LOG(QEL_LOG_STATUS, "No bank to start from; starting with an empty chain");
  } else {
    // The bank is selected first, since the program number is given without naming a bank.
    setBank(bank);
    loadProgram(program);
  }
  OnPostCtor();
}

template <typename T, int P>
void qelcGenericNative<T, P>::loadModuleCosts() {
  // Starting from a new table keeps costs of an earlier load from surviving when the file no
  // longer lists them.
  m_moduleCosts = qelModuleCostTable();
  m_moduleCosts.load(qelDataFilePath("/performance.ini"), m_moduleCores);
}

template <typename T, int P>
void qelcGenericNative<T, P>::benchmarkModules() {
  qelEngineBenchmarkHost<T, P> host(*this);
  // The table stays as the engine read it at start-up: new costs apply at the next start.
  qelModuleBenchmark<T, P>::run(host, qelDataFilePath("/performance.ini"));
}

// Stores the level twice, in dB for reading back and as a linear gain. The lock covers both, so
// code holding it sees a matching pair. The header is refreshed only on request and only if a
// notifier exists.
template <typename T, int P>
void qelcGenericNative<T, P>::setLevelDb(float dB, bool input, bool refreshHeader) {
  Lock lock(m_lock);
  const T gain = static_cast<T>(qelDbToLinear(dB));
  qelChainChanges::mark();
  if (input) {
    m_inputLevelDb = dB;
    m_inputGain = gain;
  } else {
    m_outputLevelDb = dB;
    m_outputGain = gain;
  }
  if (refreshHeader) {
    if (qelGuiNotifier* gui = notifier()) gui->requestChainHeaderRefresh();
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::makeNoiseBuffer(int32_t count) {
  m_noise.allocate(count);
  for (int32_t i = 0; i < count; ++i) {
    // The modulo is taken unsigned, before the cast, so r lies between 0 and 32767 whatever the
    // generator returns. The next line maps it to -512 to 511 and scales it, giving samples no
    // larger than about 5.12e-18.
    const int32_t r = static_cast<int32_t>(m_noiseRandom() % 32768u);
    m_noise.pData[i] = static_cast<T>(static_cast<float>((r % 1024) - 512) * 1e-20f);
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::clearOversampler(double* state, int32_t blocks) {
  // One block is 36 doubles, so the caller's array has to hold at least 36 times blocks. The
  // constructor clears 4 blocks, or 144 values.
  std::fill(state, state + 36 * blocks, 0.0);
}

template <typename T, int P>
std::shared_ptr<const qelRsaKey> qelcGenericNative<T, P>::findPresetKey(int32_t keyNumber) const {
  return m_presetKeys.findPublicKey(keyNumber);
}

template <typename T, int P>
qelStockParameter* qelcGenericNative<T, P>::getStockParameter(int32_t code) {
  // Codes index the record array directly, so one outside it gives null and callers have to test
  // the result.
  if (code < 0 || code >= kStockParameterCount) return nullptr;
  return &m_stockParameters[code];
}

template <typename T, int P>
qelGuiNotifier* qelcGenericNative<T, P>::notifier() {
  return qelGetGuiNotifier();
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::readGUIOptions() {
  // getAutomationEnabled has the first say: if it refuses, the user's option is not even read.
  // Otherwise a missing option counts as on, and any stored value but 1 as off.
  if (!getAutomationEnabled()) {
    m_bAutomationEnabled = false;
  } else {
    qelTextFile* file = openOptionsFile(false);
    m_bAutomationEnabled = getOptionInt(file, "enable automation", 1) == 1;
    closeOptionsFile(file);
  }
  qelTextFile* file = openOptionsFile(false);
  int32_t rows = getOptionInt(file, "unit_height", 0);
  closeOptionsFile(file);
  // 0 stretches the window to the screen; so does a row count below it.
  if (rows <= 0) {
    qelGuiNotifier* gui = notifier();
    const int32_t screen = gui ? gui->screenHeight() : 0;
    // A screen height of 1080 gives (1080 - 200) / 64 = 13 rows. Without a notifier the height is
    // 0 and the result is negative, which the clamp below raises to 2; a 2160 screen gives 30, cut
    // to 16.
    rows = (screen - kScreenMargin) / kModuleRowPixels;
  }
  m_iUnitHeight = std::clamp(rows, kMinUnitHeight, kMaxUnitHeight);
  return m_iUnitHeight;
}

// Engine-level parameters: the input and output level of the whole chain.

template <typename T, int P>
bool qelcGenericNative<T, P>::setFloat(int32_t code, float dB) {
  // setLevelDb takes the same lock again inside this call, so m_lock has to be recursive.
  Lock lock(m_lock);
  if (code != kCodeOutputLevel && code != kCodeInputLevel) return false;
  // NaN is replaced by the silence level, since it would otherwise turn the gain, and all audio
  // multiplied by it, into NaN. The header is not refreshed here.
  setLevelDb(std::isnan(dB) ? QEL_DB_SILENCE : dB, code == kCodeInputLevel, false);
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setBool(int32_t code, bool) {
  return setFloat(code, 0.0f);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setInt(int32_t code, int32_t) {
  return setFloat(code, 0.0f);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getBool(int32_t code, bool*) {
  Lock lock(m_lock);
  return code == kCodeOutputLevel || code == kCodeInputLevel;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getInt(int32_t code, int32_t*) {
  Lock lock(m_lock);
  return code == kCodeOutputLevel || code == kCodeInputLevel;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getFloat(int32_t code, float* out) {
  Lock lock(m_lock);
  // The result tells whether the code belongs to the engine. A null out is allowed, so the call
  // also serves as a plain test of a code.
  if (code == kCodeOutputLevel) {
    if (out) *out = static_cast<float>(m_outputLevelDb);
    return true;
  }
  if (code == kCodeInputLevel) {
    if (out) *out = static_cast<float>(m_inputLevelDb);
    return true;
  }
  return false;
}

template <typename T, int P>
chainHeaderPanel* qelcGenericNative<T, P>::getChainHeaderPanel() {
  Lock lock(m_lock);
  return nullptr;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::resetPreset() {
  return OnSetPreset(nullptr, 0, true);
}

template <typename T, int P>
qelControlCallback* qelcGenericNative<T, P>::getControlCallback() {
  return m_pControlCallback.get();
}

// Level readings for the chain header's meters. They read the values the audio
// thread writes and never write them back.

template <typename T, int P>
float qelcGenericNative<T, P>::getDacLevelDb() {
  return static_cast<float>(qelLinearToDb(static_cast<float>(m_dacLevel.load())));
}

template <typename T, int P>
float qelcGenericNative<T, P>::getInputLevelDb() {
  return static_cast<float>(qelLinearToDb(static_cast<float>(m_inputMeter.load())));
}

template <typename T, int P>
float qelcGenericNative<T, P>::getOutputLevelDb() {
  T x = m_outputMeter.load();
  // Written as a negated comparison because every comparison with NaN is false: a plain x >= 1000
  // would let NaN through. Such a reading is shown as 1000.
  if (!(x < 1000)) x = 1000;  // NaN too
  if (x <= -1000) x = -1000;
  return static_cast<float>(qelLinearToDb(static_cast<float>(x)));
}

template <typename T, int P>
float qelcGenericNative<T, P>::getLimitLamp() {
  const T x = m_limitLamp.load();
  // Magnitudes below 1e-20 read as 0, and so does NaN, because the comparison fails for it.
  if (std::fabs(x) >= static_cast<T>(1e-20f)) return static_cast<float>(x);
  return 0.0f;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnPrepareProcessing() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "OnPrepareProcessing");
  // Declared before the lock on purpose. Locals are destroyed in reverse order, so the lock is
  // released first and the held messages appear afterwards; swapped, a message box could open with
  // m_lock still held.
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  for (Module* m : m_chain) m->prepare();
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnUnprepareProcessing() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "OnUnprepareProcessing");
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  for (Module* m : m_chain) m->unprepare();
  return true;
}

template <typename T, int P>
float qelcGenericNative<T, P>::getInternalSampleRate() {
  // With 64-bit processing the modules run at four times the host rate: 44100 Hz becomes 176400
  // Hz.
  return is64BitDSP() ? m_fSampleRate * 4.0f : m_fSampleRate;
}

template <typename T, int P>
void qelcGenericNative<T, P>::OnStartStream() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "OnStartStream");
  // The thread id is forgotten at the start and at the stop of a stream, so an id noted during one
  // stream does not carry over to the next.
  m_iCriticalThreadId = kNoCriticalThread;
}

template <typename T, int P>
void qelcGenericNative<T, P>::OnStopStream() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "OnStopStream");
  m_iCriticalThreadId = kNoCriticalThread;
}

template <typename T, int P>
std::string qelcGenericNative<T, P>::getTitle() {
  std::string title = std::string(getVendorString()) + " " + getProductName();
  // Cuts the title to 63 bytes, without regard to word or character boundaries.
  if (title.size() > 63) title.resize(63);
  return title;
}

template <typename T, int P>
void qelcGenericNative<T, P>::getPathText(char* dst, int32_t dstSize) {
  if (!dst || dstSize <= 0) return;
  // One byte is kept back for the terminator. A buffer of 4 receives "abc" from "abcdef", and a
  // buffer of 1 receives just the terminator.
  const size_t n = std::min(m_sPath.size(), static_cast<size_t>(dstSize - 1));
  std::memcpy(dst, m_sPath.data(), n);
  dst[n] = '\0';
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getModuleChainRole(int32_t index) {
  if (!validChainIndex(index)) return 0;
  return m_chain[index]->getChainRole();
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getModuleCoreCategory(const std::string& typeName) {
  return qelModuleRegistry::getModuleCoreCategory(m_moduleCores, typeName.c_str());
}

template <typename T, int P>
qelStockParameter* qelcGenericNative<T, P>::getAutomatableParameter(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_automatable.size())) return nullptr;
  // Two steps: the automation index gives a parameter code, and the code gives the record. Either
  // step can end in null.
  return getStockParameter(m_automatable[index]);
}

template <typename T, int P>
std::string qelcGenericNative<T, P>::getAutomatableParameterName(int32_t index) {
  const qelStockParameter* record = getAutomatableParameter(index);
  // A record that has not been filled has no name, so it gives an empty string just as a bad index
  // does.
  if (!record || !record->szLongName) return std::string();
  return record->szLongName;
}

// A press on a control. A gesture still open then (a quick second press, or a release
// that never came) ends first: the host gets an end for every begin it got.
template <typename T, int P>
bool qelcGenericNative<T, P>::endAutomationGesture() {
  finishAutomationGesture();
  // Set after the call above, which clears this flag.
  m_bGesturePressed = true;
  return true;
}

// The release: the open gesture ends. Values sent after it (a knob coming to rest or
// gliding home) go to the host outside any gesture, as switch values do.
template <typename T, int P>
bool qelcGenericNative<T, P>::finishAutomationGesture() {
  m_bGesturePressed = false;
  // An index of -1 means no gesture is open, so a second release, or a press with nothing open,
  // sends the host nothing.
  if (getAutomationEnabled() && m_bAutomationEnabled && m_pHost && m_iCurrentAutomatableParameter != -1)
    m_pHost->automationGestureEnd(m_iCurrentAutomatableParameter);
  // Forgotten even when the host was not told, so a later call cannot end the same gesture again.
  m_iCurrentAutomatableParameter = -1;
  return true;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getCurrentProgram() {
  QEL_LOG(QEL_LOG_STATUS, "Returning getCurrentProgram = %d", m_programBank.iCurrentProgram);
  return m_programBank.iCurrentProgram;
}

// Options store slots.

template <typename T, int P>
qelTextFile* qelcGenericNative<T, P>::openOptionsFile(bool forWriting) {
  return qelOptionsStore::open(forWriting);
}

template <typename T, int P>
void qelcGenericNative<T, P>::closeOptionsFile(qelTextFile* file) {
  qelOptionsStore::close(file);
}

template <typename T, int P>
void qelcGenericNative<T, P>::writeOptionBool(const std::string& key, bool value) {
  // Opens and closes the store for one value. To change several options together, keep one file
  // open and use the put methods on it.
  qelTextFile* file = openOptionsFile(true);
  putOptionBool(file, key, value);
  closeOptionsFile(file);
}

template <typename T, int P>
void qelcGenericNative<T, P>::putOptionBool(qelTextFile* file, const std::string& key, bool value) {
  qelOptionsStore::putBool(file, key, value);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::readOptionBool(const std::string& key, bool defaultValue) {
  qelTextFile* file = openOptionsFile(false);
  const bool value = getOptionBool(file, key, defaultValue);
  closeOptionsFile(file);
  return value;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getOptionBool(qelTextFile* file, const std::string& key, bool defaultValue) {
  return qelOptionsStore::getBool(file, key, defaultValue);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::putOptionString(qelTextFile* file, const std::string& key, const std::string& value) {
  return qelOptionsStore::putString(file, key, value);
}

template <typename T, int P>
void qelcGenericNative<T, P>::putOptionInt(qelTextFile* file, const std::string& key, int32_t value) {
  qelOptionsStore::putInt(file, key, value);
}

template <typename T, int P>
std::string qelcGenericNative<T, P>::getOptionString(qelTextFile* file, const std::string& key,
                                                     const std::string& defaultValue) {
  return qelOptionsStore::getString(file, key, defaultValue);
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getOptionInt(qelTextFile* file, const std::string& key, int32_t defaultValue) {
  return qelOptionsStore::getInt(file, key, defaultValue);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::readAutoSelectCabs() {
  return readOptionBool("auto select cabs", true);
}

// The method bodies are in this file, so other code can link only against the two forms
// instantiated here. Another sample type or second argument needs its own line.
template class qelcGenericNative<float, 0>;
template class qelcGenericNative<double, 1>;
