#pragma once

// Test modules, a fake host, a recording GUI notifier and an engine that shows its
// members, for the engine's tests. No display is needed.

#include "engine/KeloNative_jyx.h"
#include "engine/qelParamCodes.h"
#include "engine/qelHostCallback.h"
#include "framework/II_miscModulePanel.h"
#include "framework/II_miscTweakPages.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelModuleRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What happened to test modules, in order: "prepare:<name>", "unprepare:<name>",
// "delete:<name>", "midi:<name>:<status>".
inline std::vector<std::string>& qelTestEvents() {
  static std::vector<std::string> events;
  return events;
}

// The test module's own int code, one the stock table leaves free.
inline constexpr int32_t kTestSteps = 7;

struct qelTestModuleState {
  float mix;        // qelParamCode::kMix
  int32_t invert;   // qelParamCode::kFeature1
  int32_t steps;    // kTestSteps
};

// An ordinary module that answers the mix, a switch (feature 1) and its own int code, the steps.
template <typename T, int P>
class qelTestModule : public qelcModuleCore<T, P> {
 public:
  explicit qelTestModule(II_miscEngineServices& engine) : qelcModuleCore<T, P>(engine) {}
  ~qelTestModule() override { qelTestEvents().push_back("delete:" + m_name); }

  const char* getTypeName() override { return "test_gain"; }
  int32_t getCategory() override { return 1; }
  void OnPrepare() override {
    m_name = this->getTypeName();  // the destructor can no longer ask
    qelTestEvents().push_back("prepare:" + m_name);
  }
  void OnUnprepare() override { qelTestEvents().push_back(std::string("unprepare:") + this->getTypeName()); }
  void OnMidiMessage(int32_t status, int32_t, int32_t) override {
    qelTestEvents().push_back(std::string("midi:") + this->getTypeName() + ":" + std::to_string(status));
  }
  int32_t OnSetPreset(const uint8_t* block, int32_t size) override {
    if (!block) {
      m_block = qelTestModuleState{0.0f, 0, 0};
      return 1;
    }
    this->copyIntoStateBlock(block, size);
    return 1;
  }
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof(qelTestModuleState)); }
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override {
    if (code == qelParamCode::kMix) m_block.mix = f;
    else if (code == qelParamCode::kFeature1) m_block.invert = b ? 2006 : 0;
    else if (code == kTestSteps) m_block.steps = i;
    else return 0;
    return 1;
  }
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override {
    if (code == qelParamCode::kMix) *f = m_block.mix;
    else if (code == qelParamCode::kFeature1) *b = m_block.invert == 2006;
    else if (code == kTestSteps) *i = m_block.steps;
    else return 0;
    return 1;
  }

  // A test that needs a module with a Tweak dialog of its own turns its one page on.
  int32_t addTweakPages(II_miscTweakPages* pages) override {
    if (!m_bTweakPage || pages == nullptr) return 0;
    pages->addBitmap("tweak_arrow_right.png", "Test page", -1, -1);
    return 1;
  }

  qelTestModuleState m_block{0.0f, 0, 0};
  std::string m_name = "unprepared";
  bool m_bTweakPage = false;

 protected:
  void* stateBlock() override { return &m_block; }
};

// An amplifier that asks for its default cabinet.
template <typename T, int P>
class qelTestAmp : public qelTestModule<T, P> {
 public:
  using qelTestModule<T, P>::qelTestModule;
  const char* getTypeName() override { return "test_amp"; }
  std::string getDefaultCabinet() override { return "Brennix Collection/test.wav"; }
};

// A module that joins the two branches.
template <typename T, int P>
class qelTestMerge : public qelTestModule<T, P> {
 public:
  using qelTestModule<T, P>::qelTestModule;
  const char* getTypeName() override { return "test_merge"; }
  int32_t getChainRole() override { return QEL_CHAIN_ROLE_MERGE; }
};

// Core indices of the test modules: they follow the product's types, which every
// engine lists whether a build has their modules or not.
inline constexpr int32_t kTestGainCore = qelModuleRegistry::kStockTypeCount;
inline constexpr int32_t kTestAmpCore = kTestGainCore + 1;
inline constexpr int32_t kTestMergeCore = kTestGainCore + 2;
inline constexpr int32_t kTestCoreCount = kTestGainCore + 3;

// Registers the test modules test_gain, test_amp and test_merge.
inline void qelInstallTestModules() {
  qelModuleRegistry::clearInstalled();
  qelModuleRegistry::install("test_gain", +[](std::vector<MODULE_CORE_INFO>& cores) {
    cores.push_back(qelMakeModuleCoreInfo<qelTestModule>("test_gain", 1));
  });
  qelModuleRegistry::install("test_amp", +[](std::vector<MODULE_CORE_INFO>& cores) {
    cores.push_back(qelMakeModuleCoreInfo<qelTestAmp>("test_amp", 4));
  });
  qelModuleRegistry::install("test_merge", +[](std::vector<MODULE_CORE_INFO>& cores) {
    cores.push_back(qelMakeModuleCoreInfo<qelTestMerge>("test_merge", 6));
  });
}

class qelFakeHost : public qelHostCallback {
 public:
  std::string getHostName() override { return "Live Host"; }
  void automationValueChanged(int32_t, float) override {}
  void automationGestureBegin(int32_t) override {}
  void automationGestureEnd(int32_t index) override { gestureEnds.push_back(index); }
  std::vector<int32_t> gestureEnds;
};

class qelRecordingNotifier : public qelGuiNotifier {
 public:
  void requestModuleRefresh() override { ++moduleRefreshes; }
  void rebuildModulePanelsNow() override { ++panelRebuilds; }
  void requestDefaultCabinet(II_miscCoreAccess* module, const std::string& impulse) override {
    cabinetRequests.push_back({module, impulse});
  }
  void requestChainHeaderRefresh() override { ++headerRefreshes; }
  void repaintChainHeader() override { ++headerRepaints; }
  bool offerMidiToLearner(int32_t, int32_t, int32_t) override { return learning; }
  bool isMidiLearnerOpen() override { return learning; }
  int32_t screenHeight() override { return screen; }
  int32_t verticalScrollBarWidth() override { return 15; }
  void openAboutBox(wxWindow* parent, const std::vector<std::string>& lines) override {
    aboutParent = parent;
    aboutLines = lines;
    ++aboutBoxes;
  }

  struct CabinetRequest {
    II_miscCoreAccess* module;
    std::string impulse;
  };
  int moduleRefreshes = 0;
  int panelRebuilds = 0;
  int headerRefreshes = 0;
  int headerRepaints = 0;
  bool learning = false;
  int32_t screen = 1024;
  std::vector<CabinetRequest> cabinetRequests;
  int aboutBoxes = 0;
  wxWindow* aboutParent = nullptr;
  std::vector<std::string> aboutLines;
};

// The product engine with its members open to the tests and program loads recorded.
template <typename T, int P>
class qelTestEngine : public KeloNative_jyx<T, P> {
 public:
  using Base = qelcGenericNative<T, P>;
  using KeloNative_jyx<T, P>::KeloNative_jyx;
  using Base::m_chain;
  using Base::m_midiMap;
  using Base::m_noise;
  using Base::m_outputMeter;
  using Base::m_dacLevel;
  using Base::m_inputMeter;
  using Base::m_limitLamp;
  using Base::m_inputGain;
  using Base::m_outputGain;
  using Base::m_iUnitHeight;
  using Base::m_bAutomationEnabled;
  using Base::m_iSkipProcessing;
  using Base::m_stockParameters;
  using Base::m_pGUI;
  using Base::m_bNormalizeInput;
  using Base::m_bNormalizeOutput;

  bool loadProgram(int32_t program) override {
    loadedPrograms.push_back(program);
    return KeloNative_jyx<T, P>::loadProgram(program);
  }
  std::vector<int32_t> loadedPrograms;
};

template <typename T, int P>
struct qelPrecision {
  using type = T;
  static constexpr int precision = P;
  using Engine = qelTestEngine<T, P>;
};
using qelPrecisions = ::testing::Types<qelPrecision<float, 0>, qelPrecision<double, 1>>;

// A started engine of one precision with the test modules registered and a
// recording notifier installed.
template <typename Prec>
class qelEngineFixture : public ::testing::Test {
 public:
  using Engine = typename Prec::Engine;
  void SetUp() override {
    qelTestEvents().clear();
    qelInstallTestModules();
    qelInstallGuiNotifier(&notifier);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
  }
  void TearDown() override {
    engine.reset();
    qelInstallGuiNotifier(nullptr);
    qelModuleRegistry::clearInstalled();
  }
  // Appends modules by core index and returns their type names in chain order.
  void build(std::initializer_list<int32_t> cores) {
    for (int32_t c : cores) engine->insertModuleLast(c);
  }
  std::vector<std::string> chainNames() {
    std::vector<std::string> names;
    for (auto* m : engine->m_chain) names.push_back(m->getTypeName());
    return names;
  }

  qelFakeHost host;
  qelRecordingNotifier notifier;
  std::unique_ptr<Engine> engine;
};
