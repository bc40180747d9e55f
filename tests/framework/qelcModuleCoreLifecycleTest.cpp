#include "qelModuleCoreTestKit.h"
#include "engine/qelParamCodes.h"

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <typename Pair>
class ModuleCore : public ::testing::Test {};

TYPED_TEST_SUITE(ModuleCore, qelModuleTestPrecisions);

}  // namespace

TYPED_TEST(ModuleCore, PrepareAndUnprepareRunHooksInsideLockAndMuteBracket) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  EXPECT_FALSE(module.isActive());  // enabled, but not prepared
  EXPECT_FALSE(module.isPrepared());

  module.prepare();
  EXPECT_TRUE(module.isActive());
  EXPECT_EQ(module.prepareCalls, 1);
  EXPECT_EQ(module.hookLockDepth, 1);
  EXPECT_EQ(module.hookSkipCount, 1);
  EXPECT_EQ(engine.skipCount, 0);
  EXPECT_EQ(engine.lockDepth, 0);
  ASSERT_EQ(engine.skipCalls.size(), 1u);
  EXPECT_EQ(engine.skipCalls[0], std::make_pair(false, false));

  module.prepare();  // already prepared: only logs
  EXPECT_EQ(module.prepareCalls, 1);
  EXPECT_EQ(engine.skipCalls.size(), 1u);

  module.unprepare();
  EXPECT_FALSE(module.isActive());
  EXPECT_EQ(module.unprepareCalls, 1);
  EXPECT_EQ(module.hookLockDepth, 1);
  EXPECT_EQ(module.hookSkipCount, 1);
  module.unprepare();
  EXPECT_EQ(module.unprepareCalls, 1);
  EXPECT_EQ(engine.skipCount, 0);
  EXPECT_EQ(engine.dontSkipCalls, 2);
}

TYPED_TEST(ModuleCore, CarriesTwoOrderFourHalfbandFilters) {
  using T = typename TypeParam::type;
  qelTestEngine engine;
  qelTestGainModule<T, TypeParam::precision> module(engine);
  for (const auto& filter : module.m_halfband) {
    ASSERT_NE(filter.chainA(), nullptr);
    ASSERT_NE(filter.chainB(), nullptr);
    ASSERT_EQ(filter.chainA()->count(), 2);
    ASSERT_EQ(filter.chainB()->count(), 2);
    EXPECT_EQ(filter.chainA()->section(0).a, static_cast<T>(0.07986642623635751));
    EXPECT_EQ(filter.chainB()->section(1).a, static_cast<T>(0.8344118914807379));
  }
}

TYPED_TEST(ModuleCore, EnableSwitchIsAnsweredByTheCore) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  module.prepare();
  engine.skipCalls.clear();
  EXPECT_EQ(module.setBool(qelParamCode::kModuleOn, false), 1);
  EXPECT_FALSE(module.isActive());
  EXPECT_EQ(module.setValueCalls, 0);
  bool enabled = true;
  EXPECT_EQ(module.getBool(qelParamCode::kModuleOn, &enabled), 1);
  EXPECT_FALSE(enabled);
  // The switch restarts the engine's ramps with an empty mute bracket.
  ASSERT_EQ(engine.skipCalls.size(), 1u);
  EXPECT_EQ(engine.skipCalls[0], std::make_pair(true, false));
  EXPECT_EQ(engine.skipCount, 0);
  EXPECT_EQ(module.setBool(qelParamCode::kModuleOn, true), 1);
  EXPECT_TRUE(module.isActive());
}

TYPED_TEST(ModuleCore, TypedAccessReachesTheModuleUnderTheLock) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  struct Row {
    const char* name;
    int32_t code;
    float f;
    int32_t i;
    bool b;
    int32_t result;
  };
  const Row rows[] = {
      {"float gain", kTestGainCode, 0.75f, 0, false, 1},
      {"integer steps", kTestStepsCode, 0.0f, 42, false, 1},
      {"switch bright", kTestBrightCode, 0.0f, 0, true, 1},
      {"unknown code", 99, 1.0f, 1, true, 0},  // one it does not answer, as a number
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each setter is used for the kind it fits; an unknown code answers 0 to all.
    module.hookLockDepth = -1;
    if (row.code == kTestGainCode || row.result == 0) {
      EXPECT_EQ(module.setFloat(row.code, row.f), row.result);
    }
    if (row.code == kTestStepsCode || row.result == 0) {
      EXPECT_EQ(module.setInt(row.code, row.i), row.result);
    }
    if (row.code == kTestBrightCode || row.result == 0) {
      EXPECT_EQ(module.setBool(row.code, row.b), row.result);
    }
    EXPECT_EQ(module.hookLockDepth, 1);
    float f = -1.0f;
    int32_t i = -1;
    bool b = !row.b;
    module.hookLockDepth = -1;
    EXPECT_EQ(module.getFloat(row.code, &f), row.result);
    EXPECT_EQ(module.hookLockDepth, 1);
    EXPECT_EQ(module.getInt(row.code, &i), row.result);
    EXPECT_EQ(module.getBool(row.code, &b), row.result);
    if (row.code == kTestGainCode) {
      EXPECT_EQ(f, row.f);
    }
    if (row.code == kTestStepsCode) {
      EXPECT_EQ(i, row.i);
    }
    if (row.code == kTestBrightCode) {
      EXPECT_EQ(b, row.b);
    }
    EXPECT_EQ(engine.lockDepth, 0);
  }
  // Hooks the module does not override answer 0.
  std::string text;
  float samples[4];
  EXPECT_EQ(module.setText(kTestGainCode, "x"), 0);
  EXPECT_EQ(module.getText(kTestGainCode, &text), 0);
  EXPECT_EQ(module.getSamples(kTestGainCode, samples, 4), 0);
}

TYPED_TEST(ModuleCore, ChannelsAndDefaults) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  module.defaultChannels = 1;
  module.resetChannels();
  EXPECT_EQ(module.getChannels(), 1);
  module.defaultChannels = 2;
  module.resetChannels();
  EXPECT_EQ(module.getChannels(), 2);
  EXPECT_EQ(module.getChainRole(), 0);
  EXPECT_EQ(module.getDefaultCabinet(), "");
  EXPECT_FALSE(module.canLoadCabinet());
  EXPECT_EQ(module.addTweakPages(nullptr), 0);
  engine.sampleRate = 176400.0f;
  EXPECT_EQ(module.getSampleRate(), 176400.0f);
}

TYPED_TEST(ModuleCore, PanelIsCreatedOnceAndForgottenWhenDetachedOrDestroyed) {
  qelTestPanelFactory factory;
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  module.refreshGUI();  // no panel: nothing happens
  II_miscModulePanel* first = module.getGUI(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(module.getGUI(nullptr), first);
  ASSERT_EQ(factory.typeNames.size(), 1u);
  EXPECT_EQ(factory.typeNames[0], "test_gain");
  EXPECT_EQ(factory.positions[0], std::make_pair(0, 0));

  module.refreshGUI();
  module.prepare();
  module.prepare();  // already prepared: no second request
  EXPECT_EQ(factory.panels[0]->reflectCalls, (std::vector<bool>{false, false}));

  module.detachGUI();
  II_miscModulePanel* second = module.getGUI(nullptr);
  EXPECT_NE(second, first);
  module.destroyGUI();
  EXPECT_EQ(factory.destroyedCount, 1);
  EXPECT_EQ(module.getPanel(), nullptr);
  module.destroyGUI();  // nothing left to destroy
  EXPECT_EQ(factory.destroyedCount, 1);
  EXPECT_NE(module.getGUI(nullptr), second);
  EXPECT_EQ(factory.typeNames.size(), 3u);
}

TYPED_TEST(ModuleCore, NoPanelWithoutFactory) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  EXPECT_EQ(module.getGUI(nullptr), nullptr);
  module.destroyGUI();
}

TYPED_TEST(ModuleCore, GuardWordsReportButNeverStopTheStep) {
  qelTestLogRecorder log;
  qelTestMessagePresenter messages;
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  // All pointers null, or pointing at a good word: silent.
  EXPECT_TRUE(module.checkGuardBytes("testing"));
  uint32_t good = QEL_GUARD_BYTES;
  module.pCheckGuardBytes00 = &good;
  EXPECT_TRUE(module.checkGuardBytes("testing"));
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_BUG, "pCheckGuardBytes"), 0);
  EXPECT_TRUE(messages.shown.empty());

  // Two bad words: two records, one box, and the step still completes.
  uint32_t bad = 0xccfdfefb;
  module.pCheckGuardBytes02 = &bad;
  module.pCheckGuardBytes03 = &bad;
  module.prepare();
  EXPECT_TRUE(module.isPrepared());
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_BUG, "Module test_gain => pCheckGuardBytes02 != QEL_GUARD_BYTES => 0xccfdfefb"), 1);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_BUG, "Module test_gain => pCheckGuardBytes03 != QEL_GUARD_BYTES => 0xccfdfefb"), 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Error - Please contact Brennix\nthat the following error has occured:\nWhen preparing stream, "
            "\"test_gain\" has corrupt guard bytes");
  EXPECT_EQ(messages.shown[0].style, kQelBoxOkError);

  struct Row {
    const char* step;
    void (*run)(qelTestGainModule<typename TypeParam::type, TypeParam::precision>&);
  };
  const Row rows[] = {
      {"unpreparing stream", [](auto& m) { m.unprepare(); }},
      {"resetting preset", [](auto& m) { m.resetPreset(); }},
      {"loading preset", [](auto& m) { m.setPreset(m.getPreset(10).data(), m.getPresetSize(10), 10); }},
      {"closing GUI", [](auto& m) { m.destroyGUI(); }},
  };
  for (const Row& row : rows) {
    messages.shown.clear();
    row.run(module);
    ASSERT_EQ(messages.shown.size(), 1u) << row.step;
    EXPECT_NE(messages.shown[0].text.find(std::string("When ") + row.step + ","), std::string::npos) << row.step;
  }
  EXPECT_FALSE(module.isPrepared());
}

TYPED_TEST(ModuleCore, RepeatedLifecycleStepsOnlyLog) {
  qelTestLogRecorder log;
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  module.unprepare();
  module.prepare();
  module.prepare();
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS, "Already unprepared... Returning..."), 1);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS, "Already prepared... Returning..."), 1);
  const char* scope =
      TypeParam::precision == 0 ? "qelcModuleCore<float, 0>::prepare" : "qelcModuleCore<double, 1>::prepare";
  EXPECT_GT(qelCountLogRows(log, QEL_LOG_VERBOSE, scope), 0);
}

TYPED_TEST(ModuleCore, OfflineProcessingOnCallerBuffers) {
  using T = typename TypeParam::type;
  qelTestEngine engine;
  qelTestGainModule<T, TypeParam::precision> module(engine);
  module.params.gain = 0.5f;
  std::vector<float> left = {1, 2, 3, 4}, right = {-8, -6, -4, -2};
  float* fch[2] = {left.data(), right.data()};
  module.processFloat(fch, 4, 2);
  EXPECT_EQ(left, (std::vector<float>{0.5f, 1, 1.5f, 2}));
  EXPECT_EQ(right, (std::vector<float>{-4, -3, -2, -1}));

  std::vector<double> mono = {2, 4, 6, 8, 10};
  double* dch[1] = {mono.data()};
  module.processDouble(dch, 5, 1);
  EXPECT_EQ(mono, (std::vector<double>{1, 2, 3, 4, 5}));
  // The second work channel grew with the first, but nothing was copied into it.
  EXPECT_EQ(module.m_processBlock[1].iLength, 5);
  EXPECT_EQ(module.m_processBlock[1].pData[4], T(0));

  module.processFloat(fch, 0, 2);
  ASSERT_EQ(module.processed.size(), 3u);
  EXPECT_EQ(module.processed[2], std::make_pair(0, 2));

  // More channels than the work block holds: refused, nothing processed.
  float* three[3] = {left.data(), right.data(), right.data()};
  module.processFloat(three, 4, 3);
  module.processFloat(fch, -1, 2);
  EXPECT_EQ(module.processed.size(), 3u);
  EXPECT_EQ(left, (std::vector<float>{0.5f, 1, 1.5f, 2}));
}

TYPED_TEST(ModuleCore, LongOfflineCallsReachTheModuleInSlices) {
  using T = typename TypeParam::type;
  qelTestEngine engine;
  qelTestGainModule<T, TypeParam::precision> module(engine);
  module.params.gain = 2.0f;
  std::vector<float> left(3000), right(3000);
  for (int i = 0; i < 3000; ++i) left[i] = right[i] = static_cast<float>(i);
  float* fch[2] = {left.data(), right.data()};
  module.processFloat(fch, 3000, 2);
  ASSERT_EQ(module.processed.size(), 3u);
  EXPECT_EQ(module.processed[0], std::make_pair(1024, 2));
  EXPECT_EQ(module.processed[1], std::make_pair(1024, 2));
  EXPECT_EQ(module.processed[2], std::make_pair(952, 2));
  EXPECT_EQ(module.m_processBlock[0].iLength, 1024);
  for (int i : {0, 1023, 1024, 2999}) EXPECT_EQ(left[i], 2.0f * static_cast<float>(i)) << i;
}

TYPED_TEST(ModuleCore, RegistryRecordCreatesModulesOfEitherPrecision) {
  qelTestEngine engine;
  const MODULE_CORE_INFO info = qelMakeModuleCoreInfo<qelTestGainModule>("test_gain", 1);
  EXPECT_EQ(info.sname, "test_gain");
  EXPECT_EQ(info.category, 1);
  EXPECT_TRUE(info.available);
  std::unique_ptr<qelcModuleCore<float, 0>> f(info.floatFactory(engine));
  std::unique_ptr<qelcModuleCore<double, 1>> d(info.doubleFactory(engine));
  EXPECT_STREQ(f->getTypeName(), "test_gain");
  EXPECT_STREQ(d->getTypeName(), "test_gain");
  EXPECT_EQ(&f->getEngine(), &engine);
  EXPECT_FALSE(d->isPrepared());
}
