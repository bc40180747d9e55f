/*
 * Keeps a copy of the owner's settings and turns it into configured filter pairs. Every control
 * setter stores its raw value and reruns compute, which designs the whole stack again, folds in
 * the makeup gain and hands each section to applySection. prepare must come first, because the
 * setters reuse the sample rate and type it stored.
 */
#include "dsp/tonestack/qelcTonestack.h"

#include "framework/qelNumeric.h"

#include <algorithm>
#include <cstring>

template <typename T, int P>
qelcTonestack<T, P>::qelcTonestack() {
  std::memset(&m_settings, 0, sizeof m_settings);
}

template <typename T, int P>
void qelcTonestack<T, P>::prepare(T sampleRate, const qelTonestackSettings& settings) {
  m_sampleRate = sampleRate;
  std::memcpy(&m_settings, &settings, sizeof m_settings);
  // The variant is cleared before compute reads it, so each prepare starts from the standard
  // network.
  m_bVariant = false;
  compute();
}

template <typename T, int P>
void qelcTonestack<T, P>::setControl1(float value) {
  m_settings.fBass = value;
  compute();
}

template <typename T, int P>
void qelcTonestack<T, P>::setControl2(float value) {
  m_settings.fMid = value;
  compute();
}

template <typename T, int P>
void qelcTonestack<T, P>::setControl3(float value) {
  m_settings.fTreble = value;
  compute();
}

template <typename T, int P>
void qelcTonestack<T, P>::compute() {
  std::memset(m_sectionData, 0, sizeof m_sectionData);
  m_iSections = 0;
  m_bParallel = true;
  // Positions stay on the pots: past either end the tapers would leave the network's range.
  auto position = [](float control) { return std::clamp(qelSafeFloat(control) / 10.0f, 0.0f, 1.0f); };
  const float load = static_cast<float>(m_loadResistance);
  const qelTonestackDesign d = qelTonestackDesign::forType(m_settings.iType, position(m_settings.fBass),
                                                           position(m_settings.fMid), position(m_settings.fTreble),
                                                           m_bVariant, load);
  std::memcpy(m_sectionData, d.sections, sizeof m_sectionData);
  m_iSections = d.count;
  m_bParallel = d.parallel;
  // In a parallel design the weights keep their previous values; m_bParallel tells whether they
  // apply.
  if (!d.parallel)
    for (int i = 0; i < 5; ++i) m_weights[i] = static_cast<T>(d.weights[i]);
  // With no sections the filter pairs stay as they were, and the count of 0 marks them as out of
  // use.
  if (m_iSections == 0) return;
  const double G = qelDbToLinear(d.makeupDb);
  for (int i = 0; i < m_iSections; ++i) {
    // Scaling each section by G scales their parallel sum by G. The band-split recipes set 0 dB,
    // so their sections keep unity gain.
    m_sectionData[i].fGain = static_cast<float>(qelSafeFloat(m_sectionData[i].fGain) * G);
    applySection(m_sections[i], m_sampleRate, m_sectionData[i]);
  }
}

template <typename T, int P>
void qelcTonestack<T, P>::applySection(qelcGenfilterPair<T, P>& pair, T fs, const qelTonestackSection& s) {
  const float R1 = qelSafeFloat(s.fR1), C1 = qelSafeFloat(s.fC1);
  const float R2 = qelSafeFloat(s.fR2), C2 = qelSafeFloat(s.fC2);
  const float gain = qelSafeFloat(s.fGain);
  // The floors keep the division finite when a control takes a resistance to 0. For example, 1 M
  // and 22 nF give about 7.2 Hz.
  auto cornerHz = [](float R, float C) {
    return static_cast<float>(1.0 / (static_cast<double>(6.283185f) * std::max(R, 1e-12f) * std::max(C, 1e-12f)));
  };
  // A pair is reused across designs, so a part that the previous type switched on must not
  // survive.
  pair.m_bFirstOn = false;
  pair.m_bSecondOn = false;
  if (C1 > 0) {
    pair.m_first.setSampleRate(fs);
    pair.m_first.setType(5);
    pair.m_first.setFrequency(static_cast<T>(cornerHz(R1, C1)));
    pair.m_first.setOutputGain(static_cast<T>(gain));
    pair.m_bFirstOn = true;
  }
  if (C2 > 0) {
    pair.m_second.setSampleRate(fs);
    pair.m_second.setType(4);
    pair.m_second.setFrequency(static_cast<T>(cornerHz(R2, C2)));
    // The gain belongs to the pair and is applied once, by the high-pass if present. Using 0.5 in
    // both parts would give 0.25.
    pair.m_second.setOutputGain(pair.m_bFirstOn ? T(1) : static_cast<T>(gain));
    pair.m_bSecondOn = true;
  }
}

template class qelcTonestack<float, 0>;
template class qelcTonestack<double, 1>;
