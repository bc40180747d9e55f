/*
 * Checks how a wrapper passes host calls on to the engines behind it, using recording engines in
 * slots keyed by channel and precision. The fixture puts one engine in slot {0, 0} and selects it;
 * tests add further slots where needed, call the wrapper and read what the engines recorded. Two
 * tables cover single calls: those that must reach the current engine and those the wrapper must
 * answer alone. Engines given the same journal write into one list, which lets a test compare the
 * order of calls across engines.
 */
#include "app/host/qelFormatWrapperLive.h"
#include "qelRecordingEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Adds settable answers to the recorder. Calls that go through note land in the engine's own
// record and, when a journal was given, in the shared list as id:call, such as f0:prepare.
class MockEngine : public qelRecordingEngine {
 public:
  explicit MockEngine(std::string id, std::vector<std::string>* journal = nullptr) : m_id(std::move(id)), m_journal(journal) {}
  bool prepareResult = true;
  // Masking to eight bits cannot give -1, so a value still at -1 means no message arrived.
  int32_t midi[3] = {-1, -1, -1};
  std::vector<int> fades;  // 1 fade in, 0 fade out
  // One flag answers both prepare and unprepare, so a single PrepareRow can drive both directions.
  bool prepareProcessing() override { note("prepare"); return prepareResult; }
  bool unprepareProcessing() override { note("unprepare"); return prepareResult; }
  void setChannels(int32_t) override { note("setChannels"); }
  void processReplacing(float**, float**, int32_t) override { note("process"); }
  void processInterleaved(float*, int32_t, int32_t) override { note("interleaved"); }
  // Kept in fades alone, so a hand-over adds nothing to the journal and the block calls stand
  // there by themselves.
  void requestBlockFade(bool fadeIn) override { fades.push_back(fadeIn ? 1 : 0); }
  bool receiveMidi(int32_t s, int32_t a, int32_t b) override {
    midi[0] = s, midi[1] = a, midi[2] = b;
    return true;
  }
  std::string getCreditsThanks() override { record("getCreditsThanks"); return "thanks of " + m_id; }
  std::string getCreditsLibraries() override { record("getCreditsLibraries"); return "libraries of " + m_id; }
  // 7 differs from the -1 expected of the wrapper, so a forwarded call would show in the value
  // too.
  int32_t getCurrentBank() override { record("getCurrentBank"); return 7; }

 private:
  void note(const char* what) {
    record(what);
    if (m_journal) m_journal->push_back(m_id + ":" + what);
  }
  std::string m_id;
  std::vector<std::string>* m_journal;
};

// A wrapper whose slots hold test engines.
class TestWrapper : public qelFormatWrapperLive {
 public:
  // The key is {channel, precision}, with precision 0 for float and 1 for double. The map holds
  // plain pointers to engines that belong to the fixture or the test body.
  std::map<std::pair<int32_t, int32_t>, MockEngine*> slots;
  void requestSwitch(int32_t channel, int32_t precision) {
    m_iPendingChannel = channel;
    m_iPendingPrecision = precision;
  }

 protected:
  II_miscNativeAccess* engineSlot(int32_t channel, int32_t precision) const override {
    // Uses find because operator[] would insert a null entry for a missing key and cannot be
    // called on a const map. An unfilled slot gives null.
    auto it = slots.find({channel, precision});
    return it == slots.end() ? nullptr : it->second;
  }
};

// Members are destroyed in reverse order: the wrapper goes before float0, whose address its slot
// holds, and float0 before the journal it points to.
struct WrapperFixture : ::testing::Test {
  std::vector<std::string> journal;
  MockEngine float0{"f0", &journal};
  TestWrapper wrapper;
  void SetUp() override {
    wrapper.slots[{0, 0}] = &float0;
    wrapper.selectEngine(0, 0);
  }
};

using WrapperCall = std::function<void(qelFormatWrapper&)>;
// The name serves twice, as the suffix of the test and as the exact text the engine must have
// recorded.
struct ForwardRow {
  const char* name;
  WrapperCall call;
};

class WrapperForwards : public WrapperFixture, public ::testing::WithParamInterface<ForwardRow> {};

TEST_P(WrapperForwards, ReachesTheCurrentEngine) {
  GetParam().call(wrapper);
  // Compares the whole list, so an extra or repeated call fails just as a missing one does.
  EXPECT_EQ(float0.calls, std::vector<std::string>{GetParam().name});
}

// GoogleTest needs the generated names to be unique and made of letters, digits or underscores,
// which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(
    Operations, WrapperForwards,
    ::testing::Values(ForwardRow{"getGUISize", [](qelFormatWrapper& w) { w.getGUISize(); }},
                      ForwardRow{"detachGUI", [](qelFormatWrapper& w) { w.detachGUI(); }},
                      ForwardRow{"getTitle", [](qelFormatWrapper& w) { w.getTitle(); }},
                      ForwardRow{"openMidiMap", [](qelFormatWrapper& w) { w.openMidiMap(nullptr, -1, -1); }},
                      ForwardRow{"benchmarkModules", [](qelFormatWrapper& w) { w.benchmarkModules(); }},
                      ForwardRow{"createGUI", [](qelFormatWrapper& w) { w.createGUI(nullptr); }},
                      ForwardRow{"loadProgram", [](qelFormatWrapper& w) { w.loadProgram(3); }},
                      ForwardRow{"showProgram", [](qelFormatWrapper& w) { w.showProgram(1, 3); }},
                      ForwardRow{"getModuleCount", [](qelFormatWrapper& w) { w.getModuleCount(); }},
                      ForwardRow{"OnOpenAbout", [](qelFormatWrapper& w) { w.OnOpenAbout(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrapperFixture, CreditsComeFromTheEngine) {
  EXPECT_EQ(wrapper.getCreditsThanks(), "thanks of f0");
  EXPECT_EQ(wrapper.getCreditsLibraries(), "libraries of f0");
}

// A double can hold the different kinds of answer: flags become 0 or 1, small counts and indices
// convert exactly, and lambdas around void calls return 0.0. For lastPresetLoad and presetManager
// the expected 1 stands for empty and null.
struct NeutralRow {
  const char* name;
  std::function<double(qelFormatWrapper&)> call;
  double expected;
};

class WrapperAnswersItself : public WrapperFixture, public ::testing::WithParamInterface<NeutralRow> {};

TEST_P(WrapperAnswersItself, WithoutTouchingTheEngine) {
  EXPECT_EQ(GetParam().call(wrapper), GetParam().expected);
  EXPECT_TRUE(float0.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, WrapperAnswersItself,
    ::testing::Values(
        NeutralRow{"setPreset", [](qelFormatWrapper& w) { return double(w.setPreset("x", 1, false)); }, 0},
        NeutralRow{"restoreLastChain", [](qelFormatWrapper& w) { return double(w.restoreLastChain("x", 1)); }, 0},
        NeutralRow{"getPreset", [](qelFormatWrapper& w) { std::vector<uint8_t> v; return double(w.getPreset(v)); }, 0},
        NeutralRow{"lastPresetLoad", [](qelFormatWrapper& w) { return double(w.lastPresetLoad().empty()); }, 1},
        NeutralRow{"takeLevelsChanged", [](qelFormatWrapper& w) { return double(w.takeLevelsChanged()); }, 0},
        NeutralRow{"getCurrentBank", [](qelFormatWrapper& w) { return double(w.getCurrentBank()); }, -1},
        NeutralRow{"newBank", [](qelFormatWrapper& w) { return double(w.newBank()); }, -1},
        NeutralRow{"findCoreIndex", [](qelFormatWrapper& w) { return double(w.findCoreIndex("x")); }, -1},
        NeutralRow{"is64BitDSP", [](qelFormatWrapper& w) { return double(w.is64BitDSP()); }, 0},
        NeutralRow{"hostFloat", [](qelFormatWrapper& w) { return double(w.getHostAutomationFloat_Now(0)); }, 0},
        NeutralRow{"fileTagEmpty", [](qelFormatWrapper& w) { return double(w.getProgramFileTag().size()); }, 0},
        NeutralRow{"showCPULoad", [](qelFormatWrapper& w) { w.showCPULoad(12.0f); return 0.0; }, 0},
        NeutralRow{"postCtor", [](qelFormatWrapper& w) { w.postCtor(-1, -1); return 0.0; }, 0},
        NeutralRow{"requestBlockFade", [](qelFormatWrapper& w) { w.requestBlockFade(true); return 0.0; }, 0},
        NeutralRow{"presetManager", [](qelFormatWrapper& w) { return double(w.getPresetManager() == nullptr); }, 1},
        NeutralRow{"midiMapIsOwnAndEmpty", [](qelFormatWrapper& w) { return double(w.getMidiMap()->size()); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the low eight bits get through: 0x1B0 loses its 0x100 and becomes 0xB0, 7 is unchanged, and
// 300 - 256 leaves 44.
TEST_F(WrapperFixture, MidiBytesAreMaskedToEightBits) {
  wrapper.receiveMidi(0x1B0, 7, 300);
  EXPECT_EQ(float0.midi[0], 0xB0);
  EXPECT_EQ(float0.midi[1], 7);
  EXPECT_EQ(float0.midi[2], 44);
}

// Nothing was selected here, so the automation calls must return normally with no current engine.
TEST(WrapperLive, NamesTheHostAndIgnoresAutomation) {
  qelFormatWrapperLive wrapper;
  EXPECT_EQ(wrapper.getHostName(), "Live Host");
  wrapper.automationValueChanged(3, 0.5f);
  wrapper.automationGestureBegin(3);
  wrapper.automationGestureEnd(3);
  EXPECT_EQ(wrapper.currentEngine(), nullptr);
}

// The expected order is {0, 0}, {0, 1}, {1, 0}: both precisions of a channel come before the next
// channel. Slot {1, 1} is unfilled and must be passed over.
TEST_F(WrapperFixture, BroadcastVisitsFloatThenDoubleOfEachSlot) {
  MockEngine double0{"d0", &journal}, float1{"f1", &journal};
  wrapper.slots[{0, 1}] = &double0;
  wrapper.slots[{1, 0}] = &float1;
  wrapper.setChannels(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"f0:setChannels", "d0:setChannels", "f1:setChannels"}));
}

struct PrepareRow {
  const char* name;
  bool floatAnswer, doubleAnswer;
  bool expected;
  bool doubleCalled;
};

class WrapperPrepare : public WrapperFixture, public ::testing::WithParamInterface<PrepareRow> {};

// The double engine is asked only after the float engine said yes. With FloatFalse the result is
// false and double0 gets no call; with DoubleFalse both are asked and the result is still false.
TEST_P(WrapperPrepare, StopsAtTheFirstFailure) {
  MockEngine double0{"d0", &journal};
  wrapper.slots[{0, 1}] = &double0;
  float0.prepareResult = GetParam().floatAnswer;
  double0.prepareResult = GetParam().doubleAnswer;
  EXPECT_EQ(wrapper.prepareProcessing(), GetParam().expected);
  EXPECT_EQ(double0.called("prepare"), GetParam().doubleCalled);
  journal.clear();
  // Empties double0's record so that the last check sees the unprepare round alone.
  double0.calls.clear();
  EXPECT_EQ(wrapper.unprepareProcessing(), GetParam().expected);
  EXPECT_EQ(double0.called("unprepare"), GetParam().doubleCalled);
}

INSTANTIATE_TEST_SUITE_P(Answers, WrapperPrepare,
                         ::testing::Values(PrepareRow{"BothTrue", true, true, true, true},
                                           PrepareRow{"FloatFalse", false, true, false, false},
                                           PrepareRow{"DoubleFalse", true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrapperFixture, PrepareWithOnlyOneEngineIsThatEnginesAnswer) {
  float0.prepareResult = false;
  EXPECT_FALSE(wrapper.prepareProcessing());
}

// float1 sits in channel 1 and must stay untouched. It gets no journal because the test asks only
// whether a call came, not in which order.
TEST_F(WrapperFixture, StockDeletionReachesOnlyTheFirstSlots) {
  MockEngine float1{"f1"};
  wrapper.slots[{1, 0}] = &float1;
  wrapper.deleteModuleFromStock("reverb_3");
  EXPECT_TRUE(float0.called("deleteModuleFromStock"));
  EXPECT_FALSE(float1.called("deleteModuleFromStock"));
}

// The block that takes up the request still runs on the old engine, which is told to fade out (0)
// while the new one is told to fade in (1). The following block goes to the new engine.
TEST_F(WrapperFixture, SwitchHandsOverBetweenTwoBlocks) {
  MockEngine double0{"d0", &journal};
  wrapper.slots[{0, 1}] = &double0;
  wrapper.requestSwitch(0, 1);
  wrapper.processReplacing(nullptr, nullptr, 64);
  EXPECT_EQ(float0.fades, std::vector<int>{0});
  EXPECT_EQ(double0.fades, std::vector<int>{1});
  // A pair of -1 means no switch is waiting; the request must be used up by the one block.
  EXPECT_EQ(wrapper.pendingChannel(), -1);
  EXPECT_EQ(wrapper.pendingPrecision(), -1);
  EXPECT_EQ(wrapper.currentEngine(), &double0);
  // Goes through the other block call, so the journal tells the two blocks apart and shows that
  // the new engine serves this entry point as well.
  wrapper.processInterleaved(nullptr, 64, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"f0:process", "d0:interleaved"}));
}

// Two blocks with no request in between: neither may cause a fade or change the engine.
TEST_F(WrapperFixture, WithoutASwitchTheCurrentEngineStays) {
  wrapper.processReplacing(nullptr, nullptr, 64);
  wrapper.processReplacing(nullptr, nullptr, 64);
  EXPECT_TRUE(float0.fades.empty());
  EXPECT_EQ(wrapper.currentEngine(), &float0);
}

// Precision 2 has no slot, so the selection must end with null and not keep float0, which SetUp
// had selected.
TEST_F(WrapperFixture, SelectingAnUnknownPrecisionLeavesNoEngine) {
  wrapper.selectEngine(0, 2);
  EXPECT_EQ(wrapper.currentEngine(), nullptr);
}

}  // namespace
