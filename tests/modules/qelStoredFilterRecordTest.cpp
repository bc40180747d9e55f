// A filter record inside a module's record is set by the Tweak filter editor alone: whatever
// a damaged or foreign bank holds in it, the filter sounds as the editor's range ends, the
// level's silence stays silence, and the record keeps the bytes it was given.

#include "dsp/chorus/qelChorusVoiceSettings.h"
#include "dsp/filter/qelFilterSettings.h"
#include "dsp/phaser/qelPhaserSettings.h"
#include "framework/qelNumeric.h"
#include "modules/ambience/qelFx02State.h"
#include "modules/ambience/qelFxVolumeState.h"
#include "modules/ambience/qelReverb2State.h"
#include "modules/ambience/qelTankHead.h"
#include "modules/delay/qelDelayState.h"
#include "modules/equaliser/qelGraphicEqState.h"
#include "modules/kesh/qelKeshParams.h"
#include "modules/modulation/qelChorusState.h"
#include "modules/modulation/qelFx03State.h"
#include "modules/pedals/qelGuvnorSettings.h"
#include "modules/power/power_01State.h"
#include "modules/qelHeldControl.h"
#include "modules/stages/qelHeldFilterRecord.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct HeldCase {
  qelFilterSettings stored;
  qelFilterSettings held;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
  *os << "stored {" << c.stored.frequency << ", " << c.stored.gain << ", " << c.stored.Q << ", " << c.stored.level
      << "}";
}

TEST(HeldFilterRecord, EachFieldTakesTheEditorsRangeEnd) {
  const HeldCase cases[] = {
      {{440.0f, 6.0f, 0.7f, -3.0f, 1}, {440.0f, 6.0f, 0.7f, -3.0f, 1}},
      {{1.0f, -32.0f, 0.1f, 32.0f, 2}, {1.0f, -32.0f, 0.1f, 32.0f, 2}},
      {{0.25f, -40.0f, 0.01f, -40.0f, 3}, {1.0f, -32.0f, 0.1f, -32.0f, 3}},
      {{30000.0f, 40.0f, 50.0f, 40.0f, 4}, {20000.0f, 32.0f, 10.0f, 32.0f, 4}},
      {{-1e30f, -1e30f, -1e30f, -1e30f, 5}, {1.0f, -32.0f, 0.1f, -32.0f, 5}},
      {{1e30f, 1e30f, 1e30f, 1e30f, 6}, {20000.0f, 32.0f, 10.0f, 32.0f, 6}},
      // A number that is none reads as the safe 0.5 (qelSafeFloat), then held.
      {{kNaN, kNaN, kNaN, kNaN, 7}, {1.0f, 0.5f, 0.5f, 0.5f, 7}},
      // The silence value is a level no slider gives and stays silence.
      {{1000.0f, 0.0f, 1.0f, QEL_DB_SILENCE, 1}, {1000.0f, 0.0f, 1.0f, QEL_DB_SILENCE, 1}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    const qelFilterSettings h = qelHeldFilterRecord(c.stored);
    EXPECT_EQ(h.frequency, c.held.frequency);
    EXPECT_EQ(h.gain, c.held.gain);
    EXPECT_EQ(h.Q, c.held.Q);
    EXPECT_EQ(h.level, c.held.level);
    EXPECT_EQ(h.type, c.stored.type);
  }
}

// Where a module's record keeps a filter record the filter editor sets, and what else the
// record needs for that filter to be heard (a switch on, a depth or an echo turned up).
struct Word {
  size_t at = 0;  // 0: none
  uint32_t bits = 0;
};
constexpr Word on(size_t at) { return {at, static_cast<uint32_t>(QEL_SWITCH_ON)}; }
constexpr Word value(size_t at, float v) { return {at, std::bit_cast<uint32_t>(v)}; }

struct FilterPlace {
  const char* type;
  size_t at;
  Word heard[2] = {};
};

void PrintTo(const FilterPlace& p, std::ostream* os) { *os << p.type << " filter record at " << p.at; }

constexpr size_t kSlot = sizeof(qelFilterSettingsSlot);
constexpr size_t kChorusColour = offsetof(qelChorusState, voice) + offsetof(qelChorusVoiceSettings, colorFilter1);
constexpr size_t kKeshIO = offsetof(qelKeshParams, signalIO);
constexpr size_t kKeshInput = kKeshIO + offsetof(qelSignalIOSettings, inputSection);
constexpr size_t kKeshInputOn = kKeshIO + offsetof(qelSignalIOSettings, inputOn);
constexpr size_t kKeshOutput = kKeshIO + offsetof(qelSignalIOSettings, outputSection) + kSlot;
constexpr size_t kKeshOutputOn = kKeshIO + offsetof(qelSignalIOSettings, outputOn) + sizeof(int32_t);

const FilterPlace kPlaces[] = {
    {"delay2", offsetof(qelDelayState, tapFilter1)},
    {"delay2", offsetof(qelDelayState, tapFilter2)},
    {"fx_02",
     offsetof(qelFx02State, echoFilter),
     {value(offsetof(qelFx02State, echoAmount), 0.0f), value(offsetof(qelFx02State, echoTime), 20.0f)}},
    {"fx_02", offsetof(qelFx02State, head) + offsetof(qelTankHead, character)},
    {"reverb_2",
     offsetof(qelReverb2State, head) + offsetof(qelTankHead, character),
     {value(offsetof(qelReverb2State, head) + offsetof(qelTankHead, predelay), 0.0f)}},
    {"power_01", offsetof(power_01State, character1)},
    {"power_01", offsetof(power_01State, character2)},
    {"chorus", kChorusColour},
    {"fx_volume", offsetof(qelFxVolumeState, ambienceColoring)},
    {"fx_03", offsetof(qelFx03State, phaser) + offsetof(qelPhaserSettings, colorFilter)},
    {"ped_guvnor", offsetof(qelGuvnorSettings, preShape)},
    {"ped_guvnor", offsetof(qelGuvnorSettings, postFilter)},
    {"fx_gr8", offsetof(qelGraphicEqState, bands) + 3 * kSlot},
    {"amp_brennixKesh", kKeshInput, {on(kKeshInputOn)}},
    {"amp_brennixKesh", kKeshOutput, {on(kKeshOutputOn)}},
};

// One field of a filter record, a stored value beyond the editor's range on either side,
// and the end it is to sound as.
struct Beyond {
  const char* field;
  size_t at;
  float stored;
  float end;
};

constexpr qelControlRange kHz = kQelFilterEditorFrequencyRange;
constexpr qelControlRange kGain = kQelFilterEditorGainRange;
constexpr qelControlRange kQ = kQelFilterEditorQRange;
constexpr size_t kFrequencyAt = offsetof(qelFilterSettings, frequency);
constexpr size_t kGainAt = offsetof(qelFilterSettings, gain);
constexpr size_t kQAt = offsetof(qelFilterSettings, Q);
constexpr size_t kLevelAt = offsetof(qelFilterSettings, level);

const Beyond kBeyond[] = {
    {"frequency", kFrequencyAt, 0.25f, kHz.lo},   {"frequency", kFrequencyAt, -1e9f, kHz.lo},
    {"frequency", kFrequencyAt, 30000.0f, kHz.hi}, {"frequency", kFrequencyAt, 1e30f, kHz.hi},
    {"gain", kGainAt, -1e9f, kGain.lo},           {"gain", kGainAt, 1e30f, kGain.hi},
    {"Q", kQAt, 0.01f, kQ.lo},                    {"Q", kQAt, -1e9f, kQ.lo},
    {"Q", kQAt, 50.0f, kQ.hi},                    {"Q", kQAt, 1e30f, kQ.hi},
    {"level", kLevelAt, -1e9f, kGain.lo},         {"level", kLevelAt, 1e30f, kGain.hi},
};

constexpr int32_t kFrames = 4096;

class StoredFilterRecord : public qelEveryTypeTest {};

// The type's default record with what the place needs to be heard.
std::vector<uint8_t> recordWithFilterOn(const MODULE_CORE_INFO& type, const FilterPlace& p) {
  std::vector<uint8_t> record = qelDefaultRecord(type);
  for (const Word& w : p.heard)
    if (w.at != 0) std::memcpy(record.data() + w.at, &w.bits, sizeof w.bits);
  return record;
}

template <typename T, int P>
void expectSoundsAsTheEnd(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, const FilterPlace& p,
                          const Beyond& b) {
  const size_t at = p.at + b.at;
  const qelSuiteSignal<T> beyond = qelPlayRecord<T, P>(type, qelRecordWith(record, at, b.stored), kFrames);
  const qelSuiteSignal<T> end = qelPlayRecord<T, P>(type, qelRecordWith(record, at, b.end), kFrames);
  EXPECT_TRUE(beyond == end) << qelEngineName(P) << ": the " << b.field << " stored as " << b.stored
                             << " does not sound as " << b.end;
}

TEST_F(StoredFilterRecord, AFieldBeyondTheEditorsRangeSoundsAsItsEnd) {
  for (const FilterPlace& p : kPlaces) {
    SCOPED_TRACE(::testing::PrintToString(p));
    const MODULE_CORE_INFO* type = qelSuiteTypeNamed(p.type);
    ASSERT_NE(type, nullptr) << p.type;
    const std::vector<uint8_t> record = recordWithFilterOn(*type, p);
    ASSERT_LE(p.at + sizeof(qelFilterSettings), record.size());
    // The place is a filter that runs: its corner moved to the range's end is heard.
    const qelSuiteSignal<float> plain = qelPlayRecord<float, 0>(*type, record, kFrames);
    const qelSuiteSignal<float> moved = qelPlayRecord<float, 0>(*type, qelRecordWith(record, p.at + kFrequencyAt, kHz.hi), kFrames);
    EXPECT_TRUE(plain != moved) << "no filter runs from this record";
    for (const Beyond& b : kBeyond) {
      expectSoundsAsTheEnd<float, 0>(*type, record, p, b);
      expectSoundsAsTheEnd<double, 1>(*type, record, p, b);
    }
  }
}

TEST_F(StoredFilterRecord, TheRecordKeepsWhatItWasGiven) {
  for (const FilterPlace& p : kPlaces) {
    SCOPED_TRACE(::testing::PrintToString(p));
    const MODULE_CORE_INFO* type = qelSuiteTypeNamed(p.type);
    ASSERT_NE(type, nullptr) << p.type;
    std::vector<uint8_t> record = recordWithFilterOn(*type, p);
    for (const Beyond& b : {kBeyond[3], kBeyond[9]}) record = qelRecordWith(record, p.at + b.at, b.stored);
    qelSuiteRunner<float, 0> r(*type, kQelStoredRate);
    ASSERT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1);
    r.module->prepare();
    const std::vector<uint8_t> out = r.module->OnGetPreset();
    EXPECT_EQ(qelFloatIn(out, p.at + kFrequencyAt), 1e30f);
    EXPECT_EQ(qelFloatIn(out, p.at + kQAt), 1e30f);
  }
}

}  // namespace
