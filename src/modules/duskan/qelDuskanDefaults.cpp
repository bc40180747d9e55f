#include "modules/duskan/qelDuskanDefaults.h"

#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelTubeOverride.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelcSignalIO.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t kTriode = 1;   // "12AX7 / ECC83 Triode (Syl)"
constexpr int32_t kPentode = 10; // "6L6GC / 5881 Pentode"

// Offsets in the tube record: coupling, supply, circuit, Rk, Ck, Rp, Rg, no cathode
// capacitor, unity gain.
constexpr int32_t kCoupling = 24, kSupply = 40, kCircuit = 60, kRk = 88, kCk = 92, kRp = 96,
                  kRg = 112, kNoCathodeCap = 124, kUnityGain = 144;

constexpr qelTubeOverride kV1A[] = {{kCoupling, 17}, {kSupply, 380}, {kRk, 1.5f}, {kCk, 22}, {kRp, 150}, {kRg, 50}};
constexpr qelTubeOverride kV1BNoCap[] = {{kCoupling, 12}, {kSupply, 380}, {kRk, 2.2f},
                                         {kRp, 150},      {kRg, 1},       {kNoCathodeCap, 2006, true}};
constexpr qelTubeOverride kV1BCap[] = {{kCk, 0.47f}, {kNoCathodeCap, 0, true}};
constexpr qelTubeOverride kV2A[] = {{kCoupling, 5}, {kSupply, 380}, {kRk, 1.5f},
                                    {kRp, 150},     {kRg, 1},       {kNoCathodeCap, 2006, true}};
constexpr qelTubeOverride kV2B[] = {{kCoupling, 25}, {kSupply, 420}, {kRk, 1.5f}, {kCk, 22}, {kRp, 100}, {kRg, 260}};
constexpr qelTubeOverride kV3A[] = {{kCoupling, 2}, {kSupply, 420}, {kRk, 1.5f}, {kCk, 22}, {kRp, 220}, {kRg, 1}};
constexpr qelTubeOverride kV3B[] = {{kCoupling, 2}, {kSupply, 420},           {kRk, 1.5f},
                                    {kRp, 100},     {kRg, 1},                 {kNoCathodeCap, 2006, true},
                                    {kUnityGain, 2006, true}};
constexpr qelTubeOverride kOutput[] = {{kSupply, 480}, {kCircuit, 2, true}, {kRk, 0}, {kCk, 0.01f}, {kRp, 4}};

// Where the separate preamp and power amp differ from the amplifier's set beyond the
// knobs (kDuskanSeparateKnobs): the template's supply sag with a small filter capacitor,
// lower plate voltages and a larger V3A plate load.
constexpr int32_t tubeField(int tube, int32_t field) {
  return static_cast<int32_t>(offsetof(qelDuskanState, tubes) + static_cast<size_t>(tube) * sizeof(qelTubeStageParams)) +
         field;
}
constexpr qelTubeOverride kSeparateSet[] = {
    {qelParamAt(offsetof(qelDuskanState, powerSupply) + offsetof(qelPowerSupplySettings, capacitor)), 5.0f},
    {qelParamAt(offsetof(qelDuskanState, powerSupply) + offsetof(qelPowerSupplySettings, drainFactor)), 0.02f},
    {qelParamAt(offsetof(qelDuskanState, powerSupply) + offsetof(qelPowerSupplySettings, influence)), 0.1f},
    {tubeField(kDuskanV3A, kSupply), 380},
    {tubeField(kDuskanV3A, kRp), 400},
    {tubeField(kDuskanV3B, kSupply), 380},
};
constexpr qelTubeOverride kSeparatePreampTubes[] = {
    {tubeField(kDuskanV1A, kSupply), 340},    {tubeField(kDuskanV1BNoCap, kSupply), 340},
    {tubeField(kDuskanV1BCap, kSupply), 340}, {tubeField(kDuskanV2A, kSupply), 340},
    {tubeField(kDuskanV2B, kSupply), 380},
};

template <size_t N>
void writeTube(qelTubeStageParams& record, int32_t type, const qelTubeOverride (&rows)[N]) {
  qelcTube3<float, 0>::getDefaultParams(type, record);
  qelApplyTubeOverrides(record, rows);
}

void writeName(char (&field)[256], const char* name) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

void qelWriteDuskanDefaults(qelDuskanState& s, const qelDuskanVariant& variant, std::span<const qelParamRow> modelRows) {
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&s.signalIO);
  s.signalIO.inputLevel = variant.inputLevel;

  s.nfbDepth = 1.0f;
  s.cleanTonestack.iType = 18;  // "Brennix Duskan (Clean)"
  s.leadTonestack.fBass = 6.0f;
  s.leadTonestack.fMid = 4.0f;
  s.leadTonestack.fTreble = 7.0f;
  s.leadTonestack.iType = 19;  // "Brennix Duskan (Lead)"
  s.leadGain = 5.0f;

  if (variant.preampTubes) {
    writeTube(s.tubes[kDuskanV1A], kTriode, kV1A);
    writeTube(s.tubes[kDuskanV1BNoCap], kTriode, kV1BNoCap);
    s.tubes[kDuskanV1BCap] = s.tubes[kDuskanV1BNoCap];
    qelApplyTubeOverrides(s.tubes[kDuskanV1BCap], kV1BCap);
    writeTube(s.tubes[kDuskanV2A], kTriode, kV2A);
    writeTube(s.tubes[kDuskanV2B], kTriode, kV2B);
  }
  writeTube(s.tubes[kDuskanV3A], kTriode, kV3A);
  writeTube(s.tubes[kDuskanV3B], kTriode, kV3B);
  writeTube(s.tubes[kDuskanOutput], kPentode, kOutput);
  s.tubes[kDuskanOutput].fBiasClass = variant.outputBias;

  setDefaultDiodeGateSettings(&s.diodeGate);
  s.diodeGate.noiseControl = 5.0f;
  s.diodeGate.detectorGain = 0.0f;
  s.diodeGate.loadTrim = -3.5f;

  setPowerSupplyTemplate(4, &s.powerSupply);  // "Diode stiff"
  s.powerSupply.capacitor = 15.0f;
  s.powerSupply.influence = 0.0f;
  s.powerSupply.drainFactor = 0.005f;
  s.powerSupply.chargeSpeed = 0.0008f;

  setDefaultTransformerSettings(5, &s.transformer);
  s.transformer.fMatching = 0.31f;
  s.transformer.fSecondaryLowpassHz = 10000.0f;

  s.nfbCoefficient = 1.0f;

  // The whole name field is written, so no trace of a longer earlier name remains.
  writeName(s.reverb.szFileName, "Amps/Duskan.ewav");
  s.reverb.iRelativePath = QEL_SWITCH_ON;
  s.reverb.iHalfRate = QEL_SWITCH_ON;
  s.reverb.iReserved = 0;

  // The knobs from the model's rows, the record's others from the line's, in the clean
  // channel's places the default switches select; the lead channel's places are written above.
  qelWriteLineRowDefaults(&s, qelDuskanParamRows(variant.knobs), modelRows, [](const qelParamRow&) { return true; });

  if (!variant.separateSet) return;
  qelApplyRecordOverrides(&s, sizeof s, kSeparateSet);
  if (variant.preampTubes) qelApplyRecordOverrides(&s, sizeof s, kSeparatePreampTubes);
}
