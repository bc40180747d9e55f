#include "modules/duskan/amp_brennixDuskan.h"

#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/duskan/qelDuskanDefaults.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>

namespace {

// Parameter codes of the model.
enum : int32_t {
  kBass = 1,
  kMid = 2,
  kTreble = 3,
  kClean = 4,
  kBright = 19,
  kVolumeBoost = 20,
  kGainBoost = 21,
  kOutput = 28,
  kGain1 = 106,
  kGain2 = 107,
  kReverb = 162,
  kAmpBass = 244,
  kAmpMid = 245,
  kAmpTreble = 246,
  kPresence = 247,
  kAmpOutput = 248,
  kResonance = 261,
};

// The tone control a code reaches in a tone-stack record, or null.
float* toneField(qelTonestackSettings& r, int32_t code) {
  switch (code) {
    case kBass:
    case kAmpBass: return &r.fBass;
    case kMid:
    case kAmpMid: return &r.fMid;
    case kTreble:
    case kAmpTreble: return &r.fTreble;
    default: return nullptr;
  }
}

// The switch word a code reaches, or null.
int32_t* switchField(qelDuskanState& s, int32_t code) {
  switch (code) {
    case kClean: return &s.cleanChannel;
    case kBright: return &s.bright;
    case kVolumeBoost: return &s.volumeBoost;
    case kGainBoost: return &s.gainBoost;
    default: return nullptr;
  }
}

}  // namespace

template <typename T, int P>
amp_brennixDuskan<T, P>::amp_brennixDuskan(II_miscEngineServices& engine) : Frame(engine) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P>
void amp_brennixDuskan<T, P>::writeDefaults() {
  qelWriteDuskanDefaults(this->m_state, qelDuskanVariant{});
}

template <typename T, int P>
int32_t amp_brennixDuskan<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelDuskanState& s = this->m_state;
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  pages->addTube(&s.tubes[kDuskanV1A], "Triode (V1A)", &m_tubeV1A, 0, 0);
  pages->nextColumn();
  pages->addTonestack(&s.cleanTonestack, "Clean tonestack", 0, -1, -1);
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  pages->addBitmap(gain, "Clean Gain", -1, -1);
  pages->addBitmap(gain, "Lead Gain", -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV1BNoCap], "Triode (V1B No Cap)", &m_tubes[kDuskanV1BNoCap - 1], 0, 0);
  pages->addTube(&s.tubes[kDuskanV1BCap], "Triode (V1B Cap)", &m_tubes[kDuskanV1BCap - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubes[kDuskanV2A], "Triode (V2A)", &m_tubes[kDuskanV2A - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubes[kDuskanV2B], "Triode (V2B)", &m_tubes[kDuskanV2B - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTonestack(&s.leadTonestack, "Tonestack Lead", 0, -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addBitmap(gain, "Lead gain", -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV3A], "Triode (V3A)", &m_tubes[kDuskanV3A - 1], 0, 0);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV3B], "Triode (V3B)", &m_tubes[kDuskanV3B - 1], 0, 0);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanOutput], "Output stage", &m_tubes[kDuskanOutput - 1], 0, 0);
  pages->nextColumn();
  pages->addPowerSupply(&s.powerSupply, &m_powerSupply);
  pages->addTransformer(&s.transformer);
  pages->addNFB(&s.nfbCoefficient);
  pages->addSignalIO(&s.signalIO, &m_signalIO);
  return 1;
}

template <typename T, int P>
int32_t amp_brennixDuskan<T, P>::OnSetValue(int32_t code, float value, int32_t, bool boolValue) {
  qelDuskanState& s = this->m_state;
  qelTonestackSettings& tone = qelIsOn(s.cleanChannel) ? s.cleanTonestack : s.leadTonestack;
  if (float* field = toneField(tone, code)) {
    *field = value;
    updateControls();
    return 1;
  }
  if (int32_t* field = switchField(s, code)) {
    qelSetOn(*field, boolValue);
    updateControls();
    return 1;
  }
  switch (code) {
    case kGain1:
      (qelIsOn(s.cleanChannel) ? s.cleanGain : s.leadGain) = value;
      updateControls();
      return 1;
    case kGain2:
      s.leadVolume = value;
      updateControls();
      return 1;
    case kOutput:
    case kAmpOutput:
      s.outputLevel = value;
      m_fOutputGain = qelDbGain(static_cast<T>(std::fmin(std::fmax(qelSafeFloat(value), -32.0f), 32.0f)) - T(16));
      return 1;
    case kReverb:
      s.reverb.fMix = value / 10.0f;
      m_reverb.setAmount(s.reverb.fMix);
      return 1;
    case kPresence:
      s.presence = value;
      m_presence.m_presencePosition = static_cast<T>(qelSafeFloat(value));
      m_presence.update();
      return 1;
    case kResonance:
      s.resonance = value;
      m_presence.m_resonancePosition = static_cast<T>(qelSafeFloat(value));
      m_presence.update();
      return 1;
    default:
      return 0;
  }
}

template <typename T, int P>
int32_t amp_brennixDuskan<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool* boolValue) {
  qelDuskanState& s = this->m_state;
  qelTonestackSettings& tone = qelIsOn(s.cleanChannel) ? s.cleanTonestack : s.leadTonestack;
  if (const float* field = toneField(tone, code)) {
    *value = qelSafeFloat(*field);
    return 1;
  }
  if (const int32_t* field = switchField(s, code)) {
    *boolValue = qelIsOn(*field);
    return 1;
  }
  switch (code) {
    case kGain1: *value = qelSafeFloat(qelIsOn(s.cleanChannel) ? s.cleanGain : s.leadGain); return 1;
    case kGain2: *value = qelSafeFloat(s.leadVolume); return 1;
    case kOutput:
    case kAmpOutput: *value = qelSafeFloat(s.outputLevel); return 1;
    case kReverb: *value = qelSafeFloat(s.reverb.fMix) * 10.0f; return 1;
    case kPresence: *value = qelSafeFloat(s.presence); return 1;
    case kResonance: *value = qelSafeFloat(s.resonance); return 1;
    default: return 0;
  }
}

template <typename T, int P>
void amp_brennixDuskan<T, P>::updateControls() {
  const qelDuskanState& s = this->m_state;
  m_bGainBoost = qelIsOn(s.gainBoost);
  m_bClean = qelIsOn(s.cleanChannel);
  m_bBright = qelIsOn(s.bright);
  if (m_bClean) {
    m_cleanTonestack.setControl1(qelSafeFloat(s.cleanTonestack.fBass));
    m_cleanTonestack.setControl2(qelSafeFloat(s.cleanTonestack.fMid));
    m_cleanTonestack.setControl3(qelSafeFloat(s.cleanTonestack.fTreble));
    m_cleanGainFactor = qelPotTaper(static_cast<T>(0.15), static_cast<T>(qelKnobPosition(s.cleanGain)));
    m_cleanGainSplit.setPosition(m_cleanGainFactor);
    return;
  }
  m_leadTonestack.setControl1(qelSafeFloat(s.leadTonestack.fBass));
  m_leadTonestack.setControl2(qelSafeFloat(s.leadTonestack.fMid));
  m_leadTonestack.setControl3(qelSafeFloat(s.leadTonestack.fTreble));
  m_leadGainFactor = qelPotTaper(static_cast<T>(0.3), static_cast<T>(qelKnobPosition(s.leadGain)));

  // A 1 MOhm volume pot: a shunt on its lower part (none with the boost), 3.9 MOhm
  // across its upper part.
  const T shunt = qelIsOn(s.volumeBoost) ? T(100000000) : T(150000);
  const T p2 = qelPotTaper(static_cast<T>(0.15), static_cast<T>(qelKnobPosition(s.leadVolume)));
  const T lower = qelParallelOf(shunt, T(1000000) * p2);
  const T upper = T(1000000) * (T(1) - p2);
  const T bridged = upper > T(0) ? qelParallelOf(upper, T(3900000)) : T(1);
  const T total = bridged + lower;
  m_leadTonestack.m_loadResistance = total;
  m_leadTonestack.compute();
  m_leadVolumeFactor = lower / total;

  const T half = static_cast<T>(0.5);
  auto fs = [this] { return qelStageRate(static_cast<T>(this->getSampleRate())); };
  if (qelIsOn(s.volumeBoost)) {
    m_voicing[23].setHighShelfCentred(fs(), T(220), static_cast<T>(-3.4), half);
    m_voicing[24].setLowShelfCentred(fs(), T(50), static_cast<T>(-2.0), half);
    m_voicing[25].setHighShelfCentred(fs(), T(2200), static_cast<T>(5.0), half);
    m_voicing[25].setGainDB(static_cast<T>(-7.0));
  } else {
    m_voicing[23].setHighShelfCentred(fs(), T(900), static_cast<T>(6.5), half);
    m_voicing[24].setFlat(false);
    m_voicing[25].setLowShelfCentred(fs(), T(250), static_cast<T>(2.3), half);
    m_voicing[25].setGainDB(static_cast<T>(-12.2));
  }
}

void amp_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelDuskanAmpTraits>::registerModel<amp_brennixDuskan>(cores);
}

template class amp_brennixDuskan<float, 0>;
template class amp_brennixDuskan<double, 1>;
