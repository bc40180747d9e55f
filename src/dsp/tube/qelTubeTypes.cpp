#include "dsp/tube/qelTubeTypes.h"

#include "framework/qelNumeric.h"

#include <cstring>

namespace {

constexpr qelTubeTypeInfo kTypes[QEL_TUBE_TYPE_COUNT] = {
    {"6DJ8 Triode", true, 28.0f, 1.3f, 330.0f, 320.0f, 300.0f, 5.0f, 2.3f, 2.4f},
    {"12AX7 / ECC83 Triode (Syl)", true, 100.0f, 1.325f, 1613.1f, 774.41f, 322.5f, 62.5f, 2.3f, 2.4f},
    {"12AU7 Triode", true, 19.82f, 1.191f, 1044.6f, 89.34f, 514.8f, 7.0f, 2.1f, 2.1f},
    {"6550 Pentode", false, 7.9f, 1.35f, 890.0f, 60.0f, 24.0f, 1.5f, 15.0f, 1.5f},
    {"7025 Triode", true, 103.44f, 1.1245f, 1515.0f, 903.0f, 99.2f, 62.5f, 2.3f, 2.4f},
    {"12AT7 Triode", true, 67.49f, 1.234f, 419.1f, 213.96f, 300.0f, 12.0f, 2.3f, 2.9f},
    {"12AU7A Triode", true, 19.3f, 1.247f, 1263.8f, 112.98f, 300.0f, 7.0f, 2.3f, 2.3f},
    {"KT88 Pentode", false, 9.11f, 1.067f, 290.9f, 41.51f, 33.5f, 1.2f, 16.5f, 1.9f},
    {"EL84 Pentode", false, 19.21f, 1.35f, 570.0f, 50.17f, 46.6f, 3.0f, 6.5f, 1.4f},
    {"6L6GB Pentode", false, 8.77f, 1.265f, 1210.3f, 47.5f, 11.6f, 2.0f, 12.5f, 1.6f},
    {"6L6GC / 5881 Pentode", false, 9.32f, 1.019f, 518.0f, 48.57f, 24.2f, 2.0f, 11.5f, 1.6f},
    {"6J5 / 6C5 Triode", true, 20.9f, 1.108f, 1044.6f, 192.86f, 300.0f, 7.0f, 4.1f, 4.1f},
    {"KT66 Triode mode", true, 8.49f, 1.463f, 1585.3f, 69.37f, 540.4f, 2.0f, 8.0f, 9.0f},
    {"KT66 Pentode mode", false, 14.9f, 1.35f, 754.4f, 27.32f, 33.5f, 2.2f, 16.0f, 2.0f},
    {"6V6GT Pentode", false, 19.53f, 1.336f, 773.6f, 97.11f, 15.4f, 3.0f, 11.5f, 1.6f},
    {"EL34 Pentode", false, 11.0f, 1.336f, 773.6f, 97.11f, 15.4f, 1.7f, 11.5f, 1.6f},
    {"12AX7 / ECC83 Triode (Sov)", true, 100.0f, 1.4f, 1060.0f, 600.0f, 300.0f, 62.5f, 2.3f, 2.4f},
    {"12AX7 / ECC83 Triode (Custom)", true, 90.0f, 1.325f, 1613.1f, 774.41f, 322.5f, 62.5f, 2.3f, 2.4f},
};

// Capacitances are stored in farad as the single-precision product of picofarad and 1e-12.
float farad(float pf) {
  const float scale = 1e-12f;
  return pf * scale;
}

}  // namespace

const qelTubeTypeInfo* qelTubeType(int tubeType) {
  if (tubeType < 0 || tubeType >= QEL_TUBE_TYPE_COUNT) return nullptr;
  return &kTypes[tubeType];
}

int qelTubeTypeAsRead(int tubeType) {
  if (tubeType < 0) return 0;
  return tubeType < QEL_TUBE_TYPE_COUNT ? tubeType : QEL_TUBE_TYPE_COUNT - 1;
}

bool qelIsTriodeType(int tubeType) {
  const qelTubeTypeInfo* info = qelTubeType(tubeType);
  return info && info->triode;
}

void qelTubeDefaultParams(int tubeType, qelTubeStageParams& params) {
  std::memset(&params, 0, sizeof params);
  const bool triode = qelIsTriodeType(tubeType);
  params.iVoicing = 5;
  params.fSupplyScale = 0.85f;
  params.fSupplyVolt = 250.0f;
  params.iTubeType = tubeType;
  params.fBiasAdjust = 0.0f;
  params.fCouplingHz = 10.0f;
  params.iCircuit = triode ? 0 : 2;
  const bool pushPull = params.iCircuit == 2;
  params.fBiasClass = 0.5f;
  params.fClipLimit = 1.0f;
  params.fClipSoftness = pushPull ? 1.0f : 0.0f;
  params.fSmoothing = 0.99f;
  params.fGridScale = 0.02f;
  qelSetOn(params.iUnityGain, false);
  params.fHeadroomDb = 0.0f;
  params.fDynBiasAmount = 1.0f;
  params.fTrebleBoost = 1.0f;
  params.fFeedbackDb = -6.0f;
  params.fRk = pushPull ? 0.0f : 1.0f;
  params.fCk = 1.0f;
  qelSetOn(params.iNoCathodeCap, false);
  params.fRg = triode ? 68.0f : 2.0f;
  params.fAttenuationDb = 0.0f;
  params.fReserved136 = 22.0f;
  params.fBiasShiftHz = 25.0f;
  params.fRp = triode ? 100.0f : 4.0f;
  if (pushPull) params.fRp = qelSafeFloat(params.fRp) * 0.25f;

  if (const qelTubeTypeInfo* info = qelTubeType(tubeType)) {
    params.fMu = info->mu;
    params.fEx = info->ex;
    params.fKg1 = info->kg1;
    params.fKp = info->kp;
    params.fKvb = info->kvb;
    params.fRpInternal = info->rpInternal;
    params.fCgk = farad(info->cgkPf);
    params.fCgp = farad(info->cgpPf);
  }
}
