/*
 * Compresses between two tube stages: the signal is driven into the input stage, measured through
 * a high-pass, turned down, driven into the output stage and passed through the transformer and
 * the output gain. OnPrepare must set up both stages and the transformer before settling them on
 * silence, and reapplies the parameter rows last. paramStored turns stored values into the drive,
 * its inverse, the output gain and the bass-cut corner that processBlock reads. Filter and tube
 * state lives in kernels during a block and is saved back at its end.
 */
#include "modules/dynamics/compressor_tube.h"

#include "dsp/tube/qelTubeTypes.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/dynamics/qelRmsCompressorControls.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelTubeOverride.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace {

enum Action : int32_t { kBassCut, kSaturation, kOutput, kDetector };

namespace pc = qelParamCode;
constexpr qelParamRow kParams[] = {
    qelSwitchRow(pc::kFeature1, offsetof(qelTubeCompressorState, bassCut), kBassCut).startsOn(true),
    qelFloatRow(pc::kSaturation, offsetof(qelTubeCompressorState, saturation), kSaturation).startsAt(0.0f),
    qelFloatRow(pc::kEffectOutput, offsetof(qelTubeCompressorState, outputLevel), kOutput).startsAt(0.0f),
    qelFloatRow(pc::kAttackMs, offsetof(qelTubeCompressorState, attack), kDetector).startsAt(10.0f),
    qelFloatRow(pc::kReleaseMs, offsetof(qelTubeCompressorState, release), kDetector).startsAt(100.0f),
    qelFloatRow(pc::kThreshold, offsetof(qelTubeCompressorState, threshold), kDetector).startsAt(-24.0f),
    qelFloatRow(pc::kCompression, offsetof(qelTubeCompressorState, compression), kDetector).startsAt(4.0f),
};
constexpr int32_t kTubeType = 1;
constexpr float kMakeupDb = 12.0f;  // the output level's 0 dB is four times the signal
// Freshly set-up tube stages swing far from rest for their first tens of milliseconds
// (tens of times full scale after the make-up gain); they run on silence this long
// before the first block, so enabling the module does not thump.
constexpr float kSettleSeconds = 1.0f;

constexpr int32_t kCharacter = offsetof(qelTubeStageParams, iVoicing);
constexpr int32_t kSupply = offsetof(qelTubeStageParams, fSupplyVolt);
constexpr int32_t kSoftness = offsetof(qelTubeStageParams, fClipSoftness);
constexpr int32_t kCk = offsetof(qelTubeStageParams, fCk);
constexpr int32_t kRg = offsetof(qelTubeStageParams, fRg);
constexpr int32_t kNoCathodeCap = offsetof(qelTubeStageParams, iNoCathodeCap);
constexpr int32_t kHeadroom = offsetof(qelTubeStageParams, fHeadroomDb);

// Written over the tube type's defaults in writeDefaults. The two stages differ in three entries:
// iVoicing, iNoCathodeCap and fHeadroomDb.
constexpr qelTubeOverride kInputStage[] = {
    {kCharacter, 5, true}, {kSupply, 450}, {kSoftness, 1}, {kCk, 0.01f}, {kRg, 1}, {kNoCathodeCap, 0, true},
    {kHeadroom, 0}};
constexpr qelTubeOverride kOutputStage[] = {
    {kCharacter, 2, true}, {kSupply, 450}, {kSoftness, 1}, {kCk, 0.01f}, {kRg, 1}, {kNoCathodeCap, 2006, true},
    {kHeadroom, -16}};

}  // namespace

template <typename T, int P>
compressor_tube<T, P>::compressor_tube(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void compressor_tube<T, P>::writeDefaults() {
  qelTubeCompressorState& b = this->m_state;
  // The full default record is fetched first and the overrides go on top; in the other order the
  // defaults would overwrite them. The same holds for the output stage.
  qelcTube3<float, 0>::getDefaultParams(kTubeType, b.inputStage);
  qelApplyTubeOverrides(b.inputStage, kInputStage);
  qelcTube3<float, 0>::getDefaultParams(kTubeType, b.outputStage);
  qelApplyTubeOverrides(b.outputStage, kOutputStage);
  b.transformer = {3, 10.0f, 12000.0f, 0.05f, -1.0f, 0.0003f};
  this->writeRowDefaults();
}

template <typename T, int P>
void compressor_tube<T, P>::setupStage(qelcTube3<T, P>& stage, const qelTubeStageParams& record, const char* name) {
  // The attenuation computed below goes into a copy, so the stored record keeps its own value.
  qelTubeStageParams copy = record;
  float mu = qelSafeFloat(copy.fMu);
  // Written as a negated test so that a NaN would also take the fallback.
  if (!(mu > 0.0f)) {
    // No attenuation takes back a gain of zero or less: the tube type's own factor does.
    qelTubeStageParams d;
    // A tube type that qelTubeType rejects is replaced by kTubeType for this lookup only; the copy
    // keeps its own type.
    qelTubeDefaultParams(qelTubeType(copy.iTubeType) ? copy.iTubeType : kTubeType, d);
    QEL_LOG(QEL_LOG_WARNING, "%s: amplification factor %g is not positive; using the tube type's %g", name,
            static_cast<double>(mu), static_cast<double>(d.fMu));
    mu = d.fMu;
  }
  // Computes QEL_DB_FACTOR * ln(2 / factor). A factor of 2 gives 0 and larger ones go negative:
  // 100 gives ln(0.02), about -3.91, times the constant. An infinite factor makes the ratio 0,
  // whose logarithm is not finite, so the silence level is returned instead.
  auto attenuation = [](float factor) {
    const double ratio = 2.0 / static_cast<double>(factor);
    return ratio > 0.0 ? static_cast<float>(QEL_DB_FACTOR * std::log(ratio)) : QEL_DB_SILENCE;
  };
  copy.fAttenuationDb = attenuation(mu);
  stage.setup(this->getSampleRate(), &copy);
  // A factor whose law would not stay finite acts as its range's end in the stage: the
  // attenuation takes back the factor the stage works with.
  const float acting = qelSafeFloat(stage.m_params.fMu);
  // The factor the stage works with can be read only after a first setup, so a differing factor
  // needs a second setup with the attenuation matched to it.
  if (acting != mu) {
    copy.fAttenuationDb = attenuation(acting);
    stage.setup(this->getSampleRate(), &copy);
  }
}

template <typename T, int P>
void compressor_tube<T, P>::settleStages(int32_t frames) {
  // Settles both channels even when the module later runs mono, so channel 1 does not start from
  // an unsettled state if stereo blocks follow.
  for (int c = 0; c < 2; ++c) {
    auto in = m_inputStage.baseKernel(c);
    auto out = m_outputStage.baseKernel(c);
    // Silence runs through the parts in signal order, so the transformer also settles on what the
    // output stage sends while coming to rest. The result is discarded; drive, bass cut and
    // compressor gain are left out.
    for (int32_t n = 0; n < frames; ++n) m_transformer.process(out.step(in.step(T(0), T(1)), T(1)), c, T(1), nullptr);
    // The kernels carry the stage state during the loop. Without these saves the stages would not
    // keep the settling.
    m_inputStage.save(in);
    m_outputStage.save(out);
  }
}

template <typename T, int P>
void compressor_tube<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "compressor_tube<float, 0>::OnPrepare" : "compressor_tube<double, 1>::OnPrepare");
  const qelTubeCompressorState& b = this->m_state;
  setupStage(m_inputStage, b.inputStage, "Input stage");
  setupStage(m_outputStage, b.outputStage, "Output stage");
  m_transformer.setup(static_cast<T>(this->getSampleRate()), b.transformer, false, 1.0f);
  // Starts at the corner used for the switch's off position; the bass-cut row then chooses between
  // 10 and 200 Hz.
  m_bassCut.setHighpass(static_cast<T>(this->getSampleRate()), T(10), T(0.5f));
  // Needs the stages and the transformer set up above. At 48000 Hz this is 48000 silent samples
  // per channel, so preparation takes noticeable work.
  settleStages(static_cast<int32_t>(kSettleSeconds * this->getSampleRate()));
  qelPrepareRmsCore(m_compressor, this->heldRows(), this->getSampleRate(), b.attack, b.release, b.compression, b.threshold);
  this->reapplyRows();
}

template <typename T, int P>
void compressor_tube<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  switch (row.action) {
    // Off is not a bypass: the detector path keeps a 10 Hz high-pass, so processBlock needs no
    // branch. On, the 200 Hz corner makes low notes pull the gain down less.
    case kBassCut: m_bassCut.setFrequency(on ? T(200) : T(10)); break;
    case kSaturation: {
      // The value comes held to the knob's 0..10, so the drive never reaches 0 (nor its
      // inverse infinity).
      const float drive = value + 0.1f;
      // Knob 0 gives a drive of 0.1 and an inverse of 10, matching the members' initial values;
      // knob 10 gives 10.1 and about 0.099. The pair must change together, or driving the stages
      // would also change the level.
      m_drive = static_cast<T>(drive);
      m_driveInverse = T(1) / m_drive;
      break;
    }
    case kOutput:
      // The make-up gain on top of the level (the silence level stays silence).
      m_outputGain = static_cast<T>(static_cast<float>(qelDbToLinear(value + kMakeupDb)));
      break;
    // The four kDetector rows land here, and the shared helper picks the core's setting by code.
    default: qelApplyRmsCode(m_compressor, this->heldRows(), row.code, value); break;
  }
}

template <typename T, int P>
int32_t compressor_tube<T, P>::getOtherValue(int32_t code, float* value, int32_t*, bool*) {
  qelReadRmsReduction(m_compressor, code, value);
  return 0;
}

template <typename T, int P>
int32_t compressor_tube<T, P>::addTweakPages(II_miscTweakPages* pages) {
  qelTubeCompressorState& b = this->m_state;
  // The pages receive addresses inside m_state and of the live stages, not copies.
  pages->addTube(&b.inputStage, "Input stage", &m_inputStage, 0, 0);
  pages->nextColumn();
  pages->addTube(&b.outputStage, "Output stage", &m_outputStage, 0, 0);
  pages->nextColumn();
  pages->addTransformer(&b.transformer);
  return 1;
}

template <typename T, int P>
void compressor_tube<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T drive = m_drive, inverse = m_driveInverse, out = m_outputGain, supply = T(1);
  // In mono the second pointer stays null; the mono branch does not touch it.
  T* x[2] = {block[0].pData, channels > 1 ? block[1].pData : nullptr};
  auto in0 = m_inputStage.baseKernel(0);
  // Channel 1's kernels are also created in mono, but there they are neither stepped nor saved.
  auto in1 = m_inputStage.baseKernel(1);
  auto out0 = m_outputStage.baseKernel(0);
  auto out1 = m_outputStage.baseKernel(1);
  auto cut0 = m_bassCut.firstOrderKernel(0);
  auto cut1 = m_bassCut.firstOrderKernel(1);
  if (channels == 1) {
    for (int32_t n = 0; n < frames; ++n) {
      const T a = in0.step(x[0][n] * drive, supply) * inverse;
      // The bass cut shapes only what the detector hears. The gain is applied to the uncut value
      // a, so the bass stays in the output.
      const T h = cut0.step(a);
      const T g = m_compressor.computeGain(h, h);
      // The inverse after the input stage has already taken the drive back, so it is applied again
      // here. Both stages are thus driven equally while the detector measures an undriven level.
      const T s = out0.step(a * g * drive, supply) * inverse;
      x[0][n] = m_transformer.process(s, 0, supply, nullptr) * out;
    }
  } else {
    for (int32_t n = 0; n < frames; ++n) {
      const T a0 = in0.step(x[0][n] * drive, supply) * inverse;
      const T a1 = in1.step(x[1][n] * drive, supply) * inverse;
      // One gain for both channels keeps the stereo image steady, while each channel keeps its own
      // bass-cut history.
      const T g = m_compressor.computeGain(cut0.step(a0), cut1.step(a1));
      const T s0 = out0.step(a0 * g * drive, supply) * inverse;
      const T s1 = out1.step(a1 * g * drive, supply) * inverse;
      x[0][n] = m_transformer.process(s0, 0, supply, nullptr) * out;
      x[1][n] = m_transformer.process(s1, 1, supply, nullptr) * out;
    }
  }
  // Hands the advanced state back to the members; without it the next block would resume from old
  // histories and could click.
  m_inputStage.save(in0);
  m_outputStage.save(out0);
  m_bassCut.save(cut0, 0);
  if (channels > 1) {
    m_inputStage.save(in1);
    m_outputStage.save(out1);
    m_bassCut.save(cut1, 1);
  }
}

template class compressor_tube<float, 0>;
template class compressor_tube<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelTubeCompressorState, inputStage)),
    qelTubeRecordAt(offsetof(qelTubeCompressorState, outputStage)),
};
const std::span<const qelHeldRecord> qelTubeCompressorTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelTubeCompressorTraits::kParamRows = kParams;

void compressor_tube_register(std::vector<MODULE_CORE_INFO>& cores) {
  compressor_tube<float, 0>::template registerModel<compressor_tube>(cores);
}
