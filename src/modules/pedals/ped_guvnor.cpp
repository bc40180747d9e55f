#include "modules/pedals/ped_guvnor.h"

#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/pedals/qelPedalLaws.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

namespace pc = qelParamCode;

enum Law : int32_t { Gain, Level, Bass, Mid, Treble, Mix };

constexpr size_t kTonestackAt = offsetof(qelGuvnorSettings, tonestack);

// Each control answers its first code and, as its second, the panel's pedal code.
// The gain's first code is the module's own: it runs as the pedal gain's knob.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kGuvnorGain, offsetof(qelGuvnorSettings, fGain), Gain)
        .startsAt(3.0f)
        .ranges(0.0f, 10.0f, "", "%.1f")
        .alsoAnswers(pc::kPedalGain),
    qelFloatRow(pc::kOutputLevel, offsetof(qelGuvnorSettings, fLevel), Level).startsAt(0.0f).alsoAnswers(pc::kPedalOutput),
    qelFloatRow(pc::kBass, kTonestackAt + offsetof(qelTonestackSettings, fBass), Bass).startsAt(5.0f).alsoAnswers(pc::kPedalBass),
    qelFloatRow(pc::kMid, kTonestackAt + offsetof(qelTonestackSettings, fMid), Mid).startsAt(5.0f).alsoAnswers(pc::kPedalMid),
    qelFloatRow(pc::kTreble, kTonestackAt + offsetof(qelTonestackSettings, fTreble), Treble)
        .startsAt(5.0f)
        .alsoAnswers(pc::kPedalTreble),
    qelFloatRow(pc::kMix, offsetof(qelGuvnorSettings, fMix), Mix).startsAt(100.0f).alsoAnswers(pc::kPedalMix),
};

// The corners that follow the gain knob, from the top of the knob down.
constexpr qelBreakpoint kHighpassCorner[] = {{10, 570}, {9, 500}, {8, 400}, {7, 280}, {5, 200}, {0, 150}};
constexpr qelBreakpoint kLowpassCorner[] = {{10, 3500}, {9, 3000}, {8, 2500}, {7, 1800}, {5, 1600}, {0, 1300}};

constexpr int32_t kDiodeType = 8;
constexpr float kRailBias = 4.5f;
constexpr float kRail = 9.0f;
constexpr float kSecondStageGain = 68.0f;

template <int P>
const char* prepareScope() {
  if constexpr (P == 0) return "ped_guvnor<float, 0>::OnPrepare";
  return "ped_guvnor<double, 1>::OnPrepare";
}

void writeSlot(qelFilterSettingsSlot& slot, float hz, int32_t type) {
  slot.settings.frequency = hz;
  slot.settings.gain = 0.0f;
  slot.settings.Q = 0.5f;
  slot.settings.level = 0.0f;
  slot.settings.type = type;
}

// A slot as the filter designs it (held in the view, as the model's records are); the filter
// has always been handed the level's factor.
qelFilterSettings designable(const qelFilterSettingsSlot& slot) {
  qelFilterSettings s = slot.settings;
  s.level = static_cast<float>(qelDbToLinear(s.level));
  return s;
}

template <typename T>
T rail(T v) {
  return std::min(std::max(v, T(0)), T(kRail));
}

}  // namespace

template <typename T, int P>
ped_guvnor<T, P>::ped_guvnor(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void ped_guvnor<T, P>::writeDefaults() {
  writeSlot(m_state.preShape, 723.0f, 5);
  writeSlot(m_state.gainLowpass, 1023.0f, 4);
  writeSlot(m_state.gainHighpass, 100.0f, 5);
  writeSlot(m_state.postFilter, 190.0f, 2);
  writeSlot(m_state.spareFilter, 783.0f, 5);
  m_state.tonestack.iType = 2;
  this->writeRowDefaults();
}

template <typename T, int P>
void ped_guvnor<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // The knobs' laws first: the stages' own setups below replace what they preset.
  this->reapplyRows();
  const auto fs = [this] { return static_cast<T>(this->getSampleRate()); };
  m_tonestack.prepare(fs(), m_state.tonestack);
  const std::pair<qelcGenfilter<T, P>*, const qelFilterSettingsSlot*> slots[] = {
      {&m_preShapeFilter, &m_state.preShape},
      {&m_gainLowpass, &m_state.gainLowpass},
      {&m_gainHighpass, &m_state.gainHighpass},
      {&m_postFilter, &m_state.postFilter},
  };
  for (const auto& [filter, slot] : slots) {
    filter->sampleRate = fs();
    filter->applySettings(designable(*slot));
  }
  m_dcBlocker.setHighpass(fs(), T(15), T(0.5));
  qelSetupDiodeType(m_diode, fs(), kDiodeType);
  for (auto& f : m_antiAlias) f.setAntiAliasLowpass(fs());
}

template <typename T, int P>
int32_t ped_guvnor<T, P>::addTweakPages(II_miscTweakPages* pages) {
  pages->addGenfilter(&m_state.preShape.settings, &m_preShapeFilter, 1, "Stage 1 pre-shape filter", 0);
  pages->nextColumn();
  pages->addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
  pages->nextColumn();
  pages->addTonestack(&m_state.tonestack, "Tonestack", 0, -1, -1);
  pages->nextColumn();
  pages->addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
  pages->nextColumn();
  pages->addGenfilter(&m_state.postFilter.settings, &m_postFilter, 1, "Post filter", 0);
  pages->nextColumn();
  return 1;
}

template <typename T, int P>
void ped_guvnor<T, P>::applyLaw(int32_t law, float v) {
  switch (law) {
    case Gain:
      m_fInputGain = static_cast<T>(6.4f * v);
      m_gainHighpass.setFrequency(static_cast<T>(qelInterpolateBreakpoints(kHighpassCorner, v)));
      m_gainLowpass.setFrequency(static_cast<T>(qelInterpolateBreakpoints(kLowpassCorner, v)));
      break;
    case Level:
      m_fOutputGain = static_cast<T>(static_cast<float>(qelDbToLinear(v - 19.0f)));
      break;
    case Mix: {
      const float wet = 0.01f * v;
      m_fWet = static_cast<T>(wet);
      m_fDry = T(1) - m_fWet;
      break;
    }
    case Bass: m_tonestack.setControl1(v); break;
    case Mid: m_tonestack.setControl2(v); break;
    case Treble: m_tonestack.setControl3(v); break;
    default: break;
  }
}

template <typename T, int P>
void ped_guvnor<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  applyLaw(row.action, qelSafeFloat(value));
}

template <typename T, int P>
void ped_guvnor<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T in = m_fInputGain, wet = m_fWet, dry = m_fDry, out = m_fOutputGain;
  const auto& lut = m_diode.m_lut;
  for (int c = 0; c < channels; ++c) {
    T* buffer = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) {
      const T x = buffer[n];
      const T s1 = m_preShapeFilter.processFirstOrder(in * x, c);
      const T s2 = m_antiAlias[0].processBiquad(rail(s1 + T(kRailBias)), c);
      const T s3 = m_gainHighpass.processFirstOrder(s2 + x, c);
      const T s4 = m_gainLowpass.processFirstOrder(s3, c);
      const T s5 = m_dcBlocker.processFirstOrder(rail(T(kSecondStageGain) * s4 + T(kRailBias)), c);
      const T s6 = m_antiAlias[1].processBiquad(s5, c);
      const T s7 = m_antiAlias[2].processBiquad(qelInvertingDiode(lut, s6), c);
      const T p = m_postFilter.processBiquad(m_tonestack.process(s7, c), c);
      buffer[n] = qelPedalMix(x, p, dry, wet, out);
    }
  }
}

template class ped_guvnor<float, 0>;
template class ped_guvnor<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelGuvnorSettings, preShape)),
    qelFilterRecordAt(offsetof(qelGuvnorSettings, postFilter)),
};
const std::span<const qelHeldRecord> qelGuvnorTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelGuvnorTraits::kParamRows = kParams;

void ped_guvnor_register(std::vector<MODULE_CORE_INFO>& cores) {
  ped_guvnor<float, 0>::template registerModel<ped_guvnor>(cores);
}
