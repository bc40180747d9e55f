// A program's record may hold anything in a knob's field: a damaged bank, a hand-made one,
// one from elsewhere. Whatever a row's field holds, the program plays no louder than the
// knob's own control can make it play, from the first sample after the load on, in either
// engine. Every registered type is walked through its table, so a new knob is covered by
// its row alone.

#include "modules/qelHeldControl.h"
#include "modules/qelModuleParamTables.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A tenth of a second: the load's burst, a pluck's attack and its first ringing.
constexpr int32_t kFrames = 4410;
// The first 10 ms after the load, where a burst from a smoothed control starting at the
// stored value falls (such bursts last 4-7 ms).
constexpr size_t kBurstFrames = 441;

// Far beyond every control's range, of either sign, and no number at all.
constexpr float kFarBeyond[] = {1.0e9f,
                                -1.0e9f,
                                1.0e30f,
                                -1.0e30f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()};

// A stored value held to the range sounds exactly as a setting inside it, and the
// references take the settings a hold lands on (the ends, and what a value that is no
// number is made), so a working hold passes with any margin. The margin of 1% keeps two
// runs that settle apart by an ulp (a tube stage's bias loop) from failing on rounding;
// the floor keeps an output silent at every setting (a tuner muted, a branch not heard)
// from failing on the least noise. An unheld field is louder by 2% to 10^29 times.
constexpr double kMargin = 1.01;
constexpr double kFloor = 1e-6;

bool louderThan(const qelLoudness& out, const qelLoudness& loudest) {
  const auto over = [](double v, double ref) { return v > kMargin * ref + kFloor; };
  return out.notFinite > 0 || over(out.peak, loudest.peak) || over(out.burstRms, loudest.burstRms) ||
         over(out.restRms, loudest.restRms);
}

// What the field's controls reach: the knob's range, and where a Tweak editor also sets the
// field (the row says so, .editorSets), the wider of the two.
qelControlRange reachOf(const qelParamRow& row, const qelParamDescription& d) {
  if (std::isnan(row.look.fEditorMin) || std::isnan(row.look.fEditorMax)) return {d.fMin, d.fMax};
  return {std::min(d.fMin, row.look.fEditorMin), std::max(d.fMax, row.look.fEditorMax)};
}

// One place in the record a row keeps its value in, with what its control can set there.
struct KnobField {
  const MODULE_CORE_INFO* type;
  const qelParamRow* row;
  int channel;  // which of the row's places
  size_t at;
  qelControlRange range;
  float fDefault;
};

// The default record with value set by the field's control: as its row stores it, or for
// a row the model keeps by its own rule, as the model's setter leaves the record.
std::vector<uint8_t> recordAt(const std::vector<uint8_t>& record, const KnobField& f, float value) {
  if (f.row->store == qelParamStore::kByModel) {
    qelSuiteRunner<float, 0> r(*f.type, kQelStoredRate);
    r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size()));
    r.module->OnSetValue(f.row->code, value, static_cast<int32_t>(value), value != 0.0f);
    return r.module->OnGetPreset();
  }
  std::vector<uint8_t> r = record;
  qelStoreParam(r.data(), *f.row, f.channel, value, value != 0.0f);
  return r;
}

// The places of a row: the row's own, or for a row the model keeps by its own rule, every
// float slot its setter writes apart at the range's two ends.
std::vector<size_t> placesOf(const KnobField& knob, const std::vector<uint8_t>& record) {
  if (knob.row->store != qelParamStore::kByModel) return {knob.at};
  const std::vector<uint8_t> lo = recordAt(record, knob, knob.range.lo), hi = recordAt(record, knob, knob.range.hi);
  std::vector<size_t> places;
  for (size_t at = 0; at + 4 <= record.size(); at += 4)
    if (std::memcmp(lo.data() + at, hi.data() + at, 4) != 0 && qelSlotHoldsAFloat(lo, at)) places.push_back(at);
  return places;
}

std::vector<KnobField> knobFields(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  std::vector<KnobField> fields;
  for (const qelParamRow& row : qelParamTableOf(type.sname)) {
    if (row.isSwitch || row.store == qelParamStore::kInt) continue;
    const qelParamDescription d = qelDescribeParam(row);
    if (!d.described) {
      ADD_FAILURE() << type.sname << " code " << row.code << ": its row describes no range";
      continue;
    }
    float def = d.fDefault;
    if (std::isnan(def)) {
      qelSuiteRunner<float, 0> r(type, kQelStoredRate);
      int32_t word = 0;
      bool on = false;
      r.module->OnGetValue(row.code, &def, &word, &on);
    }
    for (int channel = 0; channel < 2; ++channel) {
      const KnobField knob{&type, &row, channel, static_cast<size_t>(row.offset[channel]), reachOf(row, d),
                           def};
      for (const size_t at : placesOf(knob, record)) {
        if (at + 4 > record.size()) {
          ADD_FAILURE() << type.sname << " code " << row.code << ": place " << at << " beyond the record";
          continue;
        }
        const bool known = std::any_of(fields.begin(), fields.end(), [at](const KnobField& f) { return f.at == at; });
        if (!known) fields.push_back({knob.type, knob.row, knob.channel, at, knob.range, knob.fDefault});
      }
    }
  }
  return fields;
}

template <typename T, int P>
qelLoudness loudnessOf(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  return qelLoudnessOf(qelPlayRecord<T, P>(type, record, kFrames), kBurstFrames);
}

// The records the field's control can make: its range's ends and its default, the other
// fields at their defaults; with between, also nine settings evenly inside the range (for a
// knob loudest in its middle, such as a resonance's frequency) and the stored values a
// value that is no number reads as when it is made safe (0 and 0.5, held to the range).
std::vector<std::vector<uint8_t>> controlRecords(const std::vector<uint8_t>& record, const KnobField& f, bool between) {
  std::vector<std::vector<uint8_t>> records;
  for (float v : {f.range.lo, f.range.hi, f.fDefault}) records.push_back(recordAt(record, f, v));
  if (!between) return records;
  const float a = qelFloatIn(records[0], f.at), b = qelFloatIn(records[1], f.at);
  for (int k = 1; k < 10; ++k)
    records.push_back(recordAt(record, f, f.range.lo + static_cast<float>(k) * (f.range.hi - f.range.lo) / 10));
  for (float safe : {0.0f, 0.5f})
    records.push_back(qelRecordWith(record, f.at, std::clamp(safe, std::min(a, b), std::max(a, b))));
  return records;
}

template <typename T, int P>
qelLoudness loudestOfControl(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, const KnobField& f,
                             bool between) {
  qelLoudness loudest;
  for (const std::vector<uint8_t>& r : controlRecords(record, f, between))
    loudest = qelLouderOf(loudest, loudnessOf<T, P>(type, r));
  return loudest;
}

template <typename T, int P>
void expectNoLouderThanItsControl(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record,
                                  const KnobField& f) {
  const qelLoudness ends = loudestOfControl<T, P>(type, record, f, false);
  qelLoudness range;  // made only when a stored value sounds louder than the ends
  bool rangeMade = false;
  for (const float v : kFarBeyond) {
    const qelLoudness out = loudnessOf<T, P>(type, qelRecordWith(record, f.at, v));
    if (!louderThan(out, ends)) continue;
    if (!rangeMade) range = loudestOfControl<T, P>(type, record, f, true), rangeMade = true;
    if (!louderThan(out, range)) continue;
    std::ostringstream what;
    what << type.sname << " code " << f.row->code << " record offset " << f.at << " stored " << v << " ("
         << qelEngineName(P) << "): ";
    PrintTo(out, &what);
    what << "; the loudest its control makes (" << f.range.lo << ".." << f.range.hi << ", default " << f.fDefault
         << "): ";
    PrintTo(range, &what);
    ADD_FAILURE() << what.str();
  }
}

class StoredBeyondRange : public qelEveryTypeTest {};

TEST_P(StoredBeyondRange, NoLouderThanTheKnobsControlCanMakeIt) {
  const MODULE_CORE_INFO& type = GetParam();
  const std::vector<uint8_t> record = qelDefaultRecord(type);
  const std::vector<KnobField> fields = knobFields(type, record);
  for (const KnobField& f : fields) {
    expectNoLouderThanItsControl<float, 0>(type, record, f);
    expectNoLouderThanItsControl<double, 1>(type, record, f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, StoredBeyondRange, ::testing::ValuesIn(qelShippedModuleTypes()),
                         qelSuiteTypeLabel);

}  // namespace
