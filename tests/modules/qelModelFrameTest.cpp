// The model frame's own slots, on the suite's reference module.

#include "modules/qelModuleParamTables.h"
#include "qelSuiteFakeModule.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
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
