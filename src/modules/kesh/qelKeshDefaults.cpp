/*
 * Fills a Kesh record with its starting values, beginning with the ultra channel on and the fat
 * switch on for both drive channels. The tables hold pairs of field and value for one tube each
 * and go to the tube writer together. General defaults are written first and single fields
 * replaced afterwards, so the order of the statements matters. The model's row defaults follow
 * once this function returns.
 */
#include "modules/kesh/qelKeshDefaults.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelModelRecordWriters.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeFields.h"
#include "modules/stages/qelcSignalIO.h"

namespace {

using namespace qelTubeField;

constexpr qelTubeOverride kV1A[] = {{kSupply, 340}, {kRp, 150}, {kRk, 1.5f}, {kCk, 22}, {kRg, 50}, {kCoupling, 15}};
constexpr qelTubeOverride kV1B[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 0.47f}, {kRg, 50}, {kCoupling, 140}};
constexpr qelTubeOverride kV2A[] = {{kSupply, 340}, {kRp, 150}, {kRk, 1.5f}, {kCk, 22}, {kRg, 1}, {kCoupling, 20}};
constexpr qelTubeOverride kV2B[] = {{kSupply, 340}, {kRp, 100},      {kRk, 1.5f},        {kCk, 22},
                                    {kRg, 260},     {kCoupling, 80}, {kAttenuation, -4}};
constexpr qelTubeOverride kV3A[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 22}, {kRg, 1}, {kCoupling, 5}};
constexpr qelTubeOverride kV3B[] = {{kSupply, 340}, {kRp, 100},      {kRk, 1.5f},      {kCk, 0.01f},
                                    {kRg, 1},       {kCoupling, 30}, {kAttenuation, 0}};
// The two halves of the inverter differ on purpose of the circuit values: kRp is 82 here and 100
// in the other table, so they cannot share one.
constexpr qelTubeOverride kLtpPositive[] = {{kSupply, 480},       {kRp, 82},       {kRk, 1.0f},
                                            {kRg, 27},            {kCoupling, 19.5f}, {kClipSoftness, 1.0f},
                                            {kNoCathodeCap, 2006, true}, {kDynBias, 0}, {kAttenuation, -12}};
constexpr qelTubeOverride kLtpNegative[] = {{kSupply, 480},     {kRp, 100},           {kRk, 1.0f},
                                            {kRg, 27},          {kCoupling, 10.5f},   {kClipSoftness, 1.0f},
                                            {kNoCathodeCap, 2006, true}, {kAttenuation, -12}};
constexpr qelTubeOverride kOutput[] = {{kSupply, 480}, {kRp, 4.0f}, {kRk, 0}, {kCk, 0.01f}, {kCircuit, 2, true}};

}  // namespace

void qelWriteKeshDefaults(qelKeshParams& s, float outputBias) {
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&s.signalIO);
  // This replaces the level from the general defaults and must stay behind that call.
  s.signalIO.inputLevel = 0.2f;

  s.reservedSwitch = QEL_SWITCH_ON;
  // Exactly one of the three channel switches is on.
  s.cleanOn = QEL_SWITCH_OFF;
  s.ultraOn = QEL_SWITCH_ON;
  s.crunchOn = QEL_SWITCH_OFF;

  s.cleanGain = 10.0f;
  s.crunchGain = 5.0f;
  s.ultraGain = 5.0f;
  s.crunchVolume = 5.0f;
  s.ultraVolume = 5.0f;
  s.ultraFat = QEL_SWITCH_ON;
  s.crunchFat = QEL_SWITCH_ON;

  // The tables are passed in the order of the tube indices, from V1A to the output stage.
  qelWriteThreeChannelTubes(s.tubes, kV1A, kV1B, kV2A, kV2B, kV3A, kV3B, kLtpPositive, kLtpNegative, kOutput);
  // Set after the tube writer, which handles the output tube as well. The bias is a parameter
  // because the amplifier and the preamp differ in it.
  s.tubes[kTubeOutput].fBiasClass = outputBias;

  qelWriteTonestackRecord(s.tonestackClean, 10, 7, 10, 17);   // "Brennix Kesh (Clean)"
  qelWriteTonestackRecord(s.tonestackCrunch, 10, 6, 10, 16);  // "Brennix Kesh (Crunch)"
  // The knob values 10, 6, 10 and the gain and volume of 5 also stand in the selector's defaults
  // in amp_brennixKesh.cpp, so a change belongs in both places.
  qelWriteTonestackRecord(s.tonestackUltra, 10, 6, 10, 15);   // "Brennix Kesh (Ultra)"

  setPowerSupplyTemplate(4, &s.powerSupply);  // "Diode stiff"
  // The template fills the supply record first; only then can its capacitor be replaced.
  s.powerSupply.capacitor = 5.0f;
  setDefaultTransformerSettingsByCoefficient(0.5f, &s.transformer);

  s.nfbAmount = 1.0f;

  setDefaultDiodeGateSettings(&s.noiseGate);
  setDefaultHarmonicConvergerSettings(&s.harmonicConverger);
}
