#pragma once

// The engine: owns the chain of modules and everything processing, presets, MIDI
// and the user interface need to reach them. Instantiated for <float, 0> (the
// "32 bit DSP" engine) and <double, 1> (the "64 bit DSP" engine).

#include "engine/II_miscNativeAccess.h"
#include "engine/qelAutomationLogGate.h"
#include "engine/qelParamAnswerer.h"
#include "engine/qelParamCodes.h"
#include "engine/qelParamMapEntry.h"
#include "engine/preset/qelPresetChunkReader.h"
#include "engine/preset/qelPresetKeyStore.h"
#include "engine/preset/qelStoreResult.h"
#include "engine/qelProcessingBus.h"
#include "engine/qelStockParameter.h"
#include "framework/II_miscEngineServices.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelModuleCategory.h"
#include "framework/qelModuleCostTable.h"
#include "framework/qelcModuleCore.h"
#include "platform/qelPlatformThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

class qelHostCallback;
class qelGuiNotifier;
template <typename T, int P>
class qelcControlCallback_GN;

template <typename T, int P>
class qelcGenericNative : public II_miscNativeAccess, public II_miscEngineServices, private qelParamAnswerer {
 public:
  using Module = qelcModuleCore<T, P>;
  using Lock = std::lock_guard<std::recursive_mutex>;

  static constexpr int32_t kStockParameterCount = 512;
  static constexpr int32_t kCodeOutputLevel = qelParamCode::kOutputLevel;
  static constexpr int32_t kCodeInputLevel = qelParamCode::kInputLevel;
  static constexpr uint32_t kNoCriticalThread = 0xCDCDCDCDu;
  static constexpr int32_t kNoiseLength = 1024;
  static constexpr uint32_t kNoiseSeed = 1;  // fixed, as the C library's rand() starts

  explicit qelcGenericNative(qelHostCallback* host);
  virtual ~qelcGenericNative();  // 142
  qelcGenericNative(const qelcGenericNative&) = delete;
  qelcGenericNative& operator=(const qelcGenericNative&) = delete;

  // II_miscNativeAccess, slot order
  void postCtor(int32_t bank, int32_t program) override;
  qelGuiSize getGUISize() override = 0;
  qelGenericGUI* getGUIWindow() override { return m_pGUI; }
  // The main GUI is going: it and every module's panel are forgotten under the lock.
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
  int32_t reservedSlot13() override { return -1; }
  bool isFaceTweakAllowed() override { return false; }
  int32_t openModuleTweak(II_miscCoreAccess*) override { return 0; }
  qelControlCallback* getControlCallback() override;
  int32_t reservedSlot17() override { return 0; }
  int32_t getModuleIndex(II_miscCoreAccess* module) override;
  bool moveModule(int32_t from, int32_t to) override;
  void insertModuleLast(int32_t coreIndex) override;
  void deleteModule(II_miscCoreAccess* module) override;
  void replaceModule(II_miscCoreAccess* module, int32_t coreIndex) override;
  void insertModuleAfter(II_miscCoreAccess* module, int32_t coreIndex) override;
  void insertModuleBefore(II_miscCoreAccess* module, int32_t coreIndex) override;
  int32_t getModuleCount() override { return static_cast<int32_t>(m_chain.size()); }
  bool prepareProcessing() override;
  bool unprepareProcessing() override;
  void setOutputLimiter(bool on) override { m_bOutputLimiter = on; }
  void setPanelSwitch(bool on) override { m_bPanelSwitch = on; }
  bool getPanelSwitch() override { return m_bPanelSwitch; }
  void benchmarkModules() override;
  std::string getCreditsLibraries() override = 0;
  std::string getCreditsThanks() override = 0;
  void doSkipProcessing(bool fastRestart, bool shortRestart) override;
  void dontSkipProcessing() override;
  std::vector<MODULE_CORE_INFO>* getModuleCoreList() override { return &m_moduleCores; }
  std::vector<qelModuleCategory>* getModuleCategories() override { return &m_moduleCategories; }
  int32_t getModuleChainRole(int32_t index) override;
  int32_t getModuleCoreCategory(const std::string& typeName) override;
  std::recursive_mutex* getLock() override { return &m_lock; }
  void setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) override;
  int32_t openMidiMap(wxWindow* parent, int32_t module, int32_t parameter) override;
  bool isTitleHidden() override { return false; }
  std::string getTitle() override;
  float getDacLevelDb() override;
  float getInputLevelDb() override;
  float getOutputLevelDb() override;
  float getLimitLamp() override;
  int32_t reservedSlot49() override { return 0; }
  bool reservedSlot50() override { return false; }
  int32_t reservedSlot51() override { return 0; }
  bool supportsBanks() override { return true; }
  std::string getUserGuideName() override = 0;
  int32_t OnOpenAbout(wxWindow* parent) override = 0;
  int32_t readGUIOptions() override;
  bool setBank(int32_t bank) override;
  bool loadProgram(int32_t program) override;
  int32_t savePresetToBank(const std::string& bankName, int32_t bank, const std::string& programName,
                           int32_t program) override;
  bool resetProgram(bool keepStored) override;
  int32_t getCurrentBank() override { return m_programBank.iCurrentBank; }
  int32_t getCurrentProgramId() override { return m_programBank.iCurrentProgram; }
  bool exportBank() override;
  bool importBank() override;
  bool exportProgram(const std::string& tag) override;
  // The id the imported program was stored under, or -1.
  int32_t importProgram(const std::string& tag) override;
  void deleteBank(const std::string&) override;
  int32_t newBank() override;
  std::string getProgramFileTag() override = 0;
  void resetInputPeak() override { m_inputPeakHold = 0; }
  void setNormalizeInput(bool on) override { m_bNormalizeInput = on; }
  void resetOutputPeak() override { m_outputPeakHold = 0; }
  void setNormalizeOutput(bool on) override { m_bNormalizeOutput = on; }
  bool isOutputLimiterOn() override { return m_bOutputLimiter; }
  void getPathText(char* dst, int32_t dstSize) override;
  std::string getPath() override { return m_sPath; }
  void setPathText(const char* text) override { m_sPath = text ? text : ""; }
  void setPath(const std::string& path) override { m_sPath = path; }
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
  int32_t getModuleHeight() override { return m_iModuleHeight; }
  int32_t reservedSlot91() override { return 0; }
  bool hasModuleChain() override { return OnHasModuleChain(); }
  qelParamMap* getMidiMap() override { return &m_midiMap; }
  std::string getMidiMapParameterName(qelParamMap* map, qelParamMap::iterator entry) override;
  float reservedSlot95(int32_t) override { return 0.0f; }
  bool getMidiMapEvent(qelParamMap* map, qelParamMap::iterator entry, int32_t* kind, int32_t* number) override;
  std::string getMidiMapModuleName(qelParamMap* map, qelParamMap::iterator entry) override;
  int32_t getMidiMapModuleIndex(qelParamMap* map, qelParamMap::iterator entry) override;
  void processInterleaved(float* io, int32_t frames, int32_t channels) override;
  void processReplacing(float** in, float** out, int32_t frames) override;
  int32_t reservedSlot101() override { return 0; }
  const char* getVendorString() override { return "Brennix Electronics"; }
  const char* getProductName() override { return "Sample plug-in"; }
  int32_t getAutomatableCount() override { return static_cast<int32_t>(m_automatable.size()); }
  float getExternalSampleRate() override { return m_fSampleRate; }
  float getInternalSampleRate() override;
  void holdMessages() override { holdPresetMessages(); }
  void releaseMessages() override { releasePresetMessages(); }
  void postMessage(int32_t style, const std::string& text) override;
  void setExternalSampleRate(float hz) override;
  void setChannels(int32_t channels) override { m_iChannels = channels; }
  int32_t reservedSlot109() override { return 0; }
  int32_t reservedSlot110() override { return 0; }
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
  bool capturePreset(qelChainCapture& capture) override;
  bool restoreLastChain(const void* chunk, int32_t size) override;
  qelPresetPassedOver lastPresetLoad() override {
    Lock lock(m_lock);
    return m_lastPresetLoad;
  }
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
  void showCPULoad(float) override {}
  bool is64BitDSP() override { return P == 1; }
  Module* findModule(const char* typeName) override;
  int32_t findCoreIndex(const char* typeName) override;
  int32_t reservedSlot137() override { return 0; }
  int32_t reservedSlot138() override { return 0; }
  qelPresetManager* getPresetManager() override { return m_pPresetManager; }
  void requestBlockFade(bool fadeIn) override;
  void deleteModuleFromStock(const char* typeName) override;

  // Slots the engine adds (143 to 162).
  virtual void OnPostCtor() {}
  virtual qelGenericGUI* OnCreateGUI(wxWindow* parent) = 0;
  virtual void OnDestroyGUI() = 0;
  virtual void OnRefreshGUI() = 0;
  virtual void processChain(int32_t frames);
  virtual bool OnSetPreset(const void* chunk, int32_t size, bool fromBank);
  // The chain's head and records, copied under the lock, not yet enciphered.
  virtual bool OnCapturePreset(qelChainCapture& capture, bool mute);
  virtual void repaintChainHeader() {}
  virtual int32_t refreshChainHeader(int32_t) { return 0; }
  virtual std::string getAutomatableParameterName(int32_t index);
  virtual bool OnHasModuleChain() { return false; }
  virtual bool OnPrepareProcessing();
  virtual bool OnUnprepareProcessing();
  virtual const char* getPresetChunkId() = 0;
  virtual bool isPresetChunkId(const char* id) = 0;
  virtual bool applyMidiMap(int32_t status, int32_t data1, int32_t data2);
  virtual float reservedSlot159(int32_t) { return 0.0f; }
  virtual void LoadModuleCoreCategories() = 0;
  virtual void LoadModuleCoreList() = 0;
  virtual int32_t reservedSlot162() { return 30; }

  // II_miscEngineServices
  void lockEngine() override { m_lock.lock(); }
  void unlockEngine() override { m_lock.unlock(); }

  // Engine methods that are not slots.
  // Stores a level in dB with its gain exp(dB / 8.656) (0 for silence).
  void setLevelDb(float dB, bool input, bool refreshHeader);
  // A new module of the record at coreIndex, or null; the caller owns, inserts and prepares it.
  Module* createNewModule(uint32_t coreIndex, bool checkDefaultCabinet);
  // The overload presets use: the first record of that type name, never a cabinet request.
  Module* createNewModule(const char* typeName);
  // Removes every chain module front first and empties the parameter map.
  void deleteCurrentModules();
  // The public key of that number, or null.
  std::shared_ptr<const qelRsaKey> findPresetKey(int32_t keyNumber) const;
  // How this engine reads a chunk: its chunk ids, its public keys, its parameter codes.
  qelPresetChunkReader::Engine presetChunkEngine();
  // The stock record of a code, null outside the table.
  qelStockParameter* getStockParameter(int32_t code);
  // Reads "auto select cabs"; the chain edits read it before they take the lock.
  virtual bool readAutoSelectCabs();

  // Places a new module at `position`, prepares it and keeps the map in step; a null
  // module changes nothing. Callers hold the engine lock.
  void insertModuleAt(Module* module, int32_t position);
  // Reads "%s/performance.ini" for the registered module types.
  void loadModuleCosts();
  const qelModuleCostTable& getModuleCosts() const { return m_moduleCosts; }

  // Gives a filled stock record the next automation index.
  void makeAutomatable(int32_t code);
  // The program name as last loaded or set.
  std::string getCurrentProgramName() const { return m_strProgramName; }
  void setCurrentProgramName(const std::string& name) { m_strProgramName = name; }
  // True while a preset load (or a message box it raised) runs; program changes wait for none.
  bool isPresetLoading() const { return m_iPresetLoads.load() > 0; }
  // While the engine's Tweak dialog is open its editors point into the chain modules'
  // records: work that would replace the chain (program loads, preset chunks) is queued
  // and runs, in order, once the dialog has closed. True when the work was queued.
  bool deferWhileTweakOpen(const char* what, std::function<void()> work);
  // Marks the Tweak dialog open or closed; closing runs the queued work. False when
  // opening is refused (one dialog at a time, or a preset load is running).
  bool beginTweak();
  void endTweak();

  // Parameter-map upkeep on the engine's own map and chain.
  void clearParamMap(int32_t module);
  void verifyParamMap();
  void makeModuleMappable(int32_t module);

  // Processing road.
  // Host frames one pass of the road holds; a longer host block goes through in slices.
  static constexpr int32_t kRoadHostFrames = 8192;
  // Sizes the work, noise and branch buffers for kRoadHostFrames host frames (four
  // times that in the double engine); never shrinks them. Allocates.
  void reserveRoad();
  bool takeLevelsChanged() override { return m_bLevelsChanged.exchange(false); }
  // Double engine: the first m_iChannels work buffers from frames to 4 x frames
  // samples in place and back; each returns the new length.
  int32_t upsampleBlock(int32_t frames);
  int32_t downsampleBlock(int32_t frames);

 protected:
  // One slice of a block whose input is in the work buffers: resampling, mute,
  // ramps, fades, noise and the chain under the engine lock.
  void runBlock(int32_t frames);
  // The chain walk on the buses; returns the bus the walk ended on.
  qelProcessingBus<T>& walkChain(int32_t frames);
  // Moves the input (or output) level towards a peak hold of -3 dB.
  void levelAutomatically(bool input, T* c0, T* c1, int32_t frames);
  // Appends noise values up to count, keeping the pattern already there. Allocates.
  void growNoise(int32_t count);
  // Records the calling thread when no thread is known yet.
  void noteCriticalThread();
  // Logs the processing length of a host block when it differs from the last one.
  void noteChunkSize(int32_t frames);
  // Silence to the host when a block cannot run.
  void silenceReplacing(float** out, int32_t frames);
  struct ProgramBank {
    int32_t iCurrentBank = -1;
    int32_t iCurrentProgram = -1;
    // The program last made current (loaded, stored or shown), kept while the lists show
    // another bank: a bank DELETE that brings its bank back shows it again while it still
    // holds the chain that plays.
    int32_t iPlayingBank = -1;
    int32_t iPlayingProgram = -1;
  };
  // Makes the program current in the current bank and remembers it as the one that plays.
  void makeProgramCurrent(int32_t program);

  // Panel, preparation and the module itself go; `index` comes back adjusted for a
  // removed splitter pair.
  void deleteModuleAt(int32_t& index);
  void removeModuleAt(int32_t index);
  // Fills the noise buffer with `count` values k * 1e-20, k in -512..511.
  void makeNoiseBuffer(int32_t count);
  // Zeroes `blocks` filter blocks of 36 values.
  static void clearOversampler(double* state, int32_t blocks);
  int32_t chainIndexOf(II_miscCoreAccess* module) const;
  bool validChainIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_chain.size()); }
  static qelGuiNotifier* notifier();

  // qelParamAnswerer
  int32_t chainLength() const override { return static_cast<int32_t>(m_chain.size()); }
  bool isAnswered(int32_t module, int32_t code) const override;

  // Messages of a preset load are held while any holder is active and shown when
  // the last one lets go, outside the engine lock.
  void holdPresetMessages();
  void releasePresetMessages();
  // A box of loading about the chunk itself (damaged, newer, of a key this program lacks);
  // left out while the caller names what was passed over (restoreLastChain).
  void queuePresetMessage(int32_t style, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // The chunk walk of a restore; the caller holds the lock and has emptied the chain.
  bool restoreChunk(const uint8_t* data, int32_t size);
  // True when a record named a type the registry does not know.
  bool readModuleRecords(qelPresetChunkReader& reader);
  // The estimated load of the chain at the internal rate in percent of one core;
  // negative when a module type has no measured cost.
  double estimateChainLoad();
  // Gives an incoming automation value to the first chain module owning the code.
  bool offerAutomation(const qelStockParameter& r, int32_t code, float value, bool on);
  bool applyHostAutomation(int32_t index, float value, bool fromUnitRange);
  const qelStockParameter* automationTarget(int32_t code);
  // opening: the value opens a gesture.
  void logOutgoingAutomation(int32_t index, double value, double minimum, double maximum, bool opening);
  // The first chain module's value of the code, by the record's kind.
  bool readFromChain(const qelStockParameter& r, int32_t code, float* out);
  // Loads the preset keys from "preset keys folder", else from the user's keys folder and
  // the shipped one, the user's key of a number first.
  void loadPresetKeys();

  // The lowest bank id the preset manager holds, -1 when it holds none.
  int32_t firstAvailableBankId();
  // The bank a program is stored into (index): bank itself, or with none (-1) a new bank,
  // made and shown; when none could be made, why, for the caller's box. Writes a bank file.
  qelStoreResult storingBank(int32_t bank);
  // A listed program that cannot be read: the chain and the program shown stay, one box
  // says why.
  void refuseUnreadableProgram(int32_t program, const std::string& why);
  // Decides about the session log from "log", "log once" and the Shift key.
  void setupLogging();

  // Members
  qelProcessingBus<T> m_busMain;                      // borrows the work buffers
  qelProcessingBus<T> m_busA;                         // branch A, owns its storage
  qelProcessingBus<T> m_busB;                         // branch B, owns its storage
  int64_t m_presetTimerStart = 0;
  qelHostCallback* m_pHost;                           // not owned; may be null
  bool m_bAutomationEnabled = false;
  std::string m_sInstallationDir;
  qelAlignedBuffer<T> m_work[2];                      // per-channel work buffers of the processing entries
  std::minstd_rand m_noiseRandom;                     // per-engine noise generator
  double m_oversampler[144] = {};                     // up- and downsampler state of the double engine
  std::atomic<uint32_t> m_iCriticalThreadId{kNoCriticalThread};
  // The thread that made the engine, the only one that changes its chain (the GUI thread).
  const uint32_t m_iChainThreadId = qelPlatformThreadId();
  std::unique_ptr<qelcControlCallback_GN<T, P>> m_pControlCallback;
  qelPresetManager* m_pPresetManager = nullptr;
  std::vector<Module*> m_chain;                       // owned, in processing order
  qelModuleCostTable m_moduleCosts;                   // CPU cost per registered type
  int32_t m_iChannels = -1;
  float m_fSampleRate = 44100.0f;
  int32_t m_iChunkSize = 0;
  std::atomic<int32_t> m_iSkipProcessing{0};          // mute counter
  std::atomic<T> m_inputRamp{0};
  std::atomic<T> m_outputRamp{-1};
  std::atomic<bool> m_bFadeOutRequested{false};
  std::atomic<bool> m_bFadeInRequested{false};
  qelAlignedBuffer<T> m_noise;                        // anti-denormal noise
  qelPresetKeyStore m_presetKeys;                     // public keys to read, private key 1 to write
  qelStockParameter m_stockParameters[kStockParameterCount];
  std::vector<int32_t> m_automatable;
  mutable std::recursive_mutex m_lock;                // the engine lock
  qelGenericGUI* m_pGUI = nullptr;
  std::string m_sPath;
  ProgramBank m_programBank;
  std::atomic<bool> m_bFastRestart{false};
  std::atomic<bool> m_bShortRestart{false};
  std::atomic<bool> m_bForceMono{false};
  std::atomic<T> m_limitLamp{0};
  T m_limiterGain = 1;
  T m_blockSmoothing = 0;
  int32_t m_iLastBlockSize = 0;
  std::atomic<T> m_dacLevel{0};
  std::atomic<T> m_inputMeter{0};
  T m_inputLevelDb = 0;
  T m_inputGain = 1;
  std::atomic<T> m_outputMeter{0};
  T m_outputLevelDb = 0;
  T m_outputGain = 1;
  std::atomic<bool> m_bNormalizeInput{false};
  std::atomic<bool> m_bNormalizeOutput{false};
  std::atomic<T> m_inputPeakHold{0};
  std::atomic<T> m_outputPeakHold{0};
  T m_idleThreshold = 0;
  int32_t m_iUnitHeight = 0;
  int32_t m_iModuleHeight = 0;
  qelParamMap m_midiMap;
  std::vector<qelModuleCategory> m_moduleCategories;
  std::vector<MODULE_CORE_INFO> m_moduleCores;
  std::atomic<bool> m_bTweakOpen{false};
  std::vector<std::function<void()>> m_deferredWhileTweak;  // guarded by the lock
  std::atomic<bool> m_bOutputLimiter{false};
  int32_t m_iCurrentAutomatableParameter = -1;
  bool m_bGesturePressed = false;  // a control is held: its first float value opens the gesture
  qelAutomationLogGate m_automationLog;  // GUI thread, where the panels send
  std::atomic<bool> m_bPanelSwitch{true};
  double m_lastInput[2] = {};                         // last host sample per channel, double engine
  std::atomic<bool> m_bLevelsChanged{false};          // automatic levelling moved a level
  std::string m_strProgramName;
  std::vector<std::pair<int32_t, std::string>> m_heldMessages;  // style and text, guarded by the lock
  qelPresetPassedOver m_lastPresetLoad;  // of the last chunk applied, guarded by the lock
  std::atomic<int32_t> m_iMessageHold{0};
  std::atomic<bool> m_bPassedOverToCaller{false};  // restoreLastChain runs: loading's chunk boxes left out
  std::atomic<int32_t> m_iPresetLoads{0};
};

extern template class qelcGenericNative<float, 0>;
extern template class qelcGenericNative<double, 1>;
