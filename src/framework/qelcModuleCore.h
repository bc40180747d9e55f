#pragma once

// Base class of every chain module, instantiated for <float, 0> and <double, 1>.
// It carries the module's life cycle in the chain (prepare, start ramps), its typed
// parameter access, its preset record and its panel link; a module class adds its
// parameter block (reached through stateBlock()) and its processing.

#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscEngineServices.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelcHalfRateState.h"
#include "framework/qelcHalfbandFilter.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class II_miscModulePanel;
class wxWindow;

// A guard word a module may point a guard pointer at; the core tests it at fixed points.
inline constexpr uint32_t QEL_GUARD_BYTES = 0xccfdfefau;

// The parameter code of a module's enable switch, answered by the core itself.
inline constexpr int32_t QEL_CODE_MODULE_ENABLE = 114;

// Chain roles (getChainRole).
inline constexpr int32_t QEL_CHAIN_ROLE_ORDINARY = 0;
inline constexpr int32_t QEL_CHAIN_ROLE_BRANCH_A = 1;
inline constexpr int32_t QEL_CHAIN_ROLE_BRANCH_B = 2;
inline constexpr int32_t QEL_CHAIN_ROLE_MERGE = 3;

// History of one eighth-order IIR rate-conversion stage, per channel and tap.
struct qelResampleFilterState {
  double x[2][9];
  double y[2][9];
};

template <typename T, int P>
class qelcModuleCore : public II_miscCoreAccess {
 public:
  using sample_type = T;
  // A block as modules process it: element 0 channel 0, element 1 channel 1.
  using Block = qelAlignedBuffer<T>*;

  explicit qelcModuleCore(II_miscEngineServices& engine);
  ~qelcModuleCore() override;
  qelcModuleCore(const qelcModuleCore&) = delete;
  qelcModuleCore& operator=(const qelcModuleCore&) = delete;

  // II_miscCoreAccess
  int32_t getChainRole() override;
  bool isActive() override;
  void setEnabled(bool enabled) override;
  int32_t setText(int32_t code, const std::string& text) override;
  int32_t setBool(int32_t code, bool value) override;
  int32_t setInt(int32_t code, int32_t value) override;
  int32_t setFloat(int32_t code, float value) override;
  int32_t getSamples(int32_t code, float* dst, int32_t count) override;
  int32_t getText(int32_t code, std::string* out) override;
  int32_t getBool(int32_t code, bool* out) override;
  int32_t getInt(int32_t code, int32_t* out) override;
  int32_t getFloat(int32_t code, float* out) override;
  int32_t getPresetSize(int32_t version) override;
  std::vector<uint8_t> getPreset(int32_t version) override;
  int32_t resetPreset() override;
  int32_t setPreset(const uint8_t* data, int32_t size, int32_t version) override;
  void prepare() override;
  void unprepare() override;
  bool isPrepared() override;
  void detachGUI() override;
  int32_t getChannels() override;
  void setChannels(int32_t channels) override;
  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void setupTonestackTweak(II_miscTonestackEditor* editor, int32_t index) override;
  void setupTubeTweak(II_miscTubeEditor* editor, int32_t index) override;
  void setupFilterTweak(II_miscFilterEditor* editor, int32_t filterIndex) override;
  float getSampleRate() override;
  void beginSkipProcessing() override;
  void endSkipProcessing() override;
  void lockEngine() override;
  void unlockEngine() override;
  void processFloat(float** channels, int32_t frames, int32_t channelCount) override;
  void processDouble(double** channels, int32_t frames, int32_t channelCount) override;
  std::unique_ptr<II_miscCoreAccess> createMeasurementCopy() override;
  std::string getDefaultCabinet() override;
  bool canLoadCabinet() override;
  void loadDefaultCabinet(const std::string& impulse) override;
  void refreshGUI() override;
  void setDebugFlag(bool on) override { m_bDebug = on; }
  bool getDebugFlag() override { return m_bDebug; }
  void setTweakAdjust(float value) override { m_fTweakAdjust = value; }
  float getTweakAdjust() override { return m_fTweakAdjust; }

  // The 100 ms start ramps; the chain walk calls it with input = true before and
  // with input = false after process. Audio thread, under the engine lock.
  virtual void applyStartRamps(Block block, int32_t frames, int32_t channels, bool input);

  // The module's own hooks.
  virtual void resetChannels();
  virtual void OnPrepare();
  virtual void OnUnprepare();
  // Around OnPrepare, under the engine lock: what a module does to its record before and
  // after its prepare step (the model frame holds its view of the record).
  virtual void enterPrepare() {}
  virtual void leavePrepare() {}
  // Just before the engine gathers the chain's records under its lock, without it, on the
  // thread that changes the chain: a module whose record takes slow work (a plug-in's own
  // state, asked for and compressed) does that work here, and its next record takes the
  // result, so the audio thread never waits on it.
  virtual void stageCapture() {}
  // A new panel for this module; by default the installed panel factory's panel
  // for the module's type name.
  virtual II_miscModulePanel* OnCreateGUI(wxWindow* parent, int32_t x, int32_t y);
  // Processes one block in place; channels is 1 or 2.
  virtual void process(Block block, int32_t frames, int32_t channels);
  // Joins branch A and branch B into the main bus (chain role 3 only).
  virtual void mergeChains(Block branchA, Block branchB, Block main, int32_t frames, int32_t channels);
  virtual void OnMidiMessage(int32_t status, int32_t data1, int32_t data2);
  // Copies at most getChunkSize() bytes of block into the parameter block and
  // applies it; a null block asks for the defaults.
  virtual int32_t OnSetPreset(const uint8_t* block, int32_t size) = 0;
  // False: a record shorter than the current one is refused after the defaults.
  virtual bool acceptsOlderPresets();
  // Size in bytes of the module's parameter block.
  virtual int32_t getChunkSize() = 0;
  virtual bool isChunkSizeAccepted(int32_t n);
  // A copy of the parameter block (getChunkSize() bytes).
  virtual std::vector<uint8_t> OnGetPreset();
  virtual int32_t OnSetText(int32_t code, const std::string& text);
  // Sets one parameter from the argument that fits its kind.
  virtual int32_t OnSetValue(int32_t code, float f, int32_t i, bool b);
  virtual int32_t OnGetSamples(int32_t code, float* dst, int32_t count);
  virtual int32_t OnGetText(int32_t code, std::string* out);
  // Writes one parameter or reading to the pointer that fits its kind.
  virtual int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b);
  virtual int32_t getDefaultChannels();

  // The module's panel, created on first use (GUI thread; built outside the engine lock).
  II_miscModulePanel* getGUI(wxWindow* parent);
  // Destroys the panel before the module leaves the chain.
  void destroyGUI();
  // The panel while one exists, else null.
  II_miscModulePanel* getPanel() const { return m_pPanel.load(); }
  // Modules that measure (the tuners) do so only while someone reads them: while their
  // panel exists or while this switch is on. Tests and a host without panels set it;
  // it is not stored with the module.
  void setAnalysisActive(bool on) { m_bAnalysisActive = on; }
  bool isAnalysisActive() const { return m_bAnalysisActive.load(); }
  // True while a panel exists or the analysis switch is on.
  bool isMeasuring() const { return m_pPanel.load() != nullptr || m_bAnalysisActive.load(); }
  // Reports corrupt guard words (log and one message box); true when all passed.
  bool checkGuardBytes(const char* when);
  II_miscEngineServices& getEngine() const { return *m_pEngine; }

  // Halves one channel's block in place through the down-sampler (m_halfband[0]),
  // carrying an odd sample into the next block; returns the reduced count written to
  // the start of buffer. Audio thread.
  int32_t downsampleChannel(T* buffer, int32_t frames, int32_t channel);
  // Expands count reduced samples at the start of buffer back to frames samples in
  // place through the up-sampler (m_halfband[1]). Audio thread.
  void upsampleChannel(T* buffer, int32_t frames, int32_t count, int32_t channel);

 protected:
  // The module's parameter block as it is stored in presets; null when the module
  // keeps none (then OnGetPreset gives zeros).
  virtual void* stateBlock();
  // Copies min(size, getChunkSize()) bytes into stateBlock(); returns the count.
  int32_t copyIntoStateBlock(const uint8_t* block, int32_t size);

  uint32_t* pCheckGuardBytes00 = nullptr;  // guard pointers: null always passes
  uint32_t* pCheckGuardBytes01 = nullptr;
  uint32_t* pCheckGuardBytes02 = nullptr;
  uint32_t* pCheckGuardBytes03 = nullptr;
  T m_resampleLast[2] = {};                            // last sample per channel of own rate conversion
  qelResampleFilterState m_resampleFilters[2][2] = {};  // [up, down][stage]
  std::atomic<bool> m_bPrepared{false};                // prepared for the current sample rate
  std::atomic<II_miscModulePanel*> m_pPanel{nullptr};  // not owned; read by refreshGUI from any thread
  bool m_bInputRampArmed = true;                       // the input start ramp still runs
  bool m_bOutputRampArmed = true;                      // the output start ramp still runs
  T m_inputRampGain = 0;
  T m_outputRampGain = 0;
  qelcHalfbandFilter<T, P> m_halfband[2];              // [down, up] for modules that run parts at half rate
  qelcHalfRateState<T, P> m_halfRate;                  // carries of the half-rate path; reset by prepare
  qelAlignedBuffer<T> m_processBlock[2];               // work block of the offline calls
  II_miscEngineServices* m_pEngine;                    // owning engine, never null
  std::atomic<bool> m_bEnabled{true};                  // the user's enable switch
  std::atomic<int32_t> m_iChannels{2};                 // 1 or 2; set by resetChannels after construction
  std::atomic<bool> m_bDebug{false};                   // the panel's debug toggle
  std::atomic<float> m_fTweakAdjust{1.0f};             // the panel's debug knob
  std::atomic<bool> m_bAnalysisActive{false};          // measure without a panel (setAnalysisActive)

 public:
  // The longest block an offline call hands to the module's processing.
  static constexpr int32_t kOfflineSlice = 1024;

 private:
  template <typename U>
  void processOffline(U** channels, int32_t frames, int32_t channelCount);
  // OnGetValue with a scratch slot for every null output, so no override meets a null pointer.
  int32_t getValueInto(int32_t code, float* f, int32_t* i, bool* b);
};

extern template class qelcModuleCore<float, 0>;
extern template class qelcModuleCore<double, 1>;
