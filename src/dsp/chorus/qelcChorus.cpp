#include "dsp/chorus/qelcChorus.h"

#include "framework/qelNumeric.h"

#include <algorithm>
#include <cstring>

template <typename T, int P>
qelcChorus<T, P>::qelcChorus() : m_colour{{1, T(44100)}, {1, T(44100)}, {1, T(44100)}} {
  std::memset(&m_settings, 0, sizeof m_settings);
}

template <typename T, int P>
void qelcChorus<T, P>::setup(float fs, const qelChorusVoiceSettings* block, int voice) {
  m_fWidth = 0.0f;
  m_fSampleRate = fs;
  m_iVoice = voice;
  m_phase = T(0);
  std::memcpy(&m_settings, block, sizeof m_settings);
  const qelChorusVoiceSettings& s = m_settings;

  // The line is bounded so a stored block cannot ask for an absurd allocation.
  float lineSamples = std::abs(std::trunc(qelSafeFloat(s.lineLength) * fs / 1000.0f));
  lineSamples = std::min(lineSamples, std::abs(std::trunc(kMaxLineSeconds * fs)));
  m_iLength = static_cast<int32_t>(lineSamples);
  m_buffer.allocate(std::max<int32_t>(m_iLength, 4));
  m_iWritePos = 0;

  m_fWantedDelay = qelSafeFloat(s.delay) * fs / 1000.0f;
  m_fWantedDepth = qelSafeFloat(s.depth) * (5.0f * fs / 44100.0f);
  placeRead();
  setMix(s.mix);
  setFeedback(s.feedback);
  setSpeed(s.speed);

  if (voice == 1) setWidth(s.width);
  setColoring(s.coloring);
  const qelFilterSettingsSlot* slots[3] = {&s.colorFilter1, &s.colorFilter2, &s.colorFilter3};
  for (int i = 0; i < 3; ++i) {
    m_colour[i].setSampleRate(static_cast<T>(fs));
    m_colour[i].applySettings(slots[i]->settings);
  }
  m_tonestack.prepare(static_cast<T>(fs), s.tonestackRecord);
}

template <typename T, int P>
void qelcChorus<T, P>::placeRead() {
  // The read position must stay within one ring behind the writer: base + 2A + 1 < L.
  const float room = std::max(0.0f, static_cast<float>(m_iLength) - 2.0f);
  const float depth = std::clamp(m_fWantedDepth, 0.0f, room * 0.5f);
  m_fBaseDelay = std::clamp(m_fWantedDelay, 0.0f, std::max(0.0f, room - 2.0f * depth));
  m_lfo.fill(static_cast<T>(depth), static_cast<T>(depth));
}

template <typename T, int P>
void qelcChorus<T, P>::setBaseDelay(float samples) {
  m_fWantedDelay = std::isfinite(samples) ? samples : 0.0f;
  placeRead();
}

template <typename T, int P>
void qelcChorus<T, P>::setDepthAmplitude(float amplitude) {
  m_fWantedDepth = std::isfinite(amplitude) ? amplitude : 0.0f;
  placeRead();
}

template <typename T, int P>
void qelcChorus<T, P>::setSpeed(float speed) {
  // Before the first prepare the voice has no rate: the LFO stands still.
  m_phaseInc = m_fSampleRate > 0.0f ? static_cast<T>(qelSafeFloat(speed) * 0.0045f * 44100.0f / m_fSampleRate) : T(0);
}

template <typename T, int P>
void qelcChorus<T, P>::setMix(float mix) {
  m_fMix = qelSafeFloat(mix) * 0.5f * 0.01f;
}

template <typename T, int P>
void qelcChorus<T, P>::setFeedback(float feedback) {
  m_fFeedback = std::clamp(qelSafeFloat(feedback), -10.0f, 10.0f) * 0.95f * 0.1f;
}

template <typename T, int P>
void qelcChorus<T, P>::setWidth(float width) {
  if (m_iVoice == 0) return;
  const float w = qelSafeFloat(width) * 0.1f;
  m_phase = m_phase + static_cast<T>((w - m_fWidth) * 256.0f * 0.5f);
  m_fWidth = w;
}

template <typename T, int P>
void qelcChorus<T, P>::setColoring(float coloring) {
  m_fColour = qelSafeFloat(coloring) * 0.1f;
}

template class qelcChorus<float, 0>;
template class qelcChorus<double, 1>;
