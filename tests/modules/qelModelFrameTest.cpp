// The model frame's own slots, on the suite's reference module.

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "modules/qelHeldControl.h"
#include "modules/qelModuleParamTables.h"
#include "qelSuiteFakeModule.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

TEST(ModelFrame, ConstantSlotsFromTheTraits) {
  qelTestEngine engine;
  qelSuiteFakeModule<float, 0> m(engine);
  EXPECT_STREQ(m.getTypeName(), "suite_fake");
  EXPECT_EQ(m.getCategory(), 6);
  EXPECT_EQ(m.getChunkSize(), 32);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  EXPECT_EQ(m.getDefaultCabinet(), "");
  std::vector<MODULE_CORE_INFO> cores;
  qelcModelFrame<float, 0, qelSuiteFakeTraits>::registerModel<qelSuiteFakeModule>(cores);
  ASSERT_EQ(cores.size(), 1u);
  EXPECT_EQ(cores[0].sname, "suite_fake");
  EXPECT_EQ(cores[0].category, 6);
  ASSERT_NE(cores[0].doubleFactory, nullptr);
  delete cores[0].doubleFactory(engine);
}

// More channels than the block holds are cut to two; empty blocks do nothing.
TEST(ModelFrame, ProcessClampsChannelsAndIgnoresEmptyBlocks) {
  qelTestEngine engine;
  qelSuiteFakeModule<double, 1> m(engine);
  m.prepare();
  qelAlignedBuffer<double> block[2];
  block[0].allocate(16);
  block[1].allocate(16);
  for (int i = 0; i < 16; ++i) block[0].pData[i] = block[1].pData[i] = 1.0;
  m.process(block, 16, 3);
  EXPECT_NE(block[1].pData[15], 1.0) << "both channels ran";
  const double kept = block[0].pData[0];
  m.process(block, 0, 2);
  m.process(block, -4, 2);
  m.process(block, 16, 0);
  m.process(nullptr, 16, 2);
  EXPECT_EQ(block[0].pData[0], kept);
}

namespace {

struct GuardedFakeTraits : qelSuiteFakeTraits {
  static constexpr bool kGuardedRecord = true;
};

// Reaches the record and the core's guard pointers of a frame model.
template <typename Traits>
class GuardProbe : public qelcModelFrame<float, 0, Traits> {
 public:
  using qelcModelFrame<float, 0, Traits>::qelcModelFrame;
  const uint8_t* record() { return static_cast<const uint8_t*>(this->stateBlock()); }
  uint32_t* guard(int k) {
    uint32_t* const guards[4] = {this->pCheckGuardBytes00, this->pCheckGuardBytes01, this->pCheckGuardBytes02,
                                 this->pCheckGuardBytes03};
    return guards[k];
  }

 protected:
  void writeDefaults() override {}
  void processBlock(typename qelcModelFrame<float, 0, Traits>::Block, int32_t, int32_t) override {}
};

}  // namespace

// A guarded record's words touch it on both sides, so a copy one byte past either end
// hits a word; the model's own seams keep guard pointers 02 and 03.
TEST(ModelFrame, GuardedRecordHasAWordAtEachEnd) {
  qelTestEngine engine;
  GuardProbe<GuardedFakeTraits> m(engine);
  ASSERT_NE(m.guard(0), nullptr);
  ASSERT_NE(m.guard(1), nullptr);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.guard(0)) + sizeof(uint32_t), m.record());
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(m.guard(1)), m.record() + sizeof(qelSuiteFakeState));
  EXPECT_EQ(m.guard(2), nullptr);
  EXPECT_EQ(m.guard(3), nullptr);
  qelTestLogRecorder log;
  qelTestMessagePresenter messages;
  EXPECT_TRUE(m.checkGuardBytes("intact"));
  *m.guard(1) = 0;
  EXPECT_FALSE(m.checkGuardBytes("overrun"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("suite_fake"), std::string::npos);
}

// Without the trait the frame keeps no guard word and the core checks none.
TEST(ModelFrame, PlainRecordHasNoGuardWords) {
  qelTestEngine engine;
  GuardProbe<qelSuiteFakeTraits> m(engine);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(m.guard(k), nullptr) << k;
  EXPECT_TRUE(m.checkGuardBytes("plain"));
}

namespace {

// The reference module's record with a table its traits name, under a type name of its
// own so that registering it leaves the suite's type alone.
struct TabledFakeTraits : qelSuiteFakeTraits {
  static constexpr const char* kTypeName = "tabled_fake";
  static const std::span<const qelParamRow> kParamRows;
};
const std::span<const qelParamRow> TabledFakeTraits::kParamRows = kSuiteFakeParams;

struct UntabledFakeTraits : qelSuiteFakeTraits {
  static constexpr const char* kTypeName = "untabled_fake";
};

template <typename Traits>
struct FrameTableProbe {
  template <typename T, int P>
  class Model : public qelcModelFrame<T, P, Traits> {
   public:
    using qelcModelFrame<T, P, Traits>::qelcModelFrame;
    const typename Traits::State& record() { return this->m_state; }

   protected:
    void writeDefaults() override {}
    void processBlock(typename qelcModelFrame<T, P, Traits>::Block, int32_t, int32_t) override {}
  };
};

}  // namespace

// A model made without any registration answers the table its traits name, and the
// registration hands the registry that same table: the model writes it once.
TEST(ModelFrame, TraitsTableIsWhatTheModelAnswersAndTheRegistryHolds) {
  qelTestEngine engine;
  FrameTableProbe<TabledFakeTraits>::Model<double, 1> m(engine);
  EXPECT_EQ(m.OnSetValue(qelParamCode::kOutputLevel, -6.5f, 0, false), 1);
  EXPECT_EQ(m.record().outputLevelDb, -6.5f);
  float value = 0.0f;
  EXPECT_EQ(m.OnGetValue(qelParamCode::kOutputLevel, &value, nullptr, nullptr), 1);
  EXPECT_EQ(value, -6.5f);
  EXPECT_EQ(m.OnSetValue(qelParamCode::kModuleOn, 1.0f, 1, true), 0) << "a code outside the table";

  std::vector<MODULE_CORE_INFO> cores;
  qelcModelFrame<float, 0, TabledFakeTraits>::registerModel<FrameTableProbe<TabledFakeTraits>::Model>(cores);
  ASSERT_EQ(cores.size(), 1u);
  const std::span<const qelParamRow> held = qelParamTableOf("tabled_fake");
  EXPECT_EQ(held.data(), std::data(kSuiteFakeParams));
  EXPECT_EQ(held.size(), std::size(kSuiteFakeParams));
}

// Traits that name no table leave the codes to the model and register none; rows handed
// to the registration win over the traits' (a model whose rows depend on the instance).
TEST(ModelFrame, RegistrationWithoutATraitsTableRegistersOnlyRowsItIsGiven) {
  qelTestEngine engine;
  FrameTableProbe<UntabledFakeTraits>::Model<float, 0> m(engine);
  EXPECT_EQ(m.OnSetValue(qelParamCode::kOutputLevel, -6.5f, 0, false), 0);
  EXPECT_EQ(m.record().outputLevelDb, 0.0f);

  std::vector<MODULE_CORE_INFO> cores;
  qelcModelFrame<float, 0, UntabledFakeTraits>::registerModel<FrameTableProbe<UntabledFakeTraits>::Model>(cores);
  EXPECT_TRUE(qelParamTableOf("untabled_fake").empty());

  const std::span<const qelParamRow> first = std::span(kSuiteFakeParams).first(1);
  qelcModelFrame<float, 0, TabledFakeTraits>::registerModel<FrameTableProbe<TabledFakeTraits>::Model>(cores, first);
  EXPECT_EQ(qelParamTableOf("tabled_fake").size(), 1u);
  qelcModelFrame<float, 0, TabledFakeTraits>::registerModel<FrameTableProbe<TabledFakeTraits>::Model>(cores);
  EXPECT_EQ(qelParamTableOf("tabled_fake").size(), std::size(kSuiteFakeParams));
}

namespace {

// The corner runs an action after a set; the level has none, as a value processing reads
// from the record at every block.
constexpr qelParamRow kActionRows[] = {
    qelFloatRow(qelParamCode::kEqFrequency[0], offsetof(qelSuiteFakeState, cornerHz), 3),
    qelFloatRow(qelParamCode::kOutputLevel, offsetof(qelSuiteFakeState, outputLevelDb), kQelNoAction),
};
struct ActionFakeTraits : qelSuiteFakeTraits {
  static constexpr const char* kTypeName = "action_fake";
  static const std::span<const qelParamRow> kParamRows;
};
const std::span<const qelParamRow> ActionFakeTraits::kParamRows = kActionRows;

class ActionProbe : public FrameTableProbe<ActionFakeTraits>::Model<float, 0> {
 public:
  using FrameTableProbe<ActionFakeTraits>::Model<float, 0>::Model;
  std::vector<int32_t> actions;

 protected:
  void paramStored(const qelParamRow& row, float, int32_t, bool) override { actions.push_back(row.action); }
};

}  // namespace

TEST(ModelFrame, ARowWithoutAnActionStoresAndRunsNothing) {
  qelTestEngine engine;
  ActionProbe m(engine);
  EXPECT_EQ(m.OnSetValue(qelParamCode::kOutputLevel, 4.0f, 0, false), 1);
  EXPECT_EQ(m.record().outputLevelDb, 4.0f);
  EXPECT_TRUE(m.actions.empty());
  EXPECT_EQ(m.OnSetValue(qelParamCode::kEqFrequency[0], 800.0f, 0, false), 1);
  EXPECT_EQ(m.record().cornerHz, 800.0f);
  EXPECT_EQ(m.actions, std::vector<int32_t>{3});
}

namespace {

// A stored value is held to the range its row describes: a code of the module's own to the
// row's .ranges(), a stock code to the stock table's range (-32..32 dB for the output
// level) unless its row keeps a range of its own; the record itself keeps what it holds.
constexpr qelParamRow kHeldRows[] = {
    qelFloatRow(qelParamCode::kStereoDelayLevelLeft, offsetof(qelSuiteFakeState, cornerHz), kQelNoAction)
        .ranges(-4.0f, 6.0f, "dB", "%.1f")
        .startsAt(1.5f),
    qelFloatRow(qelParamCode::kOutputLevel, offsetof(qelSuiteFakeState, outputLevelDb), kQelNoAction),
    qelFloatRow(qelParamCode::kEffectOutput, offsetof(qelSuiteFakeState, outputLevelDb), kQelNoAction)
        .ownRange(-3.0f, 3.0f, "narrower than the stock output"),
    // A code the stock table leaves free, given no range: nothing to hold to.
    qelFloatRow(qelParamCode::kStereoDelayLevelRight, offsetof(qelSuiteFakeState, outputLevelDb), kQelNoAction),
    // A knob of 0..10 kept a hundred times over, never below 1.
    qelFloatRow(qelParamCode::kCompression, offsetof(qelSuiteFakeState, reserved), kQelNoAction,
                qelParamStore::kScaled, 100.0f)
        .storesAtLeast(1.0f),
};
struct HeldFakeTraits : qelSuiteFakeTraits {
  static constexpr const char* kTypeName = "held_fake";
  static const std::span<const qelParamRow> kParamRows;
};
const std::span<const qelParamRow> HeldFakeTraits::kParamRows = kHeldRows;

template <typename T, int P>
class HeldProbeOf : public FrameTableProbe<HeldFakeTraits>::Model<T, P> {
  using Frame = qelcModelFrame<T, P, HeldFakeTraits>;

 public:
  using FrameTableProbe<HeldFakeTraits>::Model<T, P>::Model;
  using Frame::heldControl;
  using Frame::heldLevel;
  using Frame::heldLevelGain;
  using Frame::heldLevelGainSingle;
  using Frame::heldRows;
  using Frame::knobPosition;
  using Frame::rowDefault;
  float kept() const {
    float v;
    std::memcpy(&v, this->m_state.reserved, sizeof v);
    return v;
  }
};
using HeldProbe = HeldProbeOf<float, 0>;

struct HeldCase {
  const char* what;
  int32_t code;
  float stored;
  float held;
};
constexpr float kInf = std::numeric_limits<float>::infinity();
const HeldCase kHeldCases[] = {
    {"own code, below", qelParamCode::kStereoDelayLevelLeft, -9.0f, -4.0f},
    {"own code, inside", qelParamCode::kStereoDelayLevelLeft, 2.5f, 2.5f},
    {"own code, at the top", qelParamCode::kStereoDelayLevelLeft, 6.0f, 6.0f},
    {"own code, above", qelParamCode::kStereoDelayLevelLeft, 7.0f, 6.0f},
    // A value that is no number acts as the safe value 0.5, held like any other.
    {"own code, NaN", qelParamCode::kStereoDelayLevelLeft, std::numeric_limits<float>::quiet_NaN(), 0.5f},
    {"own code, +inf", qelParamCode::kStereoDelayLevelLeft, kInf, 0.5f},
    {"own code, -inf", qelParamCode::kStereoDelayLevelLeft, -kInf, 0.5f},
    {"stock code, below", qelParamCode::kOutputLevel, -40.0f, -32.0f},
    {"stock code, inside", qelParamCode::kOutputLevel, 20.0f, 20.0f},
    {"stock code, above", qelParamCode::kOutputLevel, 40.0f, 32.0f},
    {"stock code of its own range, below", qelParamCode::kEffectOutput, -5.0f, -3.0f},
    {"stock code of its own range, above", qelParamCode::kEffectOutput, 5.0f, 3.0f},
};

}  // namespace

TEST(ModelFrame, AHeldValueFollowsItsRowsRange) {
  qelTestEngine engine;
  HeldProbe m(engine);
  HeldProbeOf<double, 1> d(engine);
  for (const HeldCase& c : kHeldCases) {
    EXPECT_EQ(m.heldControl(c.stored, c.code), c.held) << c.what;
    EXPECT_EQ(m.heldLevel(c.stored, c.code), c.held) << c.what;
    EXPECT_EQ(m.heldLevelGain(c.stored, c.code), static_cast<float>(qelDbToLinear(c.held))) << c.what;
    // In the double engine the gain is the conversion's own, never rounded through float;
    // the single form is rounded in both.
    EXPECT_EQ(d.heldLevelGain(c.stored, c.code), qelDbToLinear(c.held)) << c.what;
    EXPECT_EQ(d.heldLevelGainSingle(c.stored, c.code), static_cast<float>(qelDbToLinear(c.held))) << c.what;
    EXPECT_EQ(m.heldLevelGainSingle(c.stored, c.code), m.heldLevelGain(c.stored, c.code)) << c.what;
  }
  // A level keeps silence beyond its range.
  EXPECT_EQ(m.heldLevel(QEL_DB_SILENCE, qelParamCode::kStereoDelayLevelLeft), QEL_DB_SILENCE);
  EXPECT_EQ(m.heldLevelGain(QEL_DB_SILENCE, qelParamCode::kStereoDelayLevelLeft), 0.0f);
  EXPECT_EQ(d.heldLevelGain(QEL_DB_SILENCE, qelParamCode::kStereoDelayLevelLeft), 0.0);
  EXPECT_EQ(d.heldLevelGainSingle(QEL_DB_SILENCE, qelParamCode::kStereoDelayLevelLeft), 0.0f);
  EXPECT_EQ(m.heldControl(QEL_DB_SILENCE, qelParamCode::kStereoDelayLevelLeft), -4.0f);
}

// A row that stores at least a floor: a set of anything up to it keeps the floor (0 and
// 0.01 of the knob keep 1, as 100 times them would be at most 1), and a stored value is held
// in the record's form, from the floor up to the knob's top times the factor.
TEST(ModelFrame, AScaledRowWithAFloorStoresAndHoldsFromTheFloor) {
  qelTestEngine engine;
  HeldProbe m(engine);
  struct Set {
    float value, kept;
  };
  for (const Set c : {Set{0.0f, 1.0f}, Set{0.01f, 1.0f}, Set{-3.0f, 1.0f}, Set{0.02f, 2.0f}, Set{5.0f, 500.0f},
                      Set{10.0f, 1000.0f}}) {
    ASSERT_EQ(m.OnSetValue(qelParamCode::kCompression, c.value, 0, false), 1);
    EXPECT_EQ(m.kept(), c.kept) << "set " << c.value;
  }
  const qelControlRange r = m.heldRows().storedRangeOf(qelParamCode::kCompression);
  EXPECT_EQ(r.lo, 1.0f);
  EXPECT_EQ(r.hi, 1000.0f);
  struct Held {
    float stored, held;
  };
  for (const Held c : {Held{-50.0f, 1.0f}, Held{0.0f, 1.0f}, Held{0.5f, 1.0f}, Held{250.0f, 250.0f},
                       Held{1000.0f, 1000.0f}, Held{3.7e19f, 1000.0f}}) {
    EXPECT_EQ(m.heldRows().stored(c.stored, qelParamCode::kCompression), c.held) << "stored " << c.stored;
  }
  // The knob's own form keeps the row's range, floor or not.
  EXPECT_EQ(m.heldControl(-1.0f, qelParamCode::kCompression), 0.0f);
  EXPECT_EQ(m.heldControl(11.0f, qelParamCode::kCompression), 10.0f);
  // A code without a range has none in the record's form either.
  EXPECT_THROW(m.heldRows().stored(1.0f, qelParamCode::kStereoDelayLevelRight), std::out_of_range);
}

// A row kept as 100 minus its value holds the record's value in that form: a mix of 20..90
// is kept as 10..80, so a stored 0 holds at 10 (the mix's top) and 95 at 80 (its bottom).
TEST(ModelFrame, AComplementRowHoldsTheRecordsValueAsItKeepsIt) {
  const qelParamRow rows[] = {
      qelFloatRow(qelParamCode::kMix, 0, kQelNoAction, qelParamStore::kHundredMinus).ownRange(20.0f, 90.0f, "a test's"),
  };
  const qelHeldRows held(rows, "complement_fake");
  const qelControlRange r = held.storedRangeOf(qelParamCode::kMix);
  EXPECT_EQ(r.lo, 10.0f);
  EXPECT_EQ(r.hi, 80.0f);
  struct Held {
    float stored, held;
  };
  for (const Held c : {Held{0.0f, 10.0f}, Held{45.0f, 45.0f}, Held{95.0f, 80.0f}, Held{-1e9f, 10.0f}}) {
    EXPECT_EQ(held.stored(c.stored, qelParamCode::kMix), c.held) << "stored " << c.stored;
  }
}

// A knob's pot position is its held value across its row's range: the amplifiers' gain and
// volume pots of 0..10 stand at a tenth of the knob, held to 0..1; a range of the row's own
// spans its own travel. The pot wired the other way round runs from 1 down to 0.
TEST(ModelFrame, AKnobPositionIsItsHeldValueAcrossItsRowsRange) {
  qelTestEngine engine;
  HeldProbe m(engine);
  struct Case {
    int32_t code;
    float stored, position, reversed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int32_t pot = qelParamCode::kCompression;             // 0..10
  const int32_t own = qelParamCode::kStereoDelayLevelLeft;    // -4..6
  const Case cases[] = {
      {pot, 5.0f, 0.5f, 0.5f},  {pot, 25.0f, 1.0f, 0.0f},  {pot, -3.0f, 0.0f, 1.0f},  {pot, 7.0f, 0.7f, 0.3f},
      {pot, nan, 0.05f, 0.95f}, {pot, 1e-40f, 0.0f, 1.0f}, {pot, kInf, 0.05f, 0.95f},
      {own, -9.0f, 0.0f, 1.0f}, {own, 1.0f, 0.5f, 0.5f},   {own, 6.0f, 1.0f, 0.0f},   {own, nan, 0.45f, 0.55f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(m.knobPosition(c.stored, c.code), c.position) << c.code << " " << c.stored;
    EXPECT_FLOAT_EQ(m.heldRows().reversedPosition(c.stored, c.code), c.reversed) << c.code << " " << c.stored;
  }
  // Inside 0..10 the position is the knob's tenth to the last bit, as the pots always took it.
  for (const float v : {0.0f, 0.1f, 2.5f, 3.3f, 7.0f, 9.99f, 10.0f})
    EXPECT_EQ(m.knobPosition(v, pot), v / 10.0f) << v;
  EXPECT_THROW(m.knobPosition(1.0f, qelParamCode::kStereoDelayLevelRight), std::out_of_range);
}

// A code without a row, or a free code whose row gives no range, cannot be held: the model
// is at fault, and the hold says so (naming the type and the code) instead of holding the
// value to the -1..-1 of an unfilled range.
TEST(ModelFrame, AHeldCodeWithoutARangeIsAFault) {
  qelTestEngine engine;
  HeldProbe m(engine);
  const int32_t noRow = qelParamCode::kModuleOn;
  const int32_t noRange = qelParamCode::kStereoDelayLevelRight;
  for (const int32_t code : {noRow, noRange}) {
    try {
      m.heldControl(1.0f, code);
      ADD_FAILURE() << "code " << code << " was held";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("held_fake"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(code)), std::string::npos) << e.what();
    }
    EXPECT_THROW(m.heldLevel(1.0f, code), std::out_of_range);
    EXPECT_THROW(m.heldLevelGain(1.0f, code), std::out_of_range);
    EXPECT_THROW(m.heldLevelGainSingle(1.0f, code), std::out_of_range);
  }
  // The stock-code form refuses a free code alike.
  EXPECT_THROW(qelHeldControl(1.0f, noRange), std::out_of_range);
}

// A field the model writes by its own rule starts where its row says; a code without a
// row, or a row without a start, is the model's fault, named as the holds name theirs.
TEST(ModelFrame, ARowsDefaultIsFoundByItsCodeOrRefusedByName) {
  qelTestEngine engine;
  HeldProbe m(engine);
  EXPECT_EQ(m.rowDefault(qelParamCode::kStereoDelayLevelLeft), 1.5f);
  for (const int32_t code : {qelParamCode::kModuleOn, qelParamCode::kOutputLevel}) {
    try {
      m.rowDefault(code);
      ADD_FAILURE() << "code " << code << " gave a default";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("held_fake"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(code)), std::string::npos) << e.what();
    }
  }
}
