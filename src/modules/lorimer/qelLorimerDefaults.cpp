#include "modules/lorimer/qelLorimerDefaults.h"

#include "modules/lorimer/amp_brennixLorimer.h"
#include "modules/qelParamTable.h"

#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeOverride.h"
#include "modules/stages/qelcSignalIO.h"

#include <cstring>

namespace {

constexpr int32_t kTriode = 16;  // "12AX7 / ECC83 Triode (Sov)"
constexpr int32_t kPentode = 8;  // "EL84 Pentode"

// Offsets in the tube record: coupling, supply scale, supply, bias class, circuit, Rk,
// Ck, Rp, Rg, no cathode capacitor, unity gain.
constexpr int32_t kCoupling = 24, kSupplyScale = 36, kSupply = 40, kBiasClass = 56, kCircuit = 60, kRk = 88,
                  kCk = 92, kRp = 96, kRg = 112, kNoCathodeCap = 124, kUnityGain = 144;

constexpr qelTubeOverride kV1A[] = {{kCoupling, 4}, {kSupply, 260}, {kRk, 1.5f}, {kCk, 22}, {kRp, 150}, {kRg, 68}};
constexpr qelTubeOverride kV1B[] = {{kSupply, 275}, {kRk, 1.5f}, {kCk, 22}, {kRp, 150}, {kRg, 190}};
constexpr qelTubeOverride kV2A[] = {{kCoupling, 150}, {kSupply, 260}, {kRk, 1.5f}, {kCk, 0.47f}, {kRp, 150}, {kRg, 0}};
constexpr qelTubeOverride kV2B[] = {{kSupply, 275}, {kRk, 1.0f}, {kCk, 22}, {kRp, 100}, {kRg, 0}};
constexpr qelTubeOverride kV3A[] = {{kSupply, 275}, {kRk, 1.5f}, {kCk, 22},
                                    {kRp, 100},     {kRg, 0},    {kNoCathodeCap, 2006, true}};
constexpr qelTubeOverride kV3B[] = {{kCoupling, 30}, {kSupply, 275},
                                    {kRk, 1.5f},     {kRp, 68},
                                    {kRg, 0},        {kNoCathodeCap, 2006, true},
                                    {kUnityGain, 2006, true}};
constexpr qelTubeOverride kOutput[] = {{kSupply, 332}, {kRk, 0},          {kCk, 0.01f},       {kRp, 1.0f},
                                       {kSupplyScale, 0.75f}, {kBiasClass, 0.99f}, {kCircuit, 2, true}};

template <size_t N>
void writeTube(qelTubeStageParams& record, int32_t type, const qelTubeOverride (&rows)[N]) {
  qelcTube3<float, 0>::getDefaultParams(type, record);
  qelApplyTubeOverrides(record, rows);
}

}  // namespace

void qelWriteLorimerDefaults(qelLorimerParams& p, float inputLevel, std::span<const qelParamRow> modelRows) {
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&p.signalIO);
  p.signalIO.inputLevel = inputLevel;

  writeTube(p.tubeV1A, kTriode, kV1A);
  writeTube(p.tubeV1B, kTriode, kV1B);
  writeTube(p.tubeV2A, kTriode, kV2A);
  writeTube(p.tubeV2B, kTriode, kV2B);
  writeTube(p.tubeV3A, kTriode, kV3A);
  writeTube(p.tubeV3B, kTriode, kV3B);
  writeTube(p.tubeOutput, kPentode, kOutput);

  p.tonestack.fReserved = 0.0f;
  p.tonestack.iType = 12;

  setPowerSupplyTemplate(4, &p.powerSupply);  // "Diode stiff"
  p.powerSupply.capacitor = 5.0f;

  setDefaultTransformerSettings(5, &p.transformer);

  // The whole name field is written, so no trace of a longer earlier name remains.
  std::memset(p.reverb.szFileName, 0, sizeof p.reverb.szFileName);
  std::strncpy(p.reverb.szFileName, "Amps/Lorimer spring.ewav", sizeof p.reverb.szFileName - 1);
  p.reverb.iRelativePath = QEL_SWITCH_ON;
  p.reverb.iHalfRate = QEL_SWITCH_ON;
  p.reverb.iReserved = 0;

  p.nfbAmount = 1.0f;

  // The knobs from the model's rows, the record's others from the amplifier's (the power
  // amp's rows describe only its output).
  qelWriteLineRowDefaults(&p, qelLorimerAmpTraits::kParamRows, modelRows, [](const qelParamRow&) { return true; });
}
