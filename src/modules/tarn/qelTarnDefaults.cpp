/*
 * Fills a Tarn record with the defaults that the given variant and model rows select. A tube
 * record starts from its type's defaults and then takes a table of overrides; the signal, supply
 * and transformer sections likewise start from a preset before single fields are replaced. The
 * knob rows are written last.
 */
#include "modules/tarn/qelTarnDefaults.h"

#include "modules/tarn/amp_brennixTarn.h"

#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeOverride.h"
#include "modules/stages/qelcSignalIO.h"

#include <cstddef>

namespace {

constexpr int32_t kTriode = 1;    // "12AX7 / ECC83 Triode (Syl)"
constexpr int32_t kPentode = 10;  // "6L6GC / 5881 Pentode"

// Offsets in the tube record.
constexpr int32_t kCoupling = 24, kSupply = 40, kCircuit = 60, kDynBias = 72, kSoftness = 84,
                  kRk = 88, kCk = 92, kRp = 96, kRg = 112, kAtt = 116, kNoCathodeCap = 124, kHeadroom = 128;

// Fields without a row keep what the tube type's defaults give, as kAtt does here.
constexpr qelTubeOverride kV1A[] = {{kCoupling, 13}, {kSupply, 340}, {kRk, 1.82f}, {kCk, 1.0f}, {kRp, 220}, {kRg, 68}};
constexpr qelTubeOverride kV1BSmall[] = {{kCoupling, 7}, {kSupply, 340}, {kRk, 1.82f}, {kCk, 1.5f},
                                         {kRp, 100},     {kRg, 470},     {kDynBias, 0}};
// One row is enough because the record is first copied from the small-capacitor stage: kCk goes
// from 1.5 to 23, while kRp stays 100 and kRg 470.
constexpr qelTubeOverride kV1BLarge[] = {{kCk, 23}};
constexpr qelTubeOverride kV2A[] = {{kCoupling, 10}, {kSupply, 340}, {kRk, 39},      {kNoCathodeCap, 2006, true},
                                    {kRp, 100},      {kRg, 3},       {kDynBias, 3}, {kHeadroom, 0}};
constexpr qelTubeOverride kV2B[] = {{kCoupling, 6}, {kSupply, 380}, {kRk, 1.82f}, {kCk, 1.0f},
                                    {kRp, 220},     {kRg, 220},     {kAtt, -21},  {kDynBias, 0}};
constexpr qelTubeOverride kV5B[] = {{kCoupling, 3}, {kSupply, 380}, {kRk, 2.2f}, {kNoCathodeCap, 2006, true},
                                    {kRp, 220},     {kRg, 80},      {kAtt, -6},  {kDynBias, 2}};
constexpr qelTubeOverride kV5A[] = {{kCoupling, 20}, {kSupply, 380}, {kRk, 2.2f}, {kNoCathodeCap, 2006, true},
                                    {kRp, 100},      {kRg, 300},     {kAtt, 0},   {kDynBias, 3}};
constexpr qelTubeOverride kV3A[] = {{kCoupling, 4}, {kSupply, 380}, {kRk, 3.3f}, {kCk, 0.0047f},
                                    {kRp, 68},      {kRg, 80},      {kAtt, -4.7f}};
constexpr qelTubeOverride kLtpPositive[] = {{kCoupling, 19.5f}, {kSupply, 480}, {kRk, 1.0f},  {kNoCathodeCap, 2006, true},
                                            {kRp, 82},          {kRg, 27},      {kAtt, -12},  {kDynBias, 2},
                                            {kSoftness, 1.0f}};
constexpr qelTubeOverride kLtpNegative[] = {{kCoupling, 10.5f}, {kSupply, 480}, {kRk, 1.0f},  {kNoCathodeCap, 2006, true},
                                            {kRp, 100},         {kRg, 27},      {kAtt, -12},  {kDynBias, 2},
                                            {kSoftness, 1.0f}};
constexpr qelTubeOverride kOutput[] = {{kSupply, 480}, {kRk, 0}, {kCk, 0.01f}, {kRp, 4.0f}, {kCircuit, 2, true}};

// The preamp records, which the power amp leaves alone.
constexpr int32_t kPreampFirst = qelParamAt(offsetof(amp_brennixTarnState, tubeV1A));
// End of a half-open range that rests on the declaration order in amp_brennixTarnState: a field
// placed between tubeV1A and tubeLtpPositive counts as a preamp record.
constexpr int32_t kPreampEnd = qelParamAt(offsetof(amp_brennixTarnState, tubeLtpPositive));

template <size_t N>
void writeTube(qelTubeStageParams& record, int32_t type, const qelTubeOverride (&rows)[N]) {
  // The type's defaults go in before the rows so that the rows win. N is deduced from the table,
  // so a row can be added without touching a count.
  qelcTube3<float, 0>::getDefaultParams(type, record);
  qelApplyTubeOverrides(record, rows);
}

}  // namespace

void qelWriteTarnDefaults(amp_brennixTarnState& s, const qelTarnVariant& variant,
                          std::span<const qelParamRow> modelRows) {
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&s.signalIO);
  s.signalIO.inputLevel = variant.inputLevel;
  s.signalIO.outputSection[0].settings = {200.0f, 4.0f, 0.5f, 0.0f, 2};

  // When this is false, the eight preamp tube records are not written here.
  if (variant.preampTubes) {
    writeTube(s.tubeV1A, kTriode, kV1A);
    writeTube(s.tubeV1BSmall, kTriode, kV1BSmall);
    // The rhythm channel's triode is the lead channel's with a larger cathode capacitor.
    s.tubeV1BLarge = s.tubeV1BSmall;
    // Has to follow the copy, which would otherwise bring back the smaller capacitor value.
    qelApplyTubeOverrides(s.tubeV1BLarge, kV1BLarge);
    writeTube(s.tubeV2A, kTriode, kV2A);
    writeTube(s.tubeV2B, kTriode, kV2B);
    writeTube(s.tubeV5B, kTriode, kV5B);
    writeTube(s.tubeV5A, kTriode, kV5A);
    writeTube(s.tubeV3A, kTriode, kV3A);
  }
  s.tonestack.iType = 11;  // "Brennix Tarn"
  s.tonestack.iReservedSwitch = QEL_SWITCH_ON;
  s.tonestack.fReserved2 = 5.0f;

  writeTube(s.tubeLtpPositive, kTriode, kLtpPositive);
  writeTube(s.tubeLtpNegative, kTriode, kLtpNegative);
  writeTube(s.tubeOutput, kPentode, kOutput);
  // The bias comes from the variant, not from kOutput, and is set after writeTube so that the
  // type's defaults cannot replace it.
  s.tubeOutput.fBiasClass = variant.outputBias;

  // The template is loaded before single fields are changed, as with the transformer below; the
  // other order would let the preset overrule them.
  setPowerSupplyTemplate(4, &s.powerSupply);  // "Diode stiff"
  s.powerSupply.capacitor = 5.0f;
  setDefaultTransformerSettings(5, &s.transformer);
  s.transformer.fSecondaryLowpassHz = 14000.0f;
  s.transformer.fMatching = 0.5f;

  s.fNfbCoefficient = 1.0f;

  // The knobs from the model's rows, the record's others from the amplifier's; the power
  // amp leaves the gains among the preamp records alone.
  qelWriteLineRowDefaults(&s, qelTarnParamRows(true), modelRows, [&variant](const qelParamRow& row) {
    // With preampTubes true every row passes. With it false, a row at kPreampFirst is refused,
    // while one at kPreampEnd, where the first phase-inverter record begins, passes. Only a row's
    // first offset is tested.
    return variant.preampTubes || row.offset[0] < kPreampFirst || row.offset[0] >= kPreampEnd;
  });
}
