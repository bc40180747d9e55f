/*
 * Loads the network's component values, sets up the tubes and transformer for a sample rate and
 * derives the loop gain. The constructor and prepare both go through loadParts, which stores
 * values but designs nothing; the two knob setters do that through update. After prepare both
 * knobs have to be sent again, since it puts their positions back to 0.
 */
#include "modules/stages/qelcLtpPowerSection.h"

#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelTubeStageSetup.h"

template <typename T, int P>
qelcLtpPowerSection<T, P>::qelcLtpPowerSection(const qelPresenceParts& parts) : m_parts(parts) {
  loadParts(T(44100));
}

template <typename T, int P>
void qelcLtpPowerSection<T, P>::loadParts(T fs) {
  m_presence.m_sampleRate = fs;
  m_presence.m_r1 = static_cast<T>(m_parts.r1);
  m_presence.m_r2 = static_cast<T>(m_parts.r2);
  m_presence.m_presencePot = static_cast<T>(m_parts.presencePot);
  m_presence.m_c1 = static_cast<T>(m_parts.c1);
  m_presence.m_resonancePot = static_cast<T>(m_parts.resonancePot);
  m_presence.m_c2 = static_cast<T>(m_parts.c2);
  m_presence.m_presencePosition = T(0);
  m_presence.m_resonancePosition = T(0);
}

template <typename T, int P>
void qelcLtpPowerSection<T, P>::prepare(T fs, const qelLtpPowerRecords& records, qelcPowerSupply<T, P>& supply,
                                        float nfbCoefficient, double normaliser) {
  qelTubeStageParams* const tubes[] = {records.positive, records.negative, records.output};
  II_qelcTube* const stages[] = {&m_tubeLtpPositive, &m_tubeLtpNegative, &m_tubeOutput};
  qelSetupTubeStages(static_cast<float>(fs), static_cast<float>(supply.getDryFactor()), tubes, stages, 3);
  m_tubeLtpPositive.setupLongTailPair(&m_tubeLtpNegative, T(16000));
  m_transformer.setup(fs, *records.transformer, false, static_cast<float>(supply.getInfluence()));

  // Read only after the stages are set up, because the gains come from them. With an output gain
  // of 20 and halves of 30 and 25 the product is 20 x 55 = 1100.
  const double gains = static_cast<double>(m_tubeOutput.getStageGain()) *
                       (static_cast<double>(m_tubeLtpPositive.getStageGain()) +
                        static_cast<double>(m_tubeLtpNegative.getStageGain()));
  m_nfbGain = static_cast<T>(qelFeedbackFactor(0.9 * normaliser, 0.0, gains, 0.0f, nfbCoefficient));
  m_nfbState[0] = m_nfbState[1] = T(0);
  loadParts(fs);
}

// The resonance section's resistance includes the presence pot, so update redesigns both sections
// even when one knob moves.
template <typename T, int P>
void qelcLtpPowerSection<T, P>::setPresence(T position) {
  m_presence.m_presencePosition = position;
  m_presence.update();
}

template <typename T, int P>
void qelcLtpPowerSection<T, P>::setResonance(T position) {
  m_presence.m_resonancePosition = position;
  m_presence.update();
}

template class qelcLtpPowerSection<float, 0>;
template class qelcLtpPowerSection<double, 1>;
