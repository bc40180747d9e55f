#pragma once

// The engine interface: every caller outside the engine (host wrapper, GUI, panels,
// modules) reaches the engine through these operations. They are declared in slot
// order and a slot's place never changes; the host wrapper implements the same
// list and forwards each call to its current engine.

#include "engine/qelGuiSize.h"
#include "engine/preset/qelChainCapture.h"
#include "engine/preset/qelPresetPassedOver.h"
#include "engine/qelParamMapEntry.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class II_miscCoreAccess;
class qelControlCallback;
class qelGenericGUI;
class chainHeaderPanel;
class II_miscModulePanel;
class qelPresetManager;
class qelTextFile;
class wxWindow;
struct MODULE_CORE_INFO;
struct qelModuleCategory;
struct qelStockParameter;

class II_miscNativeAccess {
 public:
  virtual void postCtor(int32_t bank, int32_t program) = 0;                    // 0
  virtual qelGuiSize getGUISize() = 0;                                          // 1
  virtual qelGenericGUI* getGUIWindow() = 0;                                    // 2
  virtual void detachGUI() = 0;                                                 // 3
  virtual bool setBool(int32_t code, bool value) = 0;                           // 4
  virtual bool setInt(int32_t code, int32_t value) = 0;                         // 5
  virtual bool setFloat(int32_t code, float dB) = 0;                            // 6
  virtual bool getBool(int32_t code, bool* out) = 0;                            // 7
  virtual bool getInt(int32_t code, int32_t* out) = 0;                          // 8
  virtual bool getFloat(int32_t code, float* out) = 0;                          // 9
  virtual chainHeaderPanel* getChainHeaderPanel() = 0;                          // 10
  virtual bool resetPreset() = 0;                                               // 11
  // Shows bank and program in the lists without loading anything (a start that restored
  // the chain); a bank or program that is not stored shows none.
  virtual void showProgram(int32_t bank, int32_t program) = 0;                  // 12
  virtual int32_t reservedSlot13() = 0;                                         // 13
  virtual bool isFaceTweakAllowed() = 0;                                        // 14
  virtual int32_t openModuleTweak(II_miscCoreAccess* module) = 0;               // 15
  virtual qelControlCallback* getControlCallback() = 0;                         // 16
  virtual int32_t reservedSlot17() = 0;                                         // 17
  virtual int32_t getModuleIndex(II_miscCoreAccess* module) = 0;                // 18
  virtual bool moveModule(int32_t from, int32_t to) = 0;                        // 19
  virtual void insertModuleLast(int32_t coreIndex) = 0;                         // 20
  virtual void deleteModule(II_miscCoreAccess* module) = 0;                     // 21
  virtual void replaceModule(II_miscCoreAccess* module, int32_t coreIndex) = 0;        // 22
  virtual void insertModuleAfter(II_miscCoreAccess* module, int32_t coreIndex) = 0;    // 23
  virtual void insertModuleBefore(II_miscCoreAccess* module, int32_t coreIndex) = 0;   // 24
  virtual int32_t getModuleCount() = 0;                                         // 25
  virtual bool prepareProcessing() = 0;                                         // 26
  virtual bool unprepareProcessing() = 0;                                       // 27
  virtual void setOutputLimiter(bool on) = 0;                                   // 28
  virtual void setPanelSwitch(bool on) = 0;                                     // 29
  virtual bool getPanelSwitch() = 0;                                            // 30
  virtual void benchmarkModules() = 0;                                          // 31
  virtual std::string getCreditsLibraries() = 0;                                // 32
  virtual std::string getCreditsThanks() = 0;                                   // 33
  virtual void doSkipProcessing(bool fastRestart, bool shortRestart) = 0;       // 34
  virtual void dontSkipProcessing() = 0;                                        // 35
  virtual std::vector<MODULE_CORE_INFO>* getModuleCoreList() = 0;               // 36
  virtual std::vector<qelModuleCategory>* getModuleCategories() = 0;            // 37
  virtual int32_t getModuleChainRole(int32_t index) = 0;                        // 38
  virtual int32_t getModuleCoreCategory(const std::string& typeName) = 0;       // 39
  virtual std::recursive_mutex* getLock() = 0;                                  // 40
  virtual void setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) = 0;  // 41
  virtual int32_t openMidiMap(wxWindow* parent, int32_t a, int32_t b) = 0;      // 42
  virtual bool isTitleHidden() = 0;                                             // 43
  virtual std::string getTitle() = 0;                                           // 44
  virtual float getDacLevelDb() = 0;                                            // 45
  virtual float getInputLevelDb() = 0;                                          // 46
  virtual float getOutputLevelDb() = 0;                                         // 47
  virtual float getLimitLamp() = 0;                                             // 48
  virtual int32_t reservedSlot49() = 0;                                         // 49
  virtual bool reservedSlot50() = 0;                                            // 50
  virtual int32_t reservedSlot51() = 0;                                         // 51
  virtual bool supportsBanks() = 0;                                             // 52
  virtual std::string getUserGuideName() = 0;                                   // 53
  virtual int32_t OnOpenAbout(wxWindow* parent) = 0;                            // 54
  virtual int32_t readGUIOptions() = 0;                                         // 55
  virtual bool setBank(int32_t bank) = 0;                                       // 56
  virtual bool loadProgram(int32_t program) = 0;                                // 57
  virtual int32_t savePresetToBank(const std::string& name, int32_t bank, const std::string& comment,
                                   int32_t program) = 0;                        // 58
  virtual bool resetProgram(bool keepStored) = 0;                               // 59
  virtual int32_t getCurrentBank() = 0;                                         // 60
  virtual int32_t getCurrentProgramId() = 0;                                    // 61
  virtual bool exportBank() = 0;                                                // 62
  virtual bool importBank() = 0;                                                // 63
  virtual bool exportProgram(const std::string& arg) = 0;                       // 64
  virtual int32_t importProgram(const std::string& arg) = 0;                    // 65
  virtual void deleteBank(const std::string& arg) = 0;                          // 66
  virtual int32_t newBank() = 0;                                                // 67
  virtual std::string getProgramFileTag() = 0;                                  // 68
  virtual void resetInputPeak() = 0;                                            // 69
  virtual void setNormalizeInput(bool on) = 0;                                  // 70
  virtual void resetOutputPeak() = 0;                                           // 71
  virtual void setNormalizeOutput(bool on) = 0;                                 // 72
  virtual bool isOutputLimiterOn() = 0;                                         // 73
  virtual void getPathText(char* dst, int32_t dstSize) = 0;                     // 74
  virtual std::string getPath() = 0;                                            // 75
  virtual void setPathText(const char* text) = 0;                               // 76
  virtual void setPath(const std::string& path) = 0;                            // 77
  virtual qelTextFile* openOptionsFile(bool forWriting) = 0;                    // 78
  virtual void closeOptionsFile(qelTextFile* file) = 0;                         // 79
  virtual void writeOptionBool(const std::string& key, bool value) = 0;         // 80
  virtual void putOptionBool(qelTextFile* file, const std::string& key, bool value) = 0;             // 81
  virtual bool readOptionBool(const std::string& key, bool defaultValue) = 0;                          // 82
  virtual bool getOptionBool(qelTextFile* file, const std::string& key, bool defaultValue) = 0;        // 83
  virtual bool putOptionString(qelTextFile* file, const std::string& key, const std::string& value) = 0;  // 84
  virtual void putOptionInt(qelTextFile* file, const std::string& key, int32_t value) = 0;             // 85
  virtual std::string getOptionString(qelTextFile* file, const std::string& key,
                                      const std::string& defaultValue) = 0;    // 86
  virtual int32_t getOptionInt(qelTextFile* file, const std::string& key, int32_t defaultValue) = 0;  // 87
  virtual qelGenericGUI* createGUI(wxWindow* parent) = 0;                       // 88
  virtual II_miscModulePanel* getModuleGUI(int32_t index, wxWindow* parent) = 0;    // 89
  virtual int32_t getModuleHeight() = 0;                                        // 90
  virtual int32_t reservedSlot91() = 0;                                         // 91
  virtual bool hasModuleChain() = 0;                                            // 92
  virtual qelParamMap* getMidiMap() = 0;                                        // 93
  virtual std::string getMidiMapParameterName(qelParamMap* map, qelParamMap::iterator entry) = 0;  // 94
  virtual float reservedSlot95(int32_t arg) = 0;                                // 95
  virtual bool getMidiMapEvent(qelParamMap* map, qelParamMap::iterator entry, int32_t* kind,
                               int32_t* number) = 0;                            // 96
  virtual std::string getMidiMapModuleName(qelParamMap* map, qelParamMap::iterator entry) = 0;     // 97
  virtual int32_t getMidiMapModuleIndex(qelParamMap* map, qelParamMap::iterator entry) = 0;        // 98
  virtual void processInterleaved(float* io, int32_t frames, int32_t channels) = 0;               // 99
  virtual void processReplacing(float** in, float** out, int32_t frames) = 0;   // 100
  virtual int32_t reservedSlot101() = 0;                                        // 101
  virtual const char* getVendorString() = 0;                                    // 102
  virtual const char* getProductName() = 0;                                     // 103
  virtual int32_t getAutomatableCount() = 0;                                    // 104
  virtual float getExternalSampleRate() = 0;                                    // 105
  virtual float getInternalSampleRate() = 0;                                    // 106
  virtual void setExternalSampleRate(float hz) = 0;                             // 107
  virtual void setChannels(int32_t channels) = 0;                               // 108
  virtual int32_t reservedSlot109() = 0;                                        // 109
  virtual int32_t reservedSlot110() = 0;                                        // 110
  virtual qelStockParameter* getAutomatableParameter(int32_t index) = 0;        // 111
  virtual bool sendAutomationInt(int32_t code, int32_t value) = 0;              // 112
  virtual bool sendAutomationBool(int32_t code, bool value) = 0;                // 113
  virtual bool sendAutomation(int32_t code, float value) = 0;                   // 114
  virtual float getHostAutomationFloat_0_1_Now(int32_t index) = 0;              // 115
  virtual float getHostAutomationFloat_Now(int32_t index) = 0;                  // 116
  virtual bool setHostAutomationFloat_0_1_Now(int32_t index, float value) = 0;  // 117
  virtual bool setHostAutomationFloat_Now(int32_t index, float value) = 0;      // 118
  virtual bool endAutomationGesture() = 0;                                      // 119
  virtual bool finishAutomationGesture() = 0;                                   // 120
  virtual bool setPreset(const void* chunk, int32_t size, bool fromBank) = 0;   // 121
  virtual bool getPreset(std::vector<uint8_t>& chunk) = 0;                      // 122
  virtual bool setBankData(const void* data, int32_t size) = 0;                 // 123
  virtual bool getBankData(std::vector<uint8_t>& data) = 0;                     // 124
  virtual int64_t startPresetTimer() = 0;                                       // 125
  virtual bool testPresetTimerTooClose(int32_t ms) = 0;                         // 126
  virtual int32_t getCurrentBankProgramCount() = 0;                             // 127
  virtual std::string getProgramName(int32_t program) = 0;                      // 128
  virtual int32_t getCurrentProgram() = 0;                                      // 129
  virtual bool receiveMidi(int32_t status, int32_t data1, int32_t data2) = 0;   // 130
  virtual void OnStartStream() = 0;                                             // 131
  virtual void OnStopStream() = 0;                                              // 132
  virtual void showCPULoad(float percent) = 0;                                  // 133
  virtual bool is64BitDSP() = 0;                                                // 134
  virtual II_miscCoreAccess* findModule(const char* typeName) = 0;              // 135
  virtual int32_t findCoreIndex(const char* typeName) = 0;                      // 136
  virtual int32_t reservedSlot137() = 0;                                        // 137
  virtual int32_t reservedSlot138() = 0;                                        // 138
  virtual qelPresetManager* getPresetManager() = 0;                             // 139
  virtual void requestBlockFade(bool fadeIn) = 0;                               // 140
  virtual void deleteModuleFromStock(const char* typeName) = 0;                 // 141
  // What the last setPreset passed over of its chunk; empty when the chain that opened is
  // the whole chunk.
  virtual qelPresetPassedOver lastPresetLoad() = 0;                             // 142
  // True once after the engine moved the input or output level by itself (the normalise
  // keys' levelling, on the audio thread); the chain header polls it on its meter timer
  // and shows the levels again.
  virtual bool takeLevelsChanged() = 0;                                         // 143
  // The start's restore of the last chain: setPreset of a chunk not from a bank, whose
  // caller names what loading passed over (lastPresetLoad) in a box of its own, so that
  // loading's own boxes on the chunk are left out; every other box (a module's, a
  // plug-in's) is shown as always.
  virtual bool restoreLastChain(const void* chunk, int32_t size) = 0;           // 144
  // What getPreset captures, before it is enciphered (qelChainCapture::seal, which any
  // thread may run): the engine lock is held no longer than copying the records takes,
  // and the enciphering can leave the thread that captures. An engine that cannot hand
  // its records out gives its enciphered chunk instead.
  virtual bool capturePreset(qelChainCapture& capture) {
    std::vector<uint8_t> chunk;
    if (!getPreset(chunk)) return false;
    capture.takeSealed(std::move(chunk));
    return true;
  }

 protected:
  // The owner deletes an engine through the engine class, whose destructor is virtual.
  ~II_miscNativeAccess() = default;
};
