#include "modules/oberlin/qelOberlinDefaults.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelModelRecordWriters.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeFields.h"
#include "modules/stages/qelcSignalIO.h"

namespace {

using namespace qelTubeField;

constexpr qelTubeOverride kV1A[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 1.25f},
                                    {kRg, 1},       {kCoupling, 17}, {kTrebleBoost, 1.4f}};
constexpr qelTubeOverride kV1B[] = {{kSupply, 340}, {kRp, 150}, {kRk, 1.5f}, {kCk, 22}, {kRg, 1}, {kCoupling, 15}};
constexpr qelTubeOverride kV2A[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 22}, {kRg, 500}, {kCoupling, 78}};
constexpr qelTubeOverride kV2B[] = {{kSupply, 340}, {kRp, 150}, {kRk, 1.5f}, {kCk, 22}, {kRg, 1}, {kCoupling, 10}};
constexpr qelTubeOverride kV3A[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 0.022f}, {kRg, 1}, {kCoupling, 30}};
constexpr qelTubeOverride kV3B[] = {{kSupply, 340}, {kRp, 100}, {kRk, 1.5f}, {kCk, 22}, {kRg, 1}, {kCoupling, 5}};
constexpr qelTubeOverride kLtpPositive[] = {{kSupply, 380}, {kRp, 82},           {kRk, 1.0f},
                                            {kRg, 27},      {kCoupling, 19.5f},  {kNoCathodeCap, 2006, true},
                                            {kDynBias, 0},  {kAttenuation, -6}};
constexpr qelTubeOverride kLtpNegative[] = {{kSupply, 380},     {kRp, 100},
                                            {kRk, 1.0f},        {kRg, 27},
                                            {kCoupling, 10.5f}, {kNoCathodeCap, 2006, true},
                                            {kAttenuation, -6}};
constexpr qelTubeOverride kOutput[] = {{kSupply, 480}, {kRp, 1.0f},         {kRk, 0},
                                       {kCk, 0.01f},   {kCircuit, 2, true}, {kBiasClass, 0.99f}};

}  // namespace

void qelWriteOberlinDefaults(qelOberlinParams& s) {
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&s.signalIO);
  s.signalIO.inputLevel = 0.3f;

  s.reservedSwitch = QEL_SWITCH_ON;
  s.leadOn = QEL_SWITCH_OFF;
  s.cleanOn = QEL_SWITCH_OFF;
  s.crunchOn = QEL_SWITCH_ON;

  s.cleanGain = 10.0f;
  s.crunchGain = 5.0f;
  s.leadGain = 10.0f;
  s.crunchVolume = 9.0f;
  s.leadVolume = 7.0f;

  qelWriteThreeChannelTubes(s.tubes, kV1A, kV1B, kV2A, kV2B, kV3A, kV3B, kLtpPositive, kLtpNegative, kOutput);

  qelWriteTonestackRecord(s.tonestackClean, 5, 5, 5, 22);    // "Brennix Oberlin (Clean)"
  qelWriteTonestackRecord(s.tonestackCrunch, 5, 5, 5, 20);   // "Brennix Oberlin (Crunch & Lead)"
  qelWriteTonestackRecord(s.tonestackLead, 5.5f, 4, 7, 20);

  setDefaultDiodeGateSettings(&s.diodeGate);
  s.diodeGate.noiseControl = 3.0f;

  setPowerSupplyTemplate(4, &s.powerSupply);  // "Diode stiff"
  s.powerSupply.capacitor = 5.0f;

  setDefaultTransformerSettings(5, &s.transformer);

  s.spareKnob1 = 5.0f;
  s.spareKnob2 = 5.0f;
  s.nfbAmount = 1.0f;
}
