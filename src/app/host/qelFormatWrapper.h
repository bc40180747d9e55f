#pragma once

// The host's single door to its engines: holds the engine table, forwards each
// engine operation to the current engine, passes the stream-level operations to
// every engine, answers the program, bank, automation and options operations
// with neutral values itself, and can hand the audio from one engine to another
// between two blocks. The engine reports back through the host callbacks.

#include "engine/II_miscNativeAccess.h"
#include "engine/qelEngineTable.h"
#include "engine/qelHostCallback.h"

#include <cstdint>
#include <functional>
#include <string>

class qelFormatWrapper : public II_miscNativeAccess, public qelHostCallback {
 public:
  qelFormatWrapper();
  ~qelFormatWrapper() override;
  qelFormatWrapper(const qelFormatWrapper&) = delete;
  qelFormatWrapper& operator=(const qelFormatWrapper&) = delete;

  // Start-up, once: options, directories and one engine that becomes current;
  // beforeFirstChain runs before the engine reads its first program (qelEngineTable).
  void createEngine(const std::function<void()>& beforeFirstChain = {});
  // Exit, once: deletes every engine; no engine is current afterwards.
  void deleteEngines();
  // Float engine [channel] for precision 0, double engine [channel] for 1; none otherwise.
  void selectEngine(int32_t channel, int32_t precision);
  II_miscNativeAccess* currentEngine() const { return m_pCurrent; }
  int32_t pendingChannel() const { return m_iPendingChannel; }
  int32_t pendingPrecision() const { return m_iPendingPrecision; }

  // Host callbacks the engine makes.
  virtual void hostAutomateBool(int32_t index, bool value) = 0;
  virtual void hostAutomateInt(int32_t index, int32_t value, int32_t minimum, int32_t maximum) = 0;
  virtual void hostAutomateFloat(int32_t index, float value, float minimum, float maximum) = 0;
  std::string getHostName() override = 0;
  virtual void hostBeginGesture(int32_t index) = 0;
  virtual void hostEndGesture(int32_t index) = 0;

  void automationValueChanged(int32_t index, float value01) override;
  void automationGestureBegin(int32_t index) override;
  void automationGestureEnd(int32_t index) override;

  void postCtor(int32_t bank, int32_t program) override;
  qelGuiSize getGUISize() override;
  qelGenericGUI* getGUIWindow() override;
  void detachGUI() override;
  bool setBool(int32_t code, bool value) override;
  bool setInt(int32_t code, int32_t value) override;
  bool setFloat(int32_t code, float dB) override;
  bool getBool(int32_t code, bool* out) override;
  bool getInt(int32_t code, int32_t* out) override;
  bool getFloat(int32_t code, float* out) override;
  chainHeaderPanel* getChainHeaderPanel() override;
  bool resetPreset() override;
  void showProgram(int32_t bank, int32_t program) override;
  int32_t reservedSlot13() override;
  bool isFaceTweakAllowed() override;
  int32_t openModuleTweak(II_miscCoreAccess* module) override;
  qelControlCallback* getControlCallback() override;
  int32_t reservedSlot17() override;
  int32_t getModuleIndex(II_miscCoreAccess* module) override;
  bool moveModule(int32_t from, int32_t to) override;
  void insertModuleLast(int32_t coreIndex) override;
  void deleteModule(II_miscCoreAccess* module) override;
  void replaceModule(II_miscCoreAccess* module, int32_t coreIndex) override;
  void insertModuleAfter(II_miscCoreAccess* module, int32_t coreIndex) override;
  void insertModuleBefore(II_miscCoreAccess* module, int32_t coreIndex) override;
  int32_t getModuleCount() override;
  bool prepareProcessing() override;
  bool unprepareProcessing() override;
  void setOutputLimiter(bool on) override;
  void setPanelSwitch(bool on) override;
  bool getPanelSwitch() override;
  void benchmarkModules() override;
  std::string getCreditsLibraries() override;
  std::string getCreditsThanks() override;
  void doSkipProcessing(bool fastRestart, bool shortRestart) override;
  void dontSkipProcessing() override;
  std::vector<MODULE_CORE_INFO>* getModuleCoreList() override;
  std::vector<qelModuleCategory>* getModuleCategories() override;
  int32_t getModuleChainRole(int32_t index) override;
  int32_t getModuleCoreCategory(const std::string& typeName) override;
  std::recursive_mutex* getLock() override;
  void setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) override;
  int32_t openMidiMap(wxWindow* parent, int32_t a, int32_t b) override;
  bool isTitleHidden() override;
  std::string getTitle() override;
  float getDacLevelDb() override;
  float getInputLevelDb() override;
  float getOutputLevelDb() override;
  float getLimitLamp() override;
  int32_t reservedSlot49() override;
  bool reservedSlot50() override;
  int32_t reservedSlot51() override;
  bool supportsBanks() override;
  std::string getUserGuideName() override;
  int32_t OnOpenAbout(wxWindow* parent) override;
  int32_t readGUIOptions() override;
  bool setBank(int32_t bank) override;
  bool loadProgram(int32_t program) override;
  int32_t savePresetToBank(const std::string& name, int32_t bank, const std::string& comment, int32_t program) override;
  bool resetProgram(bool keepStored) override;
  int32_t getCurrentBank() override;
  int32_t getCurrentProgramId() override;
  bool exportBank() override;
  bool importBank() override;
  bool exportProgram(const std::string& arg) override;
  int32_t importProgram(const std::string& arg) override;
  void deleteBank(const std::string& arg) override;
  int32_t newBank() override;
  std::string getProgramFileTag() override;
  void resetInputPeak() override;
  void setNormalizeInput(bool on) override;
  void resetOutputPeak() override;
  void setNormalizeOutput(bool on) override;
  bool isOutputLimiterOn() override;
  void getPathText(char* dst, int32_t dstSize) override;
  std::string getPath() override;
  void setPathText(const char* text) override;
  void setPath(const std::string& path) override;
  qelTextFile* openOptionsFile(bool forWriting) override;
  void closeOptionsFile(qelTextFile* file) override;
  void writeOptionBool(const std::string& key, bool value) override;
  void putOptionBool(qelTextFile* file, const std::string& key, bool value) override;
  bool readOptionBool(const std::string& key, bool defaultValue) override;
  bool getOptionBool(qelTextFile* file, const std::string& key, bool defaultValue) override;
  bool putOptionString(qelTextFile* file, const std::string& key, const std::string& value) override;
  void putOptionInt(qelTextFile* file, const std::string& key, int32_t value) override;
  std::string getOptionString(qelTextFile* file, const std::string& key, const std::string& defaultValue) override;
  int32_t getOptionInt(qelTextFile* file, const std::string& key, int32_t defaultValue) override;
  qelGenericGUI* createGUI(wxWindow* parent) override;
  II_miscModulePanel* getModuleGUI(int32_t index, wxWindow* parent) override;
  int32_t getModuleHeight() override;
  int32_t reservedSlot91() override;
  bool hasModuleChain() override;
  qelParamMap* getMidiMap() override;
  std::string getMidiMapParameterName(qelParamMap* map, qelParamMap::iterator entry) override;
  float reservedSlot95(int32_t arg) override;
  bool getMidiMapEvent(qelParamMap* map, qelParamMap::iterator entry, int32_t* kind, int32_t* number) override;
  std::string getMidiMapModuleName(qelParamMap* map, qelParamMap::iterator entry) override;
  int32_t getMidiMapModuleIndex(qelParamMap* map, qelParamMap::iterator entry) override;
  void processInterleaved(float* io, int32_t frames, int32_t channels) override;
  void processReplacing(float** in, float** out, int32_t frames) override;
  int32_t reservedSlot101() override;
  const char* getVendorString() override;
  const char* getProductName() override;
  int32_t getAutomatableCount() override;
  float getExternalSampleRate() override;
  float getInternalSampleRate() override;
  void setExternalSampleRate(float hz) override;
  void setChannels(int32_t channels) override;
  int32_t reservedSlot109() override;
  int32_t reservedSlot110() override;
  qelStockParameter* getAutomatableParameter(int32_t index) override;
  bool sendAutomationInt(int32_t code, int32_t value) override;
  bool sendAutomationBool(int32_t code, bool value) override;
  bool sendAutomation(int32_t code, float value) override;
  float getHostAutomationFloat_0_1_Now(int32_t index) override;
  float getHostAutomationFloat_Now(int32_t index) override;
  bool setHostAutomationFloat_0_1_Now(int32_t index, float value) override;
  bool setHostAutomationFloat_Now(int32_t index, float value) override;
  bool endAutomationGesture() override;
  bool finishAutomationGesture() override;
  bool setPreset(const void* chunk, int32_t size, bool fromBank) override;
  bool getPreset(std::vector<uint8_t>& chunk) override;
  bool setBankData(const void* data, int32_t size) override;
  bool getBankData(std::vector<uint8_t>& data) override;
  int64_t startPresetTimer() override;
  bool testPresetTimerTooClose(int32_t ms) override;
  int32_t getCurrentBankProgramCount() override;
  std::string getProgramName(int32_t program) override;
  int32_t getCurrentProgram() override;
  bool receiveMidi(int32_t status, int32_t data1, int32_t data2) override;
  void OnStartStream() override;
  void OnStopStream() override;
  void showCPULoad(float percent) override;
  bool is64BitDSP() override;
  II_miscCoreAccess* findModule(const char* typeName) override;
  int32_t findCoreIndex(const char* typeName) override;
  int32_t reservedSlot137() override;
  int32_t reservedSlot138() override;
  qelPresetManager* getPresetManager() override;
  void requestBlockFade(bool fadeIn) override;
  void deleteModuleFromStock(const char* typeName) override;
  qelPresetPassedOver lastPresetLoad() override;
  bool takeLevelsChanged() override;
  bool restoreLastChain(const void* chunk, int32_t size) override;

 protected:
  // The engine in a slot; null when empty. Tests put their own engines here.
  virtual II_miscNativeAccess* engineSlot(int32_t channel, int32_t precision) const;

  // A requested switch: the next processing call hands over to this engine.
  int32_t m_iPendingChannel = -1;
  int32_t m_iPendingPrecision = -1;

 private:
  template <typename F>
  void forEachEngine(F&& f);
  bool switchPending() const { return m_iPendingChannel != -1 && m_iPendingPrecision != -1; }
  void beginSwitch();
  void endSwitch();

  qelEngineTable m_engines;
  II_miscNativeAccess* m_pCurrent = nullptr;
  qelParamMap m_emptyMidiMap;
};
