/*
 * Gives the module core's tests an observable module and the panels it can open. The module scales
 * audio by its gain and notes calls, sizes and the engine's lock and mute counters as its hooks
 * run. While a qelTestPanelFactory exists, panels come from it, and they stay readable after they
 * are destroyed because the factory owns them. Tests run an operation on the module and then read
 * these public records.
 */
#pragma once

// A recording engine, panel and panel factory, and a small gain module, for the
// module core's tests.

#include "framework/II_miscEngineServices.h"
#include "framework/II_miscModulePanel.h"
#include "framework/II_miscPanelFactory.h"
#include "framework/qelLog.h"
#include "framework/qelcModuleCore.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cstring>
#include <memory>
#include <string>
#include <mutex>
#include <utility>
#include <vector>

// The two precisions the module core's typed tests run in.
template <typename T, int P>
struct qelModuleTestPrecision {
  using type = T;
  static constexpr int precision = P;
};
using qelModuleTestPrecisions = ::testing::Types<qelModuleTestPrecision<float, 0>, qelModuleTestPrecision<double, 1>>;

// Rows of that level whose message holds the text (which a row holds escaped).
inline int qelCountLogRows(const qelTestLogRecorder& log, uint32_t level, const std::string& text) {
  const std::string escaped = qelHtmlEscape(text);
  int n = 0;
  for (const qelTestLogRecorder::Row& row : log.rows()) {
    // The level must be equal but the text may be any part of the message, so a prefix such as
    // "Benchmark could not create module " counts whatever name follows it.
    n += (row.level == level && qelTestLogRecorder::messageOf(row.html).find(escaped) != std::string::npos) ? 1 : 0;
  }
  return n;
}

class qelTestPanel : public II_miscModulePanel {
 public:
  explicit qelTestPanel(II_miscCoreAccess& module) : m_module(module) {}
  void reflectPresetOnGUI(bool now) override { reflectCalls.push_back(now); }
  void OnModuleEnableChanged() override {}
  // Like a real panel window: its destruction detaches it from the module (the
  // factory keeps the object, so the test can still look at it).
  void destroyPanel() override {
    // The counter belongs to the factory, and createPanel must set the pointer first: it is not
    // checked for null here.
    ++*destroyed;
    m_module.detachGUI();
  }
  bool writeDocumentation(int32_t category) override {
    documented.push_back(category);
    return false;
  }

  std::vector<bool> reflectCalls;
  std::vector<int32_t> documented;  // the registry categories asked for
  int* destroyed = nullptr;

 private:
  // Used in destroyPanel alone, so a panel may outlast its module as long as destroyPanel is not
  // called after that.
  II_miscCoreAccess& m_module;
};

// Installs itself for its lifetime and puts the factory before it back at the end. Nested
// factories must therefore end in the reverse order of their creation, as scoped locals do.
class qelTestPanelFactory : public II_miscPanelFactory {
 public:
  qelTestPanelFactory() { m_previous = qelInstallPanelFactory(this); }
  ~qelTestPanelFactory() override { qelInstallPanelFactory(m_previous); }
  II_miscModulePanel* createPanel(const char* typeName, wxWindow*, II_miscCoreAccess& module, II_miscEngineServices&,
                                  int32_t x, int32_t y) override {
    typeNames.emplace_back(typeName);
    positions.emplace_back(x, y);
    panels.push_back(std::make_unique<qelTestPanel>(module));
    panels.back()->destroyed = &destroyedCount;
    // The caller borrows the panel. Declare the factory before the modules that use it, so that it
    // is destroyed after them.
    return panels.back().get();
  }

  std::vector<std::string> typeNames;
  std::vector<std::pair<int32_t, int32_t>> positions;
  std::vector<std::unique_ptr<qelTestPanel>> panels;
  int destroyedCount = 0;

 private:
  II_miscPanelFactory* m_previous = nullptr;
};

// The gain module's own codes (it gives them meanings of its own).
inline constexpr int32_t kTestGainCode = 10;
inline constexpr int32_t kTestStepsCode = 11;
inline constexpr int32_t kTestBrightCode = 12;

// The gain module's parameter block.
struct qelTestGainParams {
  float gain;     // kTestGainCode
  int32_t steps;  // kTestStepsCode
  int32_t bright; // kTestBrightCode, switch word
};
// Three fields of four bytes without padding. The block is copied as raw bytes and its size is
// reported as the chunk size, so a new field changes both.
static_assert(sizeof(qelTestGainParams) == 12);

inline constexpr qelTestGainParams kTestGainDefaults = {1.0f, 3, 0};

// Smallest useful module: three parameters, one per kind of value. The using lines make members of
// the base public, so that tests can look at its ramps, block and guard bytes.
template <typename T, int P>
class qelTestGainModule : public qelcModuleCore<T, P> {
  using Base = qelcModuleCore<T, P>;

 public:
  // The cast is unchecked, so the engine passed in must be a qelTestEngine. It must also outlive
  // the module, which keeps a reference to it.
  explicit qelTestGainModule(II_miscEngineServices& engine) : Base(engine), m_engine(static_cast<qelTestEngine&>(engine)) {}

  using Base::m_bInputRampArmed;
  using Base::m_halfband;
  using Base::m_bOutputRampArmed;
  using Base::m_inputRampGain;
  using Base::m_outputRampGain;
  using Base::m_processBlock;
  using Base::pCheckGuardBytes00;
  using Base::pCheckGuardBytes02;
  using Base::pCheckGuardBytes03;

  static constexpr int32_t kSetPresetResult = 3;

  const char* getTypeName() override { return "test_gain"; }
  int32_t getCategory() override { return 1; }
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof params); }
  int32_t getDefaultChannels() override { return defaultChannels; }

  int32_t OnSetPreset(const uint8_t* block, int32_t size) override {
    ++setPresetCalls;
    // Defaults go in first, so a field the copy does not reach keeps 1.0, 3 or 0 and not a value
    // from the previous preset.
    params = kTestGainDefaults;
    this->copyIntoStateBlock(block, size);
    return kSetPresetResult;
  }
  // Each code reads one of the three values and ignores the others. An unknown code returns 0 and
  // changes no parameter, but the call is still counted.
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override {
    ++setValueCalls;
    hookLockDepth = m_engine.lockDepth;
    switch (code) {
      case kTestGainCode: params.gain = f; return 1;
      case kTestStepsCode: params.steps = i; return 1;
      case kTestBrightCode: params.bright = b ? 2006 : 0; return 1;
      default: return 0;
    }
  }
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override {
    hookLockDepth = m_engine.lockDepth;
    switch (code) {
      case kTestGainCode: *f = params.gain; return 1;
      case kTestStepsCode: *i = params.steps; return 1;
      // Only the word 2006 reads as true; any other value, not just 0, reads as false.
      case kTestBrightCode: *b = params.bright == 2006; return 1;
      default: return 0;
    }
  }
  void OnPrepare() override {
    ++prepareCalls;
    hookLockDepth = m_engine.lockDepth;
    hookSkipCount = m_engine.skipCount;
  }
  void OnUnprepare() override {
    ++unprepareCalls;
    hookLockDepth = m_engine.lockDepth;
    hookSkipCount = m_engine.skipCount;
  }
  void process(typename Base::Block block, int32_t frames, int32_t channels) override {
    processed.emplace_back(frames, channels);
    // Works in place, so the input samples are overwritten by the result.
    for (int32_t c = 0; c < channels; ++c)
      for (int32_t i = 0; i < frames; ++i) block[c].pData[i] *= static_cast<T>(params.gain);
  }

  qelTestGainParams params = kTestGainDefaults;
  int32_t defaultChannels = 2;
  int setPresetCalls = 0;
  int setValueCalls = 0;
  int prepareCalls = 0;
  int unprepareCalls = 0;
  // -1 means that no hook has run yet, which a depth of 0 could not show.
  int hookLockDepth = -1;   // engine lock depth seen by the last hook
  int hookSkipCount = -1;   // mute counter seen by the last prepare hook
  std::vector<std::pair<int32_t, int32_t>> processed;

 protected:
  // Gives the base direct access to params; getChunkSize must stay the size of this same block.
  void* stateBlock() override { return &params; }

 private:
  qelTestEngine& m_engine;
};
