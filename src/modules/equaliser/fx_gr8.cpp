/*
 * Runs each channel in place through eight filters, one per band, whose gains come from knobs. One
 * compile-time table describes both the gains, which can be set, and the frequencies, which can
 * only be read here. A stored gain reaches paramStored, which scales it by the band's boost or cut
 * factor and passes it to the filter, while the block keeps the unscaled knob value. Preparing
 * loads the whole records first and the scaled gains after them.
 */
#include "modules/equaliser/fx_gr8.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscFilterEditor.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <span>

namespace {

namespace pc = qelParamCode;

// What a new block gives each band beyond its rows (the gain knob, the frequency reading).
struct BandDefault {
  float frequency, q;
  int32_t type;
  float boost, cut;
};
constexpr BandDefault kDefaults[8] = {
    {115.0f, 0.5f, 2, 1.0f, 1.0f},  {250.0f, 0.5f, 1, 0.5f, 0.5f},   {500.0f, 0.7f, 1, 0.5f, 1.0f},
    {700.0f, 1.0f, 1, 0.5f, 1.0f},  {1000.0f, 0.5f, 1, 0.3f, 1.0f},  {1400.0f, 1.4f, 1, 0.3f, 1.5f},
    {2800.0f, 0.33f, 1, 0.5f, 0.5f}, {6200.0f, 0.5f, 3, 1.0f, 1.0f},
};
constexpr float kDefaultGain = 0.0f;

// The eight gain knobs (a row's action is its band), then the eight frequencies: readings
// the filter editor changes, which a setter refuses.
constexpr int32_t kKnobs = 8;

struct Table {
  qelParamRow rows[16];
};

constexpr Table makeTable() {
  Table t{};
  constexpr auto slot = qelParamAt(sizeof(qelFilterSettingsSlot));
  constexpr auto bands = qelParamAt(offsetof(qelGraphicEqState, bands));
  constexpr auto gain = qelParamAt(offsetof(qelFilterSettings, gain));
  constexpr auto frequency = qelParamAt(offsetof(qelFilterSettings, frequency));
  for (int32_t k = 0; k < 8; ++k) {
    // Eight slots fill the 288 bytes before boostScale, so a slot is 36 bytes and band 2 starts at
    // byte 72. The field offsets are added straight to the slot's start, which relies on the
    // settings lying first in it.
    const int32_t settings = bands + k * slot;
    t.rows[k] = qelParamRow{pc::kEqGain[k], false, {settings + gain, settings + gain}, 1.0f, k}
                    .startsAt(kDefaultGain)
                    .editorSets(kQelFilterEditorGainRange.lo, kQelFilterEditorGainRange.hi);
    t.rows[kKnobs + k] = qelParamRow{pc::kEqFrequency[k], false, {settings + frequency, settings + frequency}, 1.0f, k}
                             .startsAt(kDefaults[k].frequency)
                             .editorSets(kQelFilterEditorFrequencyRange.lo, kQelFilterEditorFrequencyRange.hi);
  }
  return t;
}
constexpr Table kTable = makeTable();
// The split depends on makeTable's order: gains at 0 to 7, frequencies at 8 to 15.
constexpr std::span<const qelParamRow> kGainRows = std::span(kTable.rows).first(kKnobs);
constexpr std::span<const qelParamRow> kReadingRows = std::span(kTable.rows).subspan(kKnobs);

}  // namespace

template <typename T, int P>
fx_gr8<T, P>::fx_gr8(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void fx_gr8<T, P>::writeDefaults() {
  qelGraphicEqState& b = this->m_state;
  for (int k = 0; k < 8; ++k) {
    const BandDefault& d = kDefaults[k];
    qelFilterSettings& f = b.bands[k].settings;
    f.Q = d.q;
    f.level = 0.0f;
    f.type = d.type;
    b.boostScale[k] = d.boost;
    b.cutScale[k] = d.cut;
  }
  // The gain knobs and the frequency readings from their rows.
  this->writeRowDefaults();
  // The frequency rows are not among ownParamRows, so they need this separate call to get their
  // start values.
  qelWriteRowDefaults(&b, kReadingRows);
}

template <typename T, int P>
void fx_gr8<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "fx_gr8<float, 0>::OnPrepare" : "fx_gr8<double, 1>::OnPrepare");
  qelGraphicEqState& b = this->m_state;
  for (int k = 0; k < 8; ++k) {
    m_filters[k].sampleRate = static_cast<T>(this->getSampleRate());
    m_filters[k].applySettings(b.bands[k].settings);
  }
  // The records just applied carry the plain knob gains. Reapplying the rows must come last, so
  // that the scaled gains replace them.
  this->reapplyRows();
}

template <typename T, int P>
std::span<const qelParamRow> fx_gr8<T, P>::ownParamRows() const { return kGainRows; }

template <typename T, int P>
void fx_gr8<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const qelGraphicEqState& b = this->m_state;
  const int32_t k = row.action;
  // The band's Tweak filter editor sets the gain beyond the knob's range.
  const float gain = qelHeldControl(value, kQelFilterEditorGainRange);
  // A gain of 0 takes the boost factor. With the default factors of the 1400 Hz band, 0.3 and 1.5,
  // a gain of 4 reaches the filter as 1.2 and a gain of -4 as -6.
  const float factor = qelSafeFloat(gain < 0.0f ? b.cutScale[k] : b.boostScale[k]);
  m_filters[k].setGain(static_cast<T>(gain * factor));
}

template <typename T, int P>
int32_t fx_gr8<T, P>::getOtherValue(int32_t code, float* value, int32_t*, bool*) {
  // Only the frequency codes are answered, from the block itself, so a reading follows the stored
  // record. Any other code returns 0 and leaves the value untouched.
  const qelParamRow* row = qelFindParam(kReadingRows, code);
  if (row == nullptr) return 0;
  bool unused = false;
  qelReadParam(&this->m_state, *row, 0, value, &unused);
  return 1;
}

template <typename T, int P>
void fx_gr8<T, P>::setupFilterTweak(II_miscFilterEditor* editor, int32_t band) {
  // Bands count from 0; outside 0 to 7 the editor is left as it was.
  if (editor == nullptr || band < 0 || band > 7) return;
  // The editor gets both the stored record and the running filter of the same band.
  editor->set(&this->m_state.bands[band].settings, &m_filters[band], 1, kEditorOptions);
}

template <typename T, int P>
void fx_gr8<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Each filter overwrites the buffer, so the next band works on its output. The channel index
  // goes along because both channels share the same eight filter objects.
  for (int32_t c = 0; c < channels; ++c)
    for (auto& f : m_filters) f.processBiquad(block[c].pData, frames, c);
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelGraphicEqState, bands), 8, sizeof(qelFilterSettingsSlot)),
};
const std::span<const qelHeldRecord> qelFxGr8Traits::kHeldRecords = kStageRecords;

template class fx_gr8<float, 0>;
template class fx_gr8<double, 1>;

void fx_gr8_register(std::vector<MODULE_CORE_INFO>& cores) {
  // Registration takes all sixteen rows, the readings included, unlike ownParamRows.
  fx_gr8<float, 0>::template registerModel<fx_gr8>(cores, kTable.rows);
}
