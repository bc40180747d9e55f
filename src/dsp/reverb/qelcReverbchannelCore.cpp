/*
 * Prepares and restarts the swept delay that processSample runs: setup sizes the rings and derives
 * step and sweep from the rate and depth words, setDepth changes only the sweep, and reset places
 * the channel phases. setup leaves both phases at zero, so a stereo spread takes effect only
 * through a reset after it.
 */
#include "dsp/reverb/qelcReverbchannelCore.h"

#include "framework/qelNumeric.h"

template <typename T, int P>
qelcReverbchannelCore<T, P>::qelcReverbchannelCore() : m_inputLowpass(1, T(44100)), m_outputLowpass(1, T(44100)) {}

template <typename T, int P>
void qelcReverbchannelCore<T, P>::updateRatio() {
  // A faster oscillator gets a shallower sweep: depth word 10 makes m_depth 0.3, so the ratio is
  // 0.6 / 1.5 = 0.4 at 1 Hz but 0.6 / 3 = 0.2 at 4 Hz.
  m_ratio = T(2) * m_depth / (T(0.5f) * m_rate + T(1));
  // At 1 the longest delay is 0.9 of the ring, which the single wrap in processSample still brings
  // back inside.
  if (m_ratio > T(1)) m_ratio = T(1);
  // A negative or NaN depth would read behind the ring's start.
  if (!(m_ratio >= T(0))) m_ratio = T(0);
}

template <typename T, int P>
void qelcReverbchannelCore<T, P>::setup(T fs, const qelVoiceParams* params) {
  m_sampleRate = fs;
  // At least one sample so the ring is never empty, whatever rate the owner passes.
  const double len = static_cast<double>(fs) / 40.0;
  m_length = len >= 1.0 ? (len < 1e8 ? static_cast<int32_t>(len) : 100000000) : 1;
  m_buffer[0].allocate(m_length);
  m_buffer[1].allocate(m_length);
  m_writeIndex[0] = m_writeIndex[1] = 0;
  m_phase[0] = m_phase[1] = T(0);
  m_spread = T(0);
  m_rate = static_cast<T>(qelSafeFloat(params->fRate));
  m_step = (T(256) / fs) * m_rate;
  m_depth = static_cast<T>(qelSafeFloat(params->fDepth)) * T(0.03f);
  updateRatio();
  m_sine.fill(T(1), T(0));
  m_inputLowpass.setAntiAliasLowpass(fs);
  m_outputLowpass.setAntiAliasLowpass(fs);
  m_channels = 0;
  m_prepared = true;
}

template <typename T, int P>
void qelcReverbchannelCore<T, P>::setDepth(T depthWord) {
  m_depth = T(0.03f) * depthWord;
  updateRatio();
}

template <typename T, int P>
void qelcReverbchannelCore<T, P>::reset(int channels, T spread) {
  m_spread = spread;
  m_channels = channels;
  m_phase[0] = T(0);
  m_phase[1] = T(256) * m_spread * T(0.5f) + m_phase[0];
  m_writeIndex[0] = m_writeIndex[1] = 0;
  for (auto& ring : m_buffer)
    for (int32_t i = 0; i < ring.iLength; ++i) ring.pData[i] = T(0);
  m_sine.fill(T(1), T(0));
}

template class qelcReverbchannelCore<float, 0>;
template class qelcReverbchannelCore<double, 1>;
