#include "app/host/qelFormatWrapper.h"

#include "engine/qelcGenericNative.h"
#include "framework/qelScopeLogger.h"

qelFormatWrapper::qelFormatWrapper() = default;

qelFormatWrapper::~qelFormatWrapper() { deleteEngines(); }

void qelFormatWrapper::createEngine(const std::function<void()>& beforeFirstChain) {
  m_engines.createEngine(this, beforeFirstChain);
  m_pCurrent = m_engines.current();
}

void qelFormatWrapper::deleteEngines() {
  m_engines.deleteEngines();
  m_pCurrent = nullptr;
}

void qelFormatWrapper::selectEngine(int32_t channel, int32_t precision) {
  QEL_SCOPE("qelFormatWrapper::selectEngine");
  m_pCurrent = (precision == 0 || precision == 1) ? engineSlot(channel, precision) : nullptr;
}

II_miscNativeAccess* qelFormatWrapper::engineSlot(int32_t channel, int32_t precision) const {
  if (precision == 0) return m_engines.floatEngine(channel);
  if (precision == 1) return m_engines.doubleEngine(channel);
  return nullptr;
}

template <typename F>
void qelFormatWrapper::forEachEngine(F&& f) {
  for (int32_t i = 0; i < qelEngineTable::kChannels; ++i) {
    for (int32_t precision = 0; precision < 2; ++precision) {
      II_miscNativeAccess* engine = engineSlot(i, precision);
      if (engine && !f(engine)) return;
    }
  }
}

void qelFormatWrapper::automationValueChanged(int32_t index, float value01) {
  hostAutomateFloat(index, value01, 0.0f, 1.0f);
}
void qelFormatWrapper::automationGestureBegin(int32_t index) { hostBeginGesture(index); }
void qelFormatWrapper::automationGestureEnd(int32_t index) { hostEndGesture(index); }

// Broadcasts, in slot order: float engine i, then double engine i.
bool qelFormatWrapper::prepareProcessing() {
  bool result = true;
  forEachEngine([&](II_miscNativeAccess* e) { return result = result && e->prepareProcessing(); });
  return result;
}
bool qelFormatWrapper::unprepareProcessing() {
  bool result = true;
  forEachEngine([&](II_miscNativeAccess* e) { return result = result && e->unprepareProcessing(); });
  return result;
}
void qelFormatWrapper::setOutputLimiter(bool on) {
  forEachEngine([&](II_miscNativeAccess* e) { e->setOutputLimiter(on); return true; });
}
void qelFormatWrapper::setPanelSwitch(bool on) {
  forEachEngine([&](II_miscNativeAccess* e) { e->setPanelSwitch(on); return true; });
}
void qelFormatWrapper::doSkipProcessing(bool fastRestart, bool shortRestart) {
  forEachEngine([&](II_miscNativeAccess* e) { e->doSkipProcessing(fastRestart, shortRestart); return true; });
}
void qelFormatWrapper::dontSkipProcessing() {
  forEachEngine([&](II_miscNativeAccess* e) { e->dontSkipProcessing(); return true; });
}
void qelFormatWrapper::setExternalSampleRate(float hz) {
  forEachEngine([&](II_miscNativeAccess* e) { e->setExternalSampleRate(hz); return true; });
}
void qelFormatWrapper::setChannels(int32_t channels) {
  forEachEngine([&](II_miscNativeAccess* e) { e->setChannels(channels); return true; });
}
// Stock edits concern the module registry, which only the first engine of each precision keeps.
void qelFormatWrapper::deleteModuleFromStock(const char* typeName) {
  for (int32_t precision = 0; precision < 2; ++precision)
    if (II_miscNativeAccess* e = engineSlot(0, precision)) e->deleteModuleFromStock(typeName);
}

void qelFormatWrapper::beginSwitch() {
  QEL_SCOPE("qelFormatWrapper::prepareSwitchToChannel");
  m_pCurrent->requestBlockFade(false);
  if (II_miscNativeAccess* target = engineSlot(m_iPendingChannel, m_iPendingPrecision != 0 ? 1 : 0))
    target->requestBlockFade(true);
}

void qelFormatWrapper::endSwitch() {
  QEL_SCOPE("qelFormatWrapper::endSwitchToChannel");
  selectEngine(m_iPendingChannel, m_iPendingPrecision);
  m_iPendingChannel = -1;
  m_iPendingPrecision = -1;
}

void qelFormatWrapper::processReplacing(float** in, float** out, int32_t frames) {
  if (switchPending()) beginSwitch();
  m_pCurrent->processReplacing(in, out, frames);
  if (switchPending()) endSwitch();
}

void qelFormatWrapper::processInterleaved(float* io, int32_t frames, int32_t channels) {
  if (switchPending()) beginSwitch();
  m_pCurrent->processInterleaved(io, frames, channels);
  if (switchPending()) endSwitch();
}

bool qelFormatWrapper::receiveMidi(int32_t status, int32_t data1, int32_t data2) {
  return m_pCurrent->receiveMidi(status & 0xFF, data1 & 0xFF, data2 & 0xFF);
}

qelParamMap* qelFormatWrapper::getMidiMap() { return &m_emptyMidiMap; }

// Forwarded to the current engine, or answered here with a neutral value.
void qelFormatWrapper::postCtor(int32_t , int32_t ) {}
qelGuiSize qelFormatWrapper::getGUISize() { return m_pCurrent->getGUISize(); }
qelGenericGUI* qelFormatWrapper::getGUIWindow() { return m_pCurrent->getGUIWindow(); }
void qelFormatWrapper::detachGUI() { m_pCurrent->detachGUI(); }
bool qelFormatWrapper::setBool(int32_t code, bool value) { return m_pCurrent->setBool(code, value); }
bool qelFormatWrapper::setInt(int32_t code, int32_t value) { return m_pCurrent->setInt(code, value); }
bool qelFormatWrapper::setFloat(int32_t code, float dB) { return m_pCurrent->setFloat(code, dB); }
bool qelFormatWrapper::getBool(int32_t code, bool* out) { return m_pCurrent->getBool(code, out); }
bool qelFormatWrapper::getInt(int32_t code, int32_t* out) { return m_pCurrent->getInt(code, out); }
bool qelFormatWrapper::getFloat(int32_t code, float* out) { return m_pCurrent->getFloat(code, out); }
chainHeaderPanel* qelFormatWrapper::getChainHeaderPanel() { return m_pCurrent->getChainHeaderPanel(); }
bool qelFormatWrapper::resetPreset() { return m_pCurrent->resetPreset(); }
void qelFormatWrapper::showProgram(int32_t bank, int32_t program) { m_pCurrent->showProgram(bank, program); }
int32_t qelFormatWrapper::reservedSlot13() { return m_pCurrent->reservedSlot13(); }
bool qelFormatWrapper::isFaceTweakAllowed() { return m_pCurrent->isFaceTweakAllowed(); }
int32_t qelFormatWrapper::openModuleTweak(II_miscCoreAccess* module) { return m_pCurrent->openModuleTweak(module); }
qelControlCallback* qelFormatWrapper::getControlCallback() { return {}; }
int32_t qelFormatWrapper::reservedSlot17() { return m_pCurrent->reservedSlot17(); }
int32_t qelFormatWrapper::getModuleIndex(II_miscCoreAccess* module) { return m_pCurrent->getModuleIndex(module); }
bool qelFormatWrapper::moveModule(int32_t from, int32_t to) { return m_pCurrent->moveModule(from, to); }
void qelFormatWrapper::insertModuleLast(int32_t coreIndex) { m_pCurrent->insertModuleLast(coreIndex); }
void qelFormatWrapper::deleteModule(II_miscCoreAccess* module) { m_pCurrent->deleteModule(module); }
void qelFormatWrapper::replaceModule(II_miscCoreAccess* module, int32_t coreIndex) { m_pCurrent->replaceModule(module, coreIndex); }
void qelFormatWrapper::insertModuleAfter(II_miscCoreAccess* module, int32_t coreIndex) { m_pCurrent->insertModuleAfter(module, coreIndex); }
void qelFormatWrapper::insertModuleBefore(II_miscCoreAccess* module, int32_t coreIndex) { m_pCurrent->insertModuleBefore(module, coreIndex); }
int32_t qelFormatWrapper::getModuleCount() { return m_pCurrent->getModuleCount(); }
bool qelFormatWrapper::getPanelSwitch() { return m_pCurrent->getPanelSwitch(); }
void qelFormatWrapper::benchmarkModules() { m_pCurrent->benchmarkModules(); }
std::string qelFormatWrapper::getCreditsLibraries() { return m_pCurrent->getCreditsLibraries(); }
std::string qelFormatWrapper::getCreditsThanks() { return m_pCurrent->getCreditsThanks(); }
std::vector<MODULE_CORE_INFO>* qelFormatWrapper::getModuleCoreList() { return m_pCurrent->getModuleCoreList(); }
std::vector<qelModuleCategory>* qelFormatWrapper::getModuleCategories() { return m_pCurrent->getModuleCategories(); }
int32_t qelFormatWrapper::getModuleChainRole(int32_t index) { return m_pCurrent->getModuleChainRole(index); }
int32_t qelFormatWrapper::getModuleCoreCategory(const std::string& typeName) { return m_pCurrent->getModuleCoreCategory(typeName); }
std::recursive_mutex* qelFormatWrapper::getLock() { return m_pCurrent->getLock(); }
void qelFormatWrapper::setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) { m_pCurrent->setMidiMapping(module, code, kind, number); }
int32_t qelFormatWrapper::openMidiMap(wxWindow* parent, int32_t a, int32_t b) { return m_pCurrent->openMidiMap(parent, a, b); }
bool qelFormatWrapper::isTitleHidden() { return m_pCurrent->isTitleHidden(); }
std::string qelFormatWrapper::getTitle() { return m_pCurrent->getTitle(); }
float qelFormatWrapper::getDacLevelDb() { return m_pCurrent->getDacLevelDb(); }
float qelFormatWrapper::getInputLevelDb() { return m_pCurrent->getInputLevelDb(); }
float qelFormatWrapper::getOutputLevelDb() { return m_pCurrent->getOutputLevelDb(); }
float qelFormatWrapper::getLimitLamp() { return m_pCurrent->getLimitLamp(); }
int32_t qelFormatWrapper::reservedSlot49() { return m_pCurrent->reservedSlot49(); }
bool qelFormatWrapper::reservedSlot50() { return m_pCurrent->reservedSlot50(); }
int32_t qelFormatWrapper::reservedSlot51() { return m_pCurrent->reservedSlot51(); }
bool qelFormatWrapper::supportsBanks() { return {}; }
std::string qelFormatWrapper::getUserGuideName() { return m_pCurrent->getUserGuideName(); }
int32_t qelFormatWrapper::OnOpenAbout(wxWindow* parent) { return m_pCurrent->OnOpenAbout(parent); }
int32_t qelFormatWrapper::readGUIOptions() { return {}; }
bool qelFormatWrapper::setBank(int32_t bank) { return m_pCurrent->setBank(bank); }
bool qelFormatWrapper::loadProgram(int32_t program) { return m_pCurrent->loadProgram(program); }
int32_t qelFormatWrapper::savePresetToBank(const std::string& , int32_t , const std::string& , int32_t ) { return {}; }
bool qelFormatWrapper::resetProgram(bool ) { return {}; }
int32_t qelFormatWrapper::getCurrentBank() { return -1; }
int32_t qelFormatWrapper::getCurrentProgramId() { return -1; }
bool qelFormatWrapper::exportBank() { return {}; }
bool qelFormatWrapper::importBank() { return {}; }
bool qelFormatWrapper::exportProgram(const std::string& ) { return {}; }
int32_t qelFormatWrapper::importProgram(const std::string&) { return -1; }
void qelFormatWrapper::deleteBank(const std::string& ) {}
int32_t qelFormatWrapper::newBank() { return -1; }
std::string qelFormatWrapper::getProgramFileTag() { return {}; }
void qelFormatWrapper::resetInputPeak() {}
void qelFormatWrapper::setNormalizeInput(bool ) {}
void qelFormatWrapper::resetOutputPeak() {}
void qelFormatWrapper::setNormalizeOutput(bool ) {}
bool qelFormatWrapper::isOutputLimiterOn() { return {}; }
void qelFormatWrapper::getPathText(char* dst, int32_t dstSize) { m_pCurrent->getPathText(dst, dstSize); }
std::string qelFormatWrapper::getPath() { return m_pCurrent->getPath(); }
void qelFormatWrapper::setPathText(const char* text) { m_pCurrent->setPathText(text); }
void qelFormatWrapper::setPath(const std::string& path) { m_pCurrent->setPath(path); }
qelTextFile* qelFormatWrapper::openOptionsFile(bool ) { return {}; }
void qelFormatWrapper::closeOptionsFile(qelTextFile* ) {}
void qelFormatWrapper::writeOptionBool(const std::string& , bool ) {}
void qelFormatWrapper::putOptionBool(qelTextFile* , const std::string& , bool ) {}
bool qelFormatWrapper::readOptionBool(const std::string& , bool ) { return {}; }
bool qelFormatWrapper::getOptionBool(qelTextFile* , const std::string& , bool ) { return {}; }
bool qelFormatWrapper::putOptionString(qelTextFile* , const std::string& , const std::string& ) { return {}; }
void qelFormatWrapper::putOptionInt(qelTextFile* , const std::string& , int32_t ) {}
std::string qelFormatWrapper::getOptionString(qelTextFile* , const std::string& , const std::string& ) { return {}; }
int32_t qelFormatWrapper::getOptionInt(qelTextFile* , const std::string& , int32_t ) { return -1; }
qelGenericGUI* qelFormatWrapper::createGUI(wxWindow* parent) { return m_pCurrent->createGUI(parent); }
II_miscModulePanel* qelFormatWrapper::getModuleGUI(int32_t index, wxWindow* parent) { return m_pCurrent->getModuleGUI(index, parent); }
int32_t qelFormatWrapper::getModuleHeight() { return m_pCurrent->getModuleHeight(); }
int32_t qelFormatWrapper::reservedSlot91() { return m_pCurrent->reservedSlot91(); }
bool qelFormatWrapper::hasModuleChain() { return {}; }
std::string qelFormatWrapper::getMidiMapParameterName(qelParamMap* , qelParamMap::iterator ) { return {}; }
float qelFormatWrapper::reservedSlot95(int32_t ) { return 0.0f; }
bool qelFormatWrapper::getMidiMapEvent(qelParamMap* , qelParamMap::iterator , int32_t* , int32_t* ) { return {}; }
std::string qelFormatWrapper::getMidiMapModuleName(qelParamMap* , qelParamMap::iterator ) { return {}; }
int32_t qelFormatWrapper::getMidiMapModuleIndex(qelParamMap* , qelParamMap::iterator ) { return -1; }
int32_t qelFormatWrapper::reservedSlot101() { return m_pCurrent->reservedSlot101(); }
const char* qelFormatWrapper::getVendorString() { return m_pCurrent->getVendorString(); }
const char* qelFormatWrapper::getProductName() { return m_pCurrent->getProductName(); }
int32_t qelFormatWrapper::getAutomatableCount() { return m_pCurrent->getAutomatableCount(); }
float qelFormatWrapper::getExternalSampleRate() { return m_pCurrent->getExternalSampleRate(); }
float qelFormatWrapper::getInternalSampleRate() { return m_pCurrent->getInternalSampleRate(); }
int32_t qelFormatWrapper::reservedSlot109() { return {}; }
int32_t qelFormatWrapper::reservedSlot110() { return {}; }
qelStockParameter* qelFormatWrapper::getAutomatableParameter(int32_t ) { return {}; }
bool qelFormatWrapper::sendAutomationInt(int32_t , int32_t ) { return {}; }
bool qelFormatWrapper::sendAutomationBool(int32_t , bool ) { return {}; }
bool qelFormatWrapper::sendAutomation(int32_t , float ) { return {}; }
float qelFormatWrapper::getHostAutomationFloat_0_1_Now(int32_t ) { return 0.0f; }
float qelFormatWrapper::getHostAutomationFloat_Now(int32_t ) { return 0.0f; }
bool qelFormatWrapper::setHostAutomationFloat_0_1_Now(int32_t , float ) { return {}; }
bool qelFormatWrapper::setHostAutomationFloat_Now(int32_t , float ) { return {}; }
bool qelFormatWrapper::endAutomationGesture() { return {}; }
bool qelFormatWrapper::finishAutomationGesture() { return {}; }
bool qelFormatWrapper::setPreset(const void* , int32_t , bool ) { return {}; }
// The wrapper applies no chunk of its own: nothing of one was passed over.
qelPresetPassedOver qelFormatWrapper::lastPresetLoad() { return {}; }
// The wrapper has no levels of its own to move.
bool qelFormatWrapper::takeLevelsChanged() { return false; }
// Nor a chain of its own, as setPreset.
bool qelFormatWrapper::restoreLastChain(const void*, int32_t) { return {}; }
bool qelFormatWrapper::getPreset(std::vector<uint8_t>& ) { return {}; }
bool qelFormatWrapper::setBankData(const void* , int32_t ) { return {}; }
bool qelFormatWrapper::getBankData(std::vector<uint8_t>& ) { return {}; }
int64_t qelFormatWrapper::startPresetTimer() { return {}; }
bool qelFormatWrapper::testPresetTimerTooClose(int32_t ) { return {}; }
int32_t qelFormatWrapper::getCurrentBankProgramCount() { return m_pCurrent->getCurrentBankProgramCount(); }
std::string qelFormatWrapper::getProgramName(int32_t program) { return m_pCurrent->getProgramName(program); }
int32_t qelFormatWrapper::getCurrentProgram() { return m_pCurrent->getCurrentProgram(); }
void qelFormatWrapper::OnStartStream() {}
void qelFormatWrapper::OnStopStream() {}
void qelFormatWrapper::showCPULoad(float ) {}
bool qelFormatWrapper::is64BitDSP() { return {}; }
II_miscCoreAccess* qelFormatWrapper::findModule(const char* ) { return {}; }
int32_t qelFormatWrapper::findCoreIndex(const char* ) { return -1; }
int32_t qelFormatWrapper::reservedSlot137() { return m_pCurrent->reservedSlot137(); }
int32_t qelFormatWrapper::reservedSlot138() { return m_pCurrent->reservedSlot138(); }
qelPresetManager* qelFormatWrapper::getPresetManager() { return {}; }
void qelFormatWrapper::requestBlockFade(bool ) {}
