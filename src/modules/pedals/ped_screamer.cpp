#include "modules/pedals/ped_screamer.h"

#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/pedals/qelPedalLaws.h"
#include "modules/qelParamTable.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

namespace pc = qelParamCode;

enum Law : int32_t { Drive, Tone, Volume, Mix, Bass, Mid, BassKnob, MidKnob, Germanium };

// The bass and mid knobs 0..10 span -8..+8 dB.
constexpr float kKnobDbPerUnit = 1.6f;
constexpr float kKnobDbOffset = 8.0f;
constexpr float kDbDefault = 0.0f;  // the bass and mid start flat

// The knob position that stands for a gain in dB.
constexpr float knobOf(float dB) { return (dB + kKnobDbOffset) / kKnobDbPerUnit; }

// One row per field: drive, tone, volume and mix are described by the pedal codes the
// panel sends; the bass and mid by their codes in dB, which their knob codes read and set
// by the knob law (their start is the dB row's). The second codes of the pedal codes' rows
// are the module's own codes of drive, tone and volume, and the stock dry/wet code of the mix.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kPedalGain, offsetof(qelScreamerSettings, fDrive), Drive).startsAt(2.0f).alsoAnswers(pc::kScreamerDrive),
    qelFloatRow(pc::kPedalTone, offsetof(qelScreamerSettings, fTone), Tone).startsAt(5.0f).alsoAnswers(pc::kScreamerTone),
    qelFloatRow(pc::kPedalOutput, offsetof(qelScreamerSettings, fVolume), Volume)
        .startsAt(0.0f)
        .alsoAnswers(pc::kScreamerVolume),
    qelFloatRow(pc::kPedalMix, offsetof(qelScreamerSettings, fMix), Mix).startsAt(100.0f).alsoAnswers(pc::kMix),
    qelFloatRow(pc::kScreamerBassDb, offsetof(qelScreamerSettings, fBass), Bass).startsAt(kDbDefault),
    qelFloatRow(pc::kPedalBass, offsetof(qelScreamerSettings, fBass), BassKnob, qelParamStore::kByModel)
        .startsAt(knobOf(kDbDefault)),
    qelFloatRow(pc::kScreamerMidDb, offsetof(qelScreamerSettings, fMid), Mid).startsAt(kDbDefault),
    qelFloatRow(pc::kPedalMid, offsetof(qelScreamerSettings, fMid), MidKnob, qelParamStore::kByModel)
        .startsAt(knobOf(kDbDefault)),
    qelSwitchRow(pc::kScreamerGermanium, offsetof(qelScreamerSettings, iGermanium), Germanium)
        .startsOn(false)
        .ranges(0.0f, 1.0f, "", "%.0f"),
};

// The tone shelf over the knob's position, from the top of the knob down.
constexpr qelBreakpoint kToneCorner[] = {{1.0f, 3200}, {0.95f, 700}, {0.9f, 387}, {0.8f, 224},
                                         {0.65f, 80},  {0.5f, 36},   {0.35f, 80}, {0.2f, 224},
                                         {0.1f, 387},  {0.05f, 700}, {0.0f, 3200}};
constexpr qelBreakpoint kToneGain[] = {{1.0f, 14},    {0.95f, 5},   {0.9f, 3},     {0.8f, 1.4f},
                                       {0.65f, 0.25f}, {0.5f, 0},    {0.35f, -0.25f}, {0.2f, -1.4f},
                                       {0.1f, -3},    {0.05f, -5},  {0.0f, -14}};

constexpr float kClipHighpassHz = 720.484f;
constexpr float kPostLowpassHz = 723.431f;

template <int P>
const char* prepareScope() {
  if constexpr (P == 0) return "ped_screamer<float, 0>::OnPrepare";
  return "ped_screamer<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
ped_screamer<T, P>::ped_screamer(II_miscEngineServices& engine) : Frame(engine) {
  this->pCheckGuardBytes02 = &m_guardBytes02;
  this->pCheckGuardBytes03 = &m_guardBytes03;
  writeDefaults();
}

template <typename T, int P>
ped_screamer<T, P>::~ped_screamer() {
  this->checkGuardBytes("ctor");
}

template <typename T, int P>
void ped_screamer<T, P>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P>
void ped_screamer<T, P>::toneLaw(float knob, float* cornerHz, float* gainDb) {
  const float f = qelSafeFloat(knob) * 0.1f - 0.5f;
  const float a = 2.0f * std::fabs(f);
  const double s = f > 0.0f ? 1.0 : -1.0;
  const auto p = static_cast<float>(0.5 + 0.5 * s * std::log(1.0 + 1000.0 * a) / std::log(1001.0));
  *cornerHz = qelInterpolateBreakpoints(kToneCorner, p);
  *gainDb = qelInterpolateBreakpoints(kToneGain, p);
}

template <typename T, int P>
void ped_screamer<T, P>::rebuildDiode() {
  qelSetupDiodeType(m_diode, static_cast<T>(this->getSampleRate()), qelIsOn(m_state.iGermanium) ? 2 : 1);
}

template <typename T, int P>
void ped_screamer<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  const T fs = static_cast<T>(this->getSampleRate());
  m_clipHighpass.setHighpass(fs, static_cast<T>(kClipHighpassHz), T(0.5));
  m_postLowpass.setLowpass(fs, static_cast<T>(kPostLowpassHz), T(0.5));
  m_toneShelf.setSampleRate(fs);
  m_toneShelf.setType(3);
  m_bassShelf.setLowShelf(fs, T(190), T(0), T(0.5));
  m_midPeak.setPeaking(fs, T(450), T(0), T(0.5));
  this->reapplyRows();
}

template <typename T, int P>
void ped_screamer<T, P>::applyLaw(int32_t law, float stored) {
  const float v = qelSafeFloat(stored);
  switch (law) {
    case Drive: {
      m_fDriveGain = static_cast<T>((v + 1.0f) * 10.0f);
      this->reapply(pc::kScreamerVolume);
      break;
    }
    case Volume: {
      m_fOutputGain = static_cast<T>(std::exp((v - 16.0f - 0.25f * m_state.fDrive) / QEL_DB_FACTOR_SINGLE));
      break;
    }
    case Tone: {
      float corner, gain;
      toneLaw(v, &corner, &gain);
      m_toneShelf.setFrequency(static_cast<T>(corner));
      m_toneShelf.setGain(static_cast<T>(gain));
      break;
    }
    case Mix: {
      const float wet = v * 0.01f;
      m_fWet = static_cast<T>(wet);
      m_fDry = static_cast<T>(1.0f - wet);
      break;
    }
    case Bass:
    case BassKnob: m_bassShelf.setGain(static_cast<T>(this->heldControl(v, pc::kScreamerBassDb))); break;
    case Mid:
    case MidKnob: m_midPeak.setGain(static_cast<T>(this->heldControl(v, pc::kScreamerMidDb))); break;
    default: break;
  }
}

template <typename T, int P>
void ped_screamer<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  if (row.action == Germanium) {
    rebuildDiode();
    return;
  }
  const bool knob = row.store == qelParamStore::kByModel;
  const float stored = knob ? value * kKnobDbPerUnit - kKnobDbOffset : value;
  if (knob) std::memcpy(reinterpret_cast<unsigned char*>(&m_state) + row.offset[0], &stored, sizeof stored);
  applyLaw(row.action, stored);
}

template <typename T, int P>
void ped_screamer<T, P>::paramRead(const qelParamRow& row, float* f, int32_t*, bool*) {
  // The bass and mid knobs read back the position their kept gain in dB stands for.
  float dB;
  std::memcpy(&dB, reinterpret_cast<const unsigned char*>(&m_state) + row.offset[0], sizeof dB);
  *f = knobOf(qelSafeFloat(dB));
}

template <typename T, int P>
void ped_screamer<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T drive = m_fDriveGain, wet = m_fWet, dry = m_fDry, out = m_fOutputGain;
  const auto& lut = m_diode.m_lut;
  for (int c = 0; c < channels; ++c) {
    T* buffer = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) {
      const T x = buffer[n];
      const T h = m_clipHighpass.processFirstOrder(x * drive, c);
      const T d = lut.lookup(std::fabs(h), 0);
      const T w = h >= T(0) ? x + d : x - d;
      T u = m_postLowpass.processFirstOrder(w, c);
      u = m_toneShelf.processFirstOrder(u, c);
      u = m_bassShelf.processFirstOrder(u, c);
      const T y = m_midPeak.processBiquad(u, c);
      buffer[n] = qelPedalMix(x, y, dry, wet, out);
    }
  }
}

template class ped_screamer<float, 0>;
template class ped_screamer<double, 1>;

const std::span<const qelParamRow> qelScreamerTraits::kParamRows = kParams;

void ped_screamer_register(std::vector<MODULE_CORE_INFO>& cores) {
  ped_screamer<float, 0>::template registerModel<ped_screamer>(cores);
}
