/*
 * Stands in for the engine behind II_miscNativeAccess without doing any engine work: a call enters
 * through the interface, its name goes through record() into the public calls list, and a
 * value-initialised result goes back. The overrides share no state but that list, so a setter has
 * no effect on what the matching getter returns. Arguments are dropped, which leaves a test the
 * names, their order and their number to check. No set-up call is needed before use.
 */
#pragma once

// An engine that records the name of every operation called on it and answers
// with zero values. Tests derive from it to give the answers they need.

#include "engine/II_miscNativeAccess.h"

#include <string>
#include <vector>

// A derived class that overrides a method replaces the recording along with the answer. To keep
// the name in calls, its override has to call record() itself or go through the version here. The
// override keyword on each method makes the compiler reject an entry whose signature no longer
// matches the interface.
class qelRecordingEngine : public II_miscNativeAccess {
 public:
  // Virtual, so deleting a derived test engine through a pointer to this class also runs the
  // derived destructor.
  virtual ~qelRecordingEngine() = default;
  // In call order, with duplicates kept: two calls of setBool leave two entries. Nothing here
  // empties the list, so a test that checks a later step by itself clears it first. There is no
  // locking around it either; calls from several threads at once need their own.
  std::vector<std::string> calls;
  // The text is copied into a new string, so the pointer need not outlive the call, but it must
  // not be null. The names are plain literals, not derived from the method, so renaming a method
  // means changing its literal too.
  void record(const char* name) { calls.emplace_back(name); }
  // A linear search for the exact, case-sensitive name. It tells only that the name occurs
  // somewhere; for how often or in what order, look at calls directly. With {"setBank",
  // "loadProgram"} recorded, called("loadProgram") is true and called("load") is false.
  bool called(const std::string& name) const {
    for (const auto& c : calls)
      if (c == name) return true;
    // Also the result for an empty list, before anything has been recorded.
    return false;
  }

  // Recorded only when a caller invokes it; constructing the object leaves calls empty.
  void postCtor(int32_t , int32_t ) override { record("postCtor"); }
  qelGuiSize getGUISize() override { record("getGUISize"); return {}; }
  // For a pointer result the empty braces mean null, here and in the other pointer getters, so
  // code under test that dereferences one needs a derived engine that supplies a real object.
  qelGenericGUI* getGUIWindow() override { record("getGUIWindow"); return {}; }
  void detachGUI() override { record("detachGUI"); }
  // The setters that return bool answer false, which a caller may take as a refusal. A test of the
  // path after a successful set has to override them to return true.
  bool setBool(int32_t , bool ) override { record("setBool"); return {}; }
  bool setInt(int32_t , int32_t ) override { record("setInt"); return {}; }
  bool setFloat(int32_t , float ) override { record("setFloat"); return {}; }
  // The pointer is not written through, here or in getInt and getFloat: the caller's variable
  // keeps its earlier value, and false is the only answer. A null pointer does no harm for the
  // same reason.
  bool getBool(int32_t , bool* ) override { record("getBool"); return {}; }
  bool getInt(int32_t , int32_t* ) override { record("getInt"); return {}; }
  bool getFloat(int32_t , float* ) override { record("getFloat"); return {}; }
  chainHeaderPanel* getChainHeaderPanel() override { record("getChainHeaderPanel"); return {}; }
  bool resetPreset() override { record("resetPreset"); return {}; }
  void showProgram(int32_t , int32_t ) override { record("showProgram"); }
  int32_t reservedSlot13() override { record("reservedSlot13"); return {}; }
  bool isFaceTweakAllowed() override { record("isFaceTweakAllowed"); return {}; }
  int32_t openModuleTweak(II_miscCoreAccess* ) override { record("openModuleTweak"); return {}; }
  qelControlCallback* getControlCallback() override { record("getControlCallback"); return {}; }
  int32_t reservedSlot17() override { record("reservedSlot17"); return {}; }
  // Zero is also a valid first index, so this does not read as "not found" to a caller that tests
  // for a negative number.
  int32_t getModuleIndex(II_miscCoreAccess* ) override { record("getModuleIndex"); return {}; }
  bool moveModule(int32_t , int32_t ) override { record("moveModule"); return {}; }
  // No chain is kept: after insertModuleLast(3) the list holds one more name, but getModuleCount()
  // still answers 0.
  void insertModuleLast(int32_t ) override { record("insertModuleLast"); }
  void deleteModule(II_miscCoreAccess* ) override { record("deleteModule"); }
  void replaceModule(II_miscCoreAccess* , int32_t ) override { record("replaceModule"); }
  void insertModuleAfter(II_miscCoreAccess* , int32_t ) override { record("insertModuleAfter"); }
  void insertModuleBefore(II_miscCoreAccess* , int32_t ) override { record("insertModuleBefore"); }
  int32_t getModuleCount() override { record("getModuleCount"); return {}; }
  bool prepareProcessing() override { record("prepareProcessing"); return {}; }
  bool unprepareProcessing() override { record("unprepareProcessing"); return {}; }
  void setOutputLimiter(bool ) override { record("setOutputLimiter"); }
  void setPanelSwitch(bool ) override { record("setPanelSwitch"); }
  // Still false after setPanelSwitch(true), since the setter stores nothing.
  bool getPanelSwitch() override { record("getPanelSwitch"); return {}; }
  void benchmarkModules() override { record("benchmarkModules"); }
  std::string getCreditsLibraries() override { record("getCreditsLibraries"); return {}; }
  std::string getCreditsThanks() override { record("getCreditsThanks"); return {}; }
  void doSkipProcessing(bool , bool ) override { record("doSkipProcessing"); }
  void dontSkipProcessing() override { record("dontSkipProcessing"); }
  // A null pointer, not an empty list, and getModuleCategories answers the same way. Code that
  // loops over the result needs an override returning the address of a real vector.
  std::vector<MODULE_CORE_INFO>* getModuleCoreList() override { record("getModuleCoreList"); return {}; }
  std::vector<qelModuleCategory>* getModuleCategories() override { record("getModuleCategories"); return {}; }
  int32_t getModuleChainRole(int32_t ) override { record("getModuleChainRole"); return {}; }
  int32_t getModuleCoreCategory(const std::string& ) override { record("getModuleCoreCategory"); return {}; }
  // Null as well: a lock guard built on *getLock() needs a derived engine that owns a mutex and
  // returns its address.
  std::recursive_mutex* getLock() override { record("getLock"); return {}; }
  void setMidiMapping(int32_t , int32_t , int32_t , int32_t ) override { record("setMidiMapping"); }
  int32_t openMidiMap(wxWindow* , int32_t , int32_t ) override { record("openMidiMap"); return {}; }
  bool isTitleHidden() override { record("isTitleHidden"); return {}; }
  std::string getTitle() override { record("getTitle"); return {}; }
  // The level getters answer 0.0f, which on a decibel scale is the reference level and not
  // silence.
  float getDacLevelDb() override { record("getDacLevelDb"); return {}; }
  float getInputLevelDb() override { record("getInputLevelDb"); return {}; }
  float getOutputLevelDb() override { record("getOutputLevelDb"); return {}; }
  float getLimitLamp() override { record("getLimitLamp"); return {}; }
  int32_t reservedSlot49() override { record("reservedSlot49"); return {}; }
  bool reservedSlot50() override { record("reservedSlot50"); return {}; }
  int32_t reservedSlot51() override { record("reservedSlot51"); return {}; }
  bool supportsBanks() override { record("supportsBanks"); return {}; }
  std::string getUserGuideName() override { record("getUserGuideName"); return {}; }
  int32_t OnOpenAbout(wxWindow* ) override { record("OnOpenAbout"); return {}; }
  int32_t readGUIOptions() override { record("readGUIOptions"); return {}; }
  bool setBank(int32_t ) override { record("setBank"); return {}; }
  bool loadProgram(int32_t ) override { record("loadProgram"); return {}; }
  int32_t savePresetToBank(const std::string& , int32_t , const std::string& , int32_t ) override { record("savePresetToBank"); return {}; }
  bool resetProgram(bool ) override { record("resetProgram"); return {}; }
  int32_t getCurrentBank() override { record("getCurrentBank"); return {}; }
  int32_t getCurrentProgramId() override { record("getCurrentProgramId"); return {}; }
  bool exportBank() override { record("exportBank"); return {}; }
  bool importBank() override { record("importBank"); return {}; }
  bool exportProgram(const std::string& ) override { record("exportProgram"); return {}; }
  int32_t importProgram(const std::string& ) override { record("importProgram"); return {}; }
  void deleteBank(const std::string& ) override { record("deleteBank"); }
  int32_t newBank() override { record("newBank"); return {}; }
  std::string getProgramFileTag() override { record("getProgramFileTag"); return {}; }
  void resetInputPeak() override { record("resetInputPeak"); }
  void setNormalizeInput(bool ) override { record("setNormalizeInput"); }
  void resetOutputPeak() override { record("resetOutputPeak"); }
  void setNormalizeOutput(bool ) override { record("setNormalizeOutput"); }
  bool isOutputLimiterOn() override { record("isOutputLimiterOn"); return {}; }
  // The buffer is left as the caller passed it, without even a terminating zero, so it must be
  // initialised before it is read as text.
  void getPathText(char* , int32_t ) override { record("getPathText"); }
  std::string getPath() override { record("getPath"); return {}; }
  void setPathText(const char* ) override { record("setPathText"); }
  void setPath(const std::string& ) override { record("setPath"); }
  // Returns null, whichever flag is passed. The option methods below ignore their file pointer, so
  // passing that null on to them is harmless here.
  qelTextFile* openOptionsFile(bool ) override { record("openOptionsFile"); return {}; }
  void closeOptionsFile(qelTextFile* ) override { record("closeOptionsFile"); }
  void writeOptionBool(const std::string& , bool ) override { record("writeOptionBool"); }
  void putOptionBool(qelTextFile* , const std::string& , bool ) override { record("putOptionBool"); }
  // The bool argument is not handed back: readOptionBool("x", true) answers false. The other
  // option getters likewise return false, an empty string or 0, whatever their last argument.
  bool readOptionBool(const std::string& , bool ) override { record("readOptionBool"); return {}; }
  bool getOptionBool(qelTextFile* , const std::string& , bool ) override { record("getOptionBool"); return {}; }
  bool putOptionString(qelTextFile* , const std::string& , const std::string& ) override { record("putOptionString"); return {}; }
  void putOptionInt(qelTextFile* , const std::string& , int32_t ) override { record("putOptionInt"); }
  std::string getOptionString(qelTextFile* , const std::string& , const std::string& ) override { record("getOptionString"); return {}; }
  int32_t getOptionInt(qelTextFile* , const std::string& , int32_t ) override { record("getOptionInt"); return {}; }
  qelGenericGUI* createGUI(wxWindow* ) override { record("createGUI"); return {}; }
  II_miscModulePanel* getModuleGUI(int32_t , wxWindow* ) override { record("getModuleGUI"); return {}; }
  int32_t getModuleHeight() override { record("getModuleHeight"); return {}; }
  int32_t reservedSlot91() override { record("reservedSlot91"); return {}; }
  bool hasModuleChain() override { record("hasModuleChain"); return {}; }
  qelParamMap* getMidiMap() override { record("getMidiMap"); return {}; }
  // The map and the iterator are not looked at, so a null map or an end iterator is acceptable in
  // these calls.
  std::string getMidiMapParameterName(qelParamMap* , qelParamMap::iterator ) override { record("getMidiMapParameterName"); return {}; }
  float reservedSlot95(int32_t ) override { record("reservedSlot95"); return {}; }
  // Answers false and leaves both integers behind the pointers unchanged.
  bool getMidiMapEvent(qelParamMap* , qelParamMap::iterator , int32_t* , int32_t* ) override { record("getMidiMapEvent"); return {}; }
  std::string getMidiMapModuleName(qelParamMap* , qelParamMap::iterator ) override { record("getMidiMapModuleName"); return {}; }
  int32_t getMidiMapModuleIndex(qelParamMap* , qelParamMap::iterator ) override { record("getMidiMapModuleIndex"); return {}; }
  // Neither processing call touches the samples: the buffers keep what they held before, so output
  // is not silence unless the caller cleared it.
  void processInterleaved(float* , int32_t , int32_t ) override { record("processInterleaved"); }
  void processReplacing(float** , float** , int32_t ) override { record("processReplacing"); }
  int32_t reservedSlot101() override { record("reservedSlot101"); return {}; }
  // A null C string, unlike the std::string getters, which give an empty one. Building a
  // std::string from null is undefined, so a caller that does so needs an override; getProductName
  // is the same.
  const char* getVendorString() override { record("getVendorString"); return {}; }
  const char* getProductName() override { record("getProductName"); return {}; }
  int32_t getAutomatableCount() override { record("getAutomatableCount"); return {}; }
  // A rate of 0.0f: code that divides by it gets an infinity or NaN, so tests of timing or filters
  // override both rate getters.
  float getExternalSampleRate() override { record("getExternalSampleRate"); return {}; }
  float getInternalSampleRate() override { record("getInternalSampleRate"); return {}; }
  void setExternalSampleRate(float ) override { record("setExternalSampleRate"); }
  void setChannels(int32_t ) override { record("setChannels"); }
  int32_t reservedSlot109() override { record("reservedSlot109"); return {}; }
  int32_t reservedSlot110() override { record("reservedSlot110"); return {}; }
  qelStockParameter* getAutomatableParameter(int32_t ) override { record("getAutomatableParameter"); return {}; }
  bool sendAutomationInt(int32_t , int32_t ) override { record("sendAutomationInt"); return {}; }
  bool sendAutomationBool(int32_t , bool ) override { record("sendAutomationBool"); return {}; }
  bool sendAutomation(int32_t , float ) override { record("sendAutomation"); return {}; }
  float getHostAutomationFloat_0_1_Now(int32_t ) override { record("getHostAutomationFloat_0_1_Now"); return {}; }
  float getHostAutomationFloat_Now(int32_t ) override { record("getHostAutomationFloat_Now"); return {}; }
  bool setHostAutomationFloat_0_1_Now(int32_t , float ) override { record("setHostAutomationFloat_0_1_Now"); return {}; }
  bool setHostAutomationFloat_Now(int32_t , float ) override { record("setHostAutomationFloat_Now"); return {}; }
  bool endAutomationGesture() override { record("endAutomationGesture"); return {}; }
  bool finishAutomationGesture() override { record("finishAutomationGesture"); return {}; }
  bool setPreset(const void* , int32_t , bool ) override { record("setPreset"); return {}; }
  // The vector is neither filled nor cleared, and bytes already in it stay there beside the false
  // answer.
  bool getPreset(std::vector<uint8_t>& ) override { record("getPreset"); return {}; }
  bool setBankData(const void* , int32_t ) override { record("setBankData"); return {}; }
  bool getBankData(std::vector<uint8_t>& ) override { record("getBankData"); return {}; }
  // No clock is started; the result is 0, and testPresetTimerTooClose answers false however soon
  // it follows.
  int64_t startPresetTimer() override { record("startPresetTimer"); return {}; }
  bool testPresetTimerTooClose(int32_t ) override { record("testPresetTimerTooClose"); return {}; }
  int32_t getCurrentBankProgramCount() override { record("getCurrentBankProgramCount"); return {}; }
  std::string getProgramName(int32_t ) override { record("getProgramName"); return {}; }
  int32_t getCurrentProgram() override { record("getCurrentProgram"); return {}; }
  bool receiveMidi(int32_t , int32_t , int32_t ) override { record("receiveMidi"); return {}; }
  void OnStartStream() override { record("OnStartStream"); }
  void OnStopStream() override { record("OnStopStream"); }
  void showCPULoad(float ) override { record("showCPULoad"); }
  bool is64BitDSP() override { record("is64BitDSP"); return {}; }
  II_miscCoreAccess* findModule(const char* ) override { record("findModule"); return {}; }
  // Answers 0, not a negative number, so a caller testing index >= 0 takes any name as found,
  // while findModule gives null for the same name.
  int32_t findCoreIndex(const char* ) override { record("findCoreIndex"); return {}; }
  int32_t reservedSlot137() override { record("reservedSlot137"); return {}; }
  int32_t reservedSlot138() override { record("reservedSlot138"); return {}; }
  qelPresetManager* getPresetManager() override { record("getPresetManager"); return {}; }
  void requestBlockFade(bool ) override { record("requestBlockFade"); }
  void deleteModuleFromStock(const char* ) override { record("deleteModuleFromStock"); }
  qelPresetPassedOver lastPresetLoad() override { record("lastPresetLoad"); return {}; }
  // The one override that leaves no entry: called("takeLevelsChanged") stays false however often
  // it is polled, and calls does not grow from it. A test that counts these polls must record them
  // in its own override.
  bool takeLevelsChanged() override { return {}; }
  bool restoreLastChain(const void* , int32_t ) override { record("restoreLastChain"); return {}; }
};
