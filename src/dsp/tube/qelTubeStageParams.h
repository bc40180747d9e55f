#pragma once

// The stored description of one tube gain stage: the tube, the circuit around it
// and the stage's tweaks. Kept byte for byte inside module parameter blocks.

#include <cstddef>
#include <cstdint>

struct qelTubeStageParams {
  int32_t iTubeType;       // 0..17
  float fMu;               // amplification factor
  float fEx;               // plate-current exponent
  float fKg1;
  float fKp;
  float fKvb;
  float fCouplingHz;       // output coupling high-pass corner
  int32_t iVoicing;        // 0..15, 5 is flat
  float fBiasVolt;         // forced bias, V
  float fSupplyScale;      // supply factor of the second table row (sag)
  float fSupplyVolt;       // V
  int32_t iForceBias;      // switch
  int32_t iDisabled;       // switch: the stage runs linear
  float fBiasAdjust;       // V
  float fBiasClass;        // 0 class A .. 1 class B (push-pull)
  int32_t iCircuit;        // 0 plate follower, 2 push-pull, 3 single ended
  float fSmoothing;        // carried, not used
  float fGridScale;        // carried, not used
  float fDynBiasAmount;    // 0..3
  float fTrebleBoost;      // 0..2
  float fClipLimit;
  float fClipSoftness;     // 0 hardest .. 1
  float fRk;               // kilohm
  float fCk;               // microfarad
  float fRp;               // kilohm (transformer impedance for a pentode)
  float fRpInternal;       // kilohm
  float fCgk;              // farad
  float fCgp;              // farad
  float fRg;               // kilohm
  float fAttenuationDb;
  float fReserved120;
  int32_t iNoCathodeCap;   // switch: cathode resistor not bypassed
  float fHeadroomDb;
  float fFeedbackDb;       // carried, not used
  float fReserved136;
  float fBiasShiftHz;      // dynamic bias shift corner
  int32_t iUnityGain;      // switch
  float fAuxHighpassHz;    // 0 or less means 125 Hz
  uint8_t reserved[28];
};

static_assert(sizeof(qelTubeStageParams) == 180);
static_assert(offsetof(qelTubeStageParams, fMu) == 4);
static_assert(offsetof(qelTubeStageParams, fCouplingHz) == 24);
static_assert(offsetof(qelTubeStageParams, iVoicing) == 28);
static_assert(offsetof(qelTubeStageParams, fSupplyVolt) == 40);
static_assert(offsetof(qelTubeStageParams, iDisabled) == 48);
static_assert(offsetof(qelTubeStageParams, iCircuit) == 60);
static_assert(offsetof(qelTubeStageParams, fDynBiasAmount) == 72);
static_assert(offsetof(qelTubeStageParams, fClipSoftness) == 84);
static_assert(offsetof(qelTubeStageParams, fRp) == 96);
static_assert(offsetof(qelTubeStageParams, fCgp) == 108);
static_assert(offsetof(qelTubeStageParams, fAttenuationDb) == 116);
static_assert(offsetof(qelTubeStageParams, iNoCathodeCap) == 124);
static_assert(offsetof(qelTubeStageParams, fReserved136) == 136);
static_assert(offsetof(qelTubeStageParams, fBiasShiftHz) == 140);
static_assert(offsetof(qelTubeStageParams, iUnityGain) == 144);
static_assert(offsetof(qelTubeStageParams, fAuxHighpassHz) == 148);
static_assert(offsetof(qelTubeStageParams, reserved) == 152);
