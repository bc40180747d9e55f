// Every float a program's record holds, its knobs' fields and the fields no knob has (a
// tube stage's record, a filter's, a supply's, a Tweak value), may hold a moderate value
// no control sets: a hand-made bank, one from elsewhere, a value off by a sign. Whatever
// one such field holds, the program's output stays a number, in either engine. Its words
// that hold whole numbers (modes, choices, counts) may hold any other, and are read as
// safely. The walks take every slot of each registered type's default record, so a new
// record is covered by its registration alone.

#include "dsp/tube/qelTubeStageParams.h"
#include "modules/dynamics/qelTubeCompressorState.h"
#include "modules/lorimer/qelLorimerParams.h"
#include "modules/power/power_01State.h"
#include "modules/utility/qelTubeModuleState.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The walk plays each record for 1024 frames: a field that turns the output to no number at
// once shows there. A stage whose loop runs away later (the first Lorimer stage's bias
// adjust at -11, after 1024 frames in the float engine) is a named case below, played as
// long as it was seen: 2048 frames.
constexpr int32_t kWalkFrames = 1024;
constexpr int32_t kSeenFrames = 2048;

// Moderate values either side of zero, outside most ranges: a level or a frequency off by
// its sign, and the edges where a tube stage's clip limit (-3) and a bias adjust (-11) met
// a division by zero. The first kReadingValues also tell whether the record's sound reads
// the field at all: a field whose output stays bit for bit the default record's under each
// of them is not tried further (another channel's place, reserved bytes), which keeps the
// amplifiers' hundreds of fields quick.
constexpr float kModerate[] = {-3.0f, 1000.0f, -11.0f, -1000.0f, -12.0f};
constexpr size_t kReadingValues = 2;

// The output of the record with v at at; a failure names what turned no number.
template <typename T, int P>
qelSuiteSignal<T> expectFinite(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, size_t at, float v,
                               int32_t frames) {
  const qelSuiteSignal<T> out = qelPlayRecord<T, P>(type, qelRecordWith(record, at, v), frames);
  const qelLoudness l = qelLoudnessOf(out, 0);
  if (l.notFinite > 0) {
    std::ostringstream what;
    what << type.sname << " record offset " << at << " (default " << qelFloatIn(record, at) << ") stored " << v
         << " (" << qelEngineName(P) << "): " << l.notFinite << " of " << l.samples << " samples not finite";
    ADD_FAILURE() << what.str();
  }
  return out;
}

class StoredFieldsStayFinite : public qelEveryTypeTest {};

TEST_P(StoredFieldsStayFinite, EveryFloatFieldAtModerateValuesOutsideItsRange) {
  const MODULE_CORE_INFO& type = GetParam();
  const std::vector<uint8_t> record = qelDefaultRecord(type);
  const qelSuiteSignal<float> plain = qelPlayRecord<float, 0>(type, record, kWalkFrames);
  for (size_t at = 0; at + 4 <= record.size(); at += 4) {
    if (!qelSlotHoldsAFloat(record, at)) continue;
    bool read = false;
    for (size_t k = 0; k < std::size(kModerate); ++k) {
      if (k == kReadingValues && !read) break;
      read |= expectFinite<float, 0>(type, record, at, kModerate[k], kWalkFrames) != plain;
    }
    if (read)
      for (const float v : kModerate) expectFinite<double, 1>(type, record, at, v, kWalkFrames);
  }
}

// A word that holds a whole number (a mode, a choice, a switch, a count) may hold any
// other: one below zero, one far beyond its steps. The model reads it safely: no read
// outside its tables (the sanitizers see one), and an output that stays a number.
constexpr int32_t kWholeBeyond[] = {-1, 1 << 16, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()};

template <typename T, int P>
void expectFiniteWord(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, size_t at, int32_t word) {
  std::vector<uint8_t> r = record;
  std::memcpy(r.data() + at, &word, 4);
  const qelLoudness l = qelLoudnessOf(qelPlayRecord<T, P>(type, r, kWalkFrames), 0);
  EXPECT_EQ(l.notFinite, 0u) << type.sname << " record offset " << at << " (holding the whole number "
                             << qelWordIn(record, at) << ") stored " << word << " (" << qelEngineName(P) << ")";
}

TEST_P(StoredFieldsStayFinite, EveryWholeNumberWordAtValuesBeyondItsSteps) {
  const MODULE_CORE_INFO& type = GetParam();
  const std::vector<uint8_t> record = qelDefaultRecord(type);
  for (size_t at = 0; at + 4 <= record.size(); at += 4) {
    if (qelSlotHoldsAFloat(record, at)) continue;  // zero words are walked as floats above
    for (const int32_t word : kWholeBeyond) {
      expectFiniteWord<float, 0>(type, record, at, word);
      expectFiniteWord<double, 1>(type, record, at, word);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, StoredFieldsStayFinite, ::testing::ValuesIn(qelSuiteModuleTypes()),
                         qelSuiteTypeLabel);

// The fields that were seen to turn the output to no number, at the exact values that did
// it and beside them, each where its record keeps it.
struct NamedField {
  const char* type;
  size_t at;
  size_t seenAt;  // the record offset the field was reported at (0: reported by its name)
  float value;
};

void PrintTo(const NamedField& f, std::ostream* os) { *os << f.type << " offset " << f.at << " at " << f.value; }

constexpr size_t kClip = offsetof(qelTubeStageParams, fClipLimit);
constexpr size_t kBias = offsetof(qelTubeStageParams, fBiasAdjust);
constexpr size_t kLorimerV1ABias = offsetof(qelLorimerParams, tubeV1A) + kBias;
constexpr size_t kLorimerV1BBias = offsetof(qelLorimerParams, tubeV1B) + kBias;

const NamedField kNamedFields[] = {
    {"power_01", offsetof(power_01State, inputStage) + kClip, 168, -3.0f},
    {"power_01", offsetof(power_01State, triodeStage) + kClip, 348, -3.0f},
    {"compressor_tube", offsetof(qelTubeCompressorState, inputStage) + kClip, 96, -3.0f},
    {"utl_tube", offsetof(qelTubeModuleState, tubeParams) + kClip, 84, -3.0f},
    {"amp_brennixLorimer", kLorimerV1ABias, 0, -11.0f},
    {"pre_brennixLorimer", kLorimerV1ABias, 0, -11.0f},
    {"amp_brennixLorimer", kLorimerV1ABias, 0, -2.99f},
    {"amp_brennixLorimer", kLorimerV1ABias, 0, -3.01f},
    {"amp_brennixLorimer", kLorimerV1ABias, 0, -10.5f},
    {"amp_brennixLorimer", kLorimerV1ABias, 0, -12.0f},
    // The walk found the second stage's alike, in both engines over 2048 frames.
    {"amp_brennixLorimer", kLorimerV1BBias, 248, -12.0f},
    {"pre_brennixLorimer", kLorimerV1BBias, 248, -12.0f},
};

// Over the table of cases, with the data folder as for every type.
class StoredFieldsStayFiniteAtTheValuesSeen : public qelEveryTypeTest {};

TEST_F(StoredFieldsStayFiniteAtTheValuesSeen, TheOutputIsANumber) {
  for (const NamedField& f : kNamedFields) {
    SCOPED_TRACE(::testing::PrintToString(f));
    const MODULE_CORE_INFO* type = qelSuiteTypeNamed(f.type);
    ASSERT_NE(type, nullptr) << f.type;
    if (f.seenAt != 0) {
      EXPECT_EQ(f.at, f.seenAt) << f.type << ": the field moved in the record";
    }
    const std::vector<uint8_t> record = qelDefaultRecord(*type);
    ASSERT_LE(f.at + 4, record.size()) << f.type;
    expectFinite<float, 0>(*type, record, f.at, f.value, kSeenFrames);
    expectFinite<double, 1>(*type, record, f.at, f.value, kSeenFrames);
  }
}

}  // namespace
