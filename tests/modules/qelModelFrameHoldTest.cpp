// The model frame's held view of its record: what processing reads is every described field
// held to its control's range, while the record keeps, and gives back, what was stored.

#include "engine/qelParamCodes.h"
#include "framework/qelChainChanges.h"
#include "framework/qelNumeric.h"
#include "modules/qelcModelFrame.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace {

namespace pc = qelParamCode;

struct HoldRecord {
  float mix;           // 0..100 as it comes
  float levelDb;       // a level: -32..32 dB, silence kept
  float compression;   // 0..10 kept a hundred times over
  float feedback;      // 0..90 kept as 100 minus it
  int32_t taps;        // an int knob of 1..4: the model's
  float gain[2];       // one place per channel, 0..10
  float eqGain;        // a knob of -12..12 a Tweak editor sets over -32..32
  int32_t bypass;      // a switch word: the model's
  float unheld;        // no row describes it
};

constexpr qelParamRow kHoldRows[] = {
    qelFloatRow(pc::kMix, offsetof(HoldRecord, mix), kQelNoAction).ownRange(0.0f, 100.0f, "a test's"),
    qelFloatRow(pc::kOutputLevel, offsetof(HoldRecord, levelDb), kQelNoAction),
    qelFloatRow(pc::kCompression, offsetof(HoldRecord, compression), kQelNoAction, qelParamStore::kScaled, 100.0f)
        .ownRange(0.0f, 10.0f, "a test's"),
    qelFloatRow(pc::kFeedback, offsetof(HoldRecord, feedback), 1, qelParamStore::kHundredMinus)
        .ownRange(0.0f, 90.0f, "a test's"),
    qelParamRow{pc::kDelayMs, false, {offsetof(HoldRecord, taps), offsetof(HoldRecord, taps)}, 1.0f, kQelNoAction,
                qelParamStore::kInt}
        .ownRange(1.0f, 4.0f, "a test's"),
    qelParamRow{pc::kGain1, false, {offsetof(HoldRecord, gain), offsetof(HoldRecord, gain) + 4}, 1.0f, 2}
        .ownRange(0.0f, 10.0f, "a test's"),
    qelFloatRow(pc::kEqGain[0], offsetof(HoldRecord, eqGain), kQelNoAction)
        .ownRange(-12.0f, 12.0f, "a test's")
        .editorSets(-32.0f, 32.0f),
    qelSwitchRow(pc::kFeature1, offsetof(HoldRecord, bypass), kQelNoAction),
};

struct HoldTraits {
  using State = HoldRecord;
  static constexpr const char* kTypeName = "hold_fake";
  static constexpr int32_t kCategory = 6;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr bool kGuardedRecord = true;
  static const std::span<const qelParamRow> kParamRows;
};
const std::span<const qelParamRow> HoldTraits::kParamRows = kHoldRows;

// Records what its actions and its prepare step read; its prepare runs the rows' actions.
template <typename T, int P>
class HoldProbe : public qelcModelFrame<T, P, HoldTraits> {
  using Frame = qelcModelFrame<T, P, HoldTraits>;

 public:
  using Frame::Frame;
  HoldRecord& view() { return this->m_state; }
  int channel = 0;
  std::vector<float> actionValues;
  float preparedFeedback = -1.0f;

 protected:
  void writeDefaults() override {
    this->m_state = HoldRecord{};
    this->m_state.taps = 1;
  }
  void processBlock(typename Frame::Block, int32_t, int32_t) override {}
  int paramChannel() const override { return channel; }
  void paramStored(const qelParamRow& row, float value, int32_t, bool) override {
    actionValues.push_back(value);
    actionCodes.push_back(row.code);
  }
  void OnPrepare() override {
    preparedFeedback = this->m_state.feedback;
    this->reapplyRows();
  }

 public:
  std::vector<int32_t> actionCodes;
};

std::vector<uint8_t> bytesOf(const HoldRecord& r) {
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  return {b, b + sizeof r};
}

// r copied into the probe as a preset; its bytes.
template <typename T, int P>
std::vector<uint8_t> loadInto(HoldProbe<T, P>& m, const HoldRecord& r) {
  const std::vector<uint8_t> bytes = bytesOf(r);
  m.OnSetPreset(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

struct HeldField {
  const char* what;
  size_t offset;
  float stored;
  float held;  // as the view keeps it, in the record's form
};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const HeldField kFields[] = {
    {"a mix far above", offsetof(HoldRecord, mix), 1e9f, 100.0f},
    {"a mix far below", offsetof(HoldRecord, mix), -1e30f, 0.0f},
    {"a mix inside", offsetof(HoldRecord, mix), 37.25f, 37.25f},
    {"a mix that is no number", offsetof(HoldRecord, mix), kNaN, 0.5f},
    {"a level above the stock range", offsetof(HoldRecord, levelDb), 1e9f, 32.0f},
    {"a level at silence", offsetof(HoldRecord, levelDb), QEL_DB_SILENCE, QEL_DB_SILENCE},
    {"a scaled knob above, in the record's form", offsetof(HoldRecord, compression), 5000.0f, 1000.0f},
    {"a scaled knob inside", offsetof(HoldRecord, compression), 250.0f, 250.0f},
    {"a complement below its form", offsetof(HoldRecord, feedback), -3.0f, 10.0f},
    {"a complement above its form", offsetof(HoldRecord, feedback), 1e30f, 100.0f},
    {"the first channel's place", offsetof(HoldRecord, gain), 11.0f, 10.0f},
    {"the second channel's place", offsetof(HoldRecord, gain) + 4, -1e9f, 0.0f},
    {"an editor's gain beyond the knob", offsetof(HoldRecord, eqGain), 20.0f, 20.0f},
    {"an editor's gain beyond the editor", offsetof(HoldRecord, eqGain), -1e9f, -32.0f},
    {"a field no row describes", offsetof(HoldRecord, unheld), 1e9f, 1e9f},
};

float floatAt(const void* record, size_t offset) {
  float v;
  std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
  return v;
}

}  // namespace

// Every described field enters the view held, in both engines; the record gives back the
// stored bytes, each field as it was stored.
TEST(ModelFrame, AStoredRecordIsHeldInTheViewAndKeptAsStored) {
  qelTestEngine engine;
  HoldProbe<float, 0> f(engine);
  HoldProbe<double, 1> d(engine);
  for (const HeldField& c : kFields) {
    HoldRecord stored{};
    stored.taps = 2;
    std::memcpy(reinterpret_cast<uint8_t*>(&stored) + c.offset, &c.stored, 4);
    const std::vector<uint8_t> bytes = loadInto(f, stored);
    loadInto(d, stored);
    EXPECT_EQ(f.OnGetPreset(), bytes) << c.what;
    EXPECT_EQ(d.OnGetPreset(), bytes) << c.what;
    for (const void* view : {static_cast<const void*>(&f.view()), static_cast<const void*>(&d.view())}) {
      const float v = floatAt(view, c.offset);
      EXPECT_EQ(std::memcmp(&v, &c.held, 4), 0) << c.what << ": held " << v << ", expected " << c.held;
    }
  }
}

// An int word and a switch word are the model's; a get reads the stored value back, not
// the held one.
TEST(ModelFrame, IntAndSwitchWordsAreTheModelsAndAGetReadsWhatWasStored) {
  qelTestEngine engine;
  HoldProbe<float, 0> m(engine);
  HoldRecord stored{};
  stored.taps = 9;
  stored.bypass = 12345;
  stored.mix = 1e9f;
  loadInto(m, stored);
  EXPECT_EQ(m.view().taps, 9);
  EXPECT_EQ(m.view().bypass, 12345);
  float value = 0.0f;
  int32_t steps = 0;
  bool on = false;
  EXPECT_EQ(m.OnGetValue(pc::kMix, &value, &steps, &on), 1);
  EXPECT_EQ(value, 1e9f);
  EXPECT_EQ(m.OnGetValue(pc::kDelayMs, &value, &steps, &on), 1);
  EXPECT_EQ(steps, 9);
  stored.taps = -7;
  loadInto(m, stored);
  EXPECT_EQ(m.view().taps, -7);
}

// A set beyond the range stores what it was given, and the row's action takes the held
// value; within the range the action takes the value as it came. The channel's place is
// the one the model names.
TEST(ModelFrame, ASetStoresItsValueAndItsActionTakesTheHeldValue) {
  qelTestEngine engine;
  HoldProbe<float, 0> m(engine);
  m.OnSetPreset(nullptr, 0);
  m.channel = 1;
  EXPECT_EQ(m.OnSetValue(pc::kGain1, 25.0f, 0, false), 1);
  EXPECT_EQ(m.OnSetValue(pc::kGain1, 7.5f, 0, false), 1);
  EXPECT_EQ(m.actionValues, (std::vector<float>{10.0f, 7.5f}));
  EXPECT_EQ(m.view().gain[1], 7.5f);
  EXPECT_EQ(m.OnSetValue(pc::kGain1, -3.0f, 0, false), 1);
  EXPECT_EQ(m.view().gain[1], 0.0f);
  float value = 1.0f;
  EXPECT_EQ(m.OnGetValue(pc::kGain1, &value, nullptr, nullptr), 1);
  EXPECT_EQ(value, -3.0f) << "the record keeps what was set";
  EXPECT_EQ(m.view().gain[0], 0.0f) << "the other channel's place is untouched";
}

// The prepare step reads the view and its own re-applying set leaves the stored record
// alone; what an editor writes into the view before the prepare reaches the stored record.
TEST(ModelFrame, ThePrepareStepReadsTheViewAndKeepsTheStoredRecord) {
  qelTestEngine engine;
  HoldProbe<float, 0> m(engine);
  HoldRecord stored{};
  stored.taps = 2;
  stored.feedback = -50.0f;  // a feedback of 150, beyond the knob's 90
  const std::vector<uint8_t> bytes = loadInto(m, stored);
  m.prepare();
  EXPECT_EQ(m.preparedFeedback, 10.0f);
  EXPECT_EQ(m.OnGetPreset(), bytes);
  m.unprepare();
  m.view().mix = 42.0f;  // as a Tweak editor writes its record
  m.prepare();
  stored.mix = 42.0f;
  EXPECT_EQ(m.OnGetPreset(), bytesOf(stored));
}

// The prepare step sets nothing: each row with an action runs it once, in table order, with
// the value its field holds; the stored record keeps every byte and no chain change is marked.
TEST(ModelFrame, ThePrepareStepRunsEachRowsActionOnceWithItsHeldValueAndSetsNothing) {
  qelTestEngine engine;
  HoldProbe<double, 1> m(engine);
  HoldRecord stored{};
  stored.taps = 2;
  stored.feedback = -50.0f;  // a feedback of 150: held to the knob's 90
  stored.gain[0] = 11.0f;    // held to 10
  stored.gain[1] = 3.0f;
  const std::vector<uint8_t> bytes = loadInto(m, stored);
  const uint64_t changes = qelChainChanges::count();
  m.prepare();
  EXPECT_EQ(qelChainChanges::count(), changes);
  EXPECT_EQ(m.actionCodes, (std::vector<int32_t>{pc::kFeedback, pc::kGain1}));
  EXPECT_EQ(m.actionValues, (std::vector<float>{90.0f, 10.0f}));
  EXPECT_EQ(m.OnGetPreset(), bytes);
  // The other channel's place, once the model reads from it.
  m.unprepare();
  m.channel = 1;
  m.actionValues.clear();
  m.actionCodes.clear();
  m.prepare();
  EXPECT_EQ(m.actionValues, (std::vector<float>{90.0f, 3.0f}));
  EXPECT_EQ(m.OnGetPreset(), bytes);
}

// A get reads its one field: what an editor wrote into the view is what it answers, and the
// stored record then keeps it; a set holds only its own field.
TEST(ModelFrame, AGetAnswersAnEditorsEditAndASetHoldsOnlyItsField) {
  qelTestEngine engine;
  HoldProbe<float, 0> m(engine);
  HoldRecord stored{};
  stored.taps = 2;
  stored.mix = 1e9f;
  loadInto(m, stored);
  m.view().compression = 700.0f;  // as the Tweak editor writes it: 7 on the knob
  float v = -1.0f;
  m.getFloat(pc::kCompression, &v);
  EXPECT_EQ(v, 7.0f);
  m.setFloat(pc::kGain1, 20.0f);
  EXPECT_EQ(m.view().gain[0], 10.0f);
  EXPECT_EQ(m.view().mix, 100.0f);
  HoldRecord expected = stored;
  expected.compression = 700.0f;
  expected.gain[0] = 20.0f;
  EXPECT_EQ(m.OnGetPreset(), bytesOf(expected));
}

// Each form a row keeps its value in: a set stores the word the form names, the view holds
// it unmoved inside the range, and a get gives the value back. The common knob (a plain
// float, no divisor) and every other form take their own paths through the set and the get.
TEST(ModelFrame, EachStoreFormKeepsItsWordAndAGetGivesItsValueBack) {
  constexpr qelParamRow kFormRows[] = {
      qelFloatRow(pc::kMix, offsetof(HoldRecord, mix), 1).ownRange(0.0f, 100.0f, "a test's"),
      qelFloatRow(pc::kDepth, offsetof(HoldRecord, levelDb), 1, qelParamStore::kPlain, 10.0f)
          .ownRange(0.0f, 100.0f, "a test's"),
      qelFloatRow(pc::kCompression, offsetof(HoldRecord, compression), 1, qelParamStore::kScaled, 100.0f)
          .ownRange(0.0f, 10.0f, "a test's"),
      qelFloatRow(pc::kFeedback, offsetof(HoldRecord, feedback), 1, qelParamStore::kHundredMinus)
          .ownRange(0.0f, 90.0f, "a test's"),
      qelFloatRow(pc::kGain1, offsetof(HoldRecord, gain), 1, qelParamStore::kReciprocal, 4.0f)
          .ownRange(0.0f, 40.0f, "a test's"),
      qelFloatRow(pc::kGain2, offsetof(HoldRecord, eqGain), 1).ownRange(0.0f, 10.0f, "a test's").storesAtLeast(1.0f),
      qelParamRow{pc::kDelayMs, false, {offsetof(HoldRecord, taps), offsetof(HoldRecord, taps)}, 1.0f, 1,
                  qelParamStore::kInt}
          .ownRange(1.0f, 4.0f, "a test's"),
      qelSwitchRow(pc::kFeature1, offsetof(HoldRecord, bypass), 1),
      qelSwitchRow(pc::kFeature2, offsetof(HoldRecord, unheld), 1, qelParamStore::kZeroWhenOn),
  };
  struct Form {
    const char* what;
    int32_t code;
    size_t offset;
    float value;
    int32_t intValue;
    bool on;
    uint32_t word;  // the word the record keeps (a float's bits, or an int)
    float readValue;
  };
  const auto bits = [](float v) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    return w;
  };
  const Form kForms[] = {
      {"a plain knob", pc::kMix, offsetof(HoldRecord, mix), 37.25f, 0, false, bits(37.25f), 37.25f},
      {"a plain knob in tenths", pc::kDepth, offsetof(HoldRecord, levelDb), 5.0f, 0, false, bits(0.5f), 5.0f},
      {"a scaled knob", pc::kCompression, offsetof(HoldRecord, compression), 2.5f, 0, false, bits(250.0f), 2.5f},
      {"a complement", pc::kFeedback, offsetof(HoldRecord, feedback), 30.0f, 0, false, bits(70.0f), 30.0f},
      {"a reciprocal", pc::kGain1, offsetof(HoldRecord, gain), 8.0f, 0, false, bits(2.0f), 8.0f},
      {"a plain knob at its floor", pc::kGain2, offsetof(HoldRecord, eqGain), 0.5f, 0, false, bits(1.0f), 1.0f},
      {"a plain knob above its floor", pc::kGain2, offsetof(HoldRecord, eqGain), 3.0f, 0, false, bits(3.0f), 3.0f},
      {"an int knob", pc::kDelayMs, offsetof(HoldRecord, taps), 0.0f, 3, false, 3u, 0.0f},
      {"a switch on", pc::kFeature1, offsetof(HoldRecord, bypass), 0.0f, 0, true, static_cast<uint32_t>(QEL_SWITCH_ON), 0.0f},
      {"a switch off", pc::kFeature1, offsetof(HoldRecord, bypass), 0.0f, 0, false, static_cast<uint32_t>(QEL_SWITCH_OFF), 0.0f},
      {"a first choice on", pc::kFeature2, offsetof(HoldRecord, unheld), 0.0f, 0, true, 0u, 0.0f},
      {"a first choice off", pc::kFeature2, offsetof(HoldRecord, unheld), 0.0f, 0, false, 1u, 0.0f},
  };
  qelTestEngine engine;
  for (const Form& c : kForms) {
    HoldProbe<float, 0> m(engine);
    m.answerFromRows(kFormRows);
    m.OnSetPreset(nullptr, 0);
    ASSERT_EQ(m.OnSetValue(c.code, c.value, c.intValue, c.on), 1) << c.what;
    const std::vector<uint8_t> stored = m.OnGetPreset();
    uint32_t word;
    std::memcpy(&word, stored.data() + c.offset, 4);
    EXPECT_EQ(word, c.word) << c.what;
    uint32_t viewWord;
    std::memcpy(&viewWord, reinterpret_cast<const uint8_t*>(&m.view()) + c.offset, 4);
    EXPECT_EQ(viewWord, c.word) << c.what << ": inside its range the view keeps the stored word";
    float value = -1.0f;
    int32_t intValue = -1;
    bool on = !c.on;
    ASSERT_EQ(m.OnGetValue(c.code, &value, &intValue, &on), 1) << c.what;
    if (c.code == pc::kDelayMs) {
      EXPECT_EQ(intValue, c.intValue) << c.what;
    } else if (c.code == pc::kFeature1 || c.code == pc::kFeature2) {
      EXPECT_EQ(on, c.on) << c.what;
    } else {
      EXPECT_EQ(value, c.readValue) << c.what;
    }
  }
}
