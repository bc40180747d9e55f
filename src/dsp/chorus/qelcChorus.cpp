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

  float baseDelay = qelSafeFloat(s.delay) * fs / 1000.0f;
  m_fMix = qelSafeFloat(s.mix) * 0.5f * 0.01f;
  m_fFeedback = qelSafeFloat(s.feedback) * 0.95f * 0.1f;
  m_phaseInc = static_cast<T>(qelSafeFloat(s.speed) * 0.0045f * 44100.0f / fs);

  // The read position must stay within one ring behind the writer: base + 2A + 1 < L.
  float depth = qelSafeFloat(s.depth) * (5.0f * fs / 44100.0f);
  const float room = std::max(0.0f, static_cast<float>(m_iLength) - 2.0f);
  depth = std::clamp(depth, 0.0f, room * 0.5f);
  baseDelay = std::clamp(baseDelay, 0.0f, std::max(0.0f, room - 2.0f * depth));
  m_fBaseDelay = baseDelay;
  m_lfo.fill(static_cast<T>(depth), static_cast<T>(depth));

  const float w = qelSafeFloat(s.width) * 0.1f;
  if (voice == 1) {
    m_phase = m_phase + static_cast<T>((w - m_fWidth) * 256.0f * 0.5f);
    m_fWidth = w;
  }
  m_fColour = qelSafeFloat(s.coloring) * 0.1f;
  const qelFilterSettingsSlot* slots[3] = {&s.colorFilter1, &s.colorFilter2, &s.colorFilter3};
  for (int i = 0; i < 3; ++i) {
    m_colour[i].setSampleRate(static_cast<T>(fs));
    m_colour[i].applySettings(slots[i]->settings);
  }
  m_tonestack.prepare(static_cast<T>(fs), s.tonestackRecord);
}

template class qelcChorus<float, 0>;
template class qelcChorus<double, 1>;
