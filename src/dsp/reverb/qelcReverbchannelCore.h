#pragma once

// The modulated short delay of the reverb and delay effects: per channel the input is
// band-limited, written into a 25 ms ring and read back at a delay that a sine sweeps between
// zero and a depth-dependent maximum, then band-limited again.

#include "dsp/delay/qelcZine.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/reverb/qelVoiceParams.h"
#include "framework/qelAlignedBuffer.h"

#include <cmath>
#include <cstdint>

template <typename T, int P>
class qelcReverbchannelCore {
 public:
  qelcReverbchannelCore();

  // Allocates both rings (sampleRate / 40 samples) and derives every run-time value.
  void setup(T sampleRate, const qelVoiceParams* params);
  bool isPrepared() const { return m_prepared; }
  void setDepth(T depthWord);
  // Restarts both channels; a spread of 1 puts channel 1 half a period ahead. Clears the rings.
  void reset(int channels, T spread);

  T processSample(int c, T x) {
    const int32_t L = m_length;
    T* ring = m_buffer[c].pData;
    ring[m_writeIndex[c]] = m_inputLowpass.processBiquad(x, c);
    T g = m_phase[c] + m_step;
    // One correction covers every sane rate; the floor form keeps a wild rate from looping.
    if (g >= T(256)) g -= T(256);
    if (g < T(0)) g += T(256);
    if (!(g >= T(0) && g < T(256))) g = std::isfinite(g) ? g - T(256) * std::floor(g / T(256)) : T(0);
    m_phase[c] = g;
    const T n = std::floor(g);
    const T f = g - n;
    int i = static_cast<int>(n);
    if (i > 255) i -= 256;
    const int j = i == 255 ? 0 : i + 1;
    const T* tab = m_sine.table;
    const T s = tab[i] * (T(1) - f) + T(1) + tab[j] * f;
    const T d = s * static_cast<T>(L) * T(0.45f) * m_ratio;
    T r = static_cast<T>(m_writeIndex[c]) - d;
    if (r < T(0)) r += static_cast<T>(L);
    if (r >= static_cast<T>(L)) r -= static_cast<T>(L);
    const int32_t k = static_cast<int32_t>(r);
    const T a = ring[k];
    const T b = k + 1 < L ? ring[k + 1] : ring[0];
    const T frac = r - static_cast<T>(k);
    const T y = a * (T(1) - frac) + b * frac;
    if (++m_writeIndex[c] >= L) m_writeIndex[c] = 0;
    return m_outputLowpass.processBiquad(y, c);
  }

  qelAlignedBuffer<T> m_buffer[2];  // ring of each channel, m_length samples
  int32_t m_length = 0;
  int32_t m_writeIndex[2] = {};
  T m_phase[2] = {};  // oscillator phase in table entries, [0, 256)
  T m_step = T(0);    // phase increment per sample
  T m_depth = T(0);
  T m_rate = T(0);    // oscillator rate, Hz
  T m_ratio = T(0);   // sweep factor 0..1; the largest delay is 0.9 * m_ratio * m_length
  qelcGenfilter<T, P> m_inputLowpass;
  qelcGenfilter<T, P> m_outputLowpass;
  qelcZine<256, T, P> m_sine;
  T m_spread = T(0);
  int32_t m_channels = 0;  // channel count at the last reset
  T m_sampleRate = T(0);
  bool m_prepared = false;

 private:
  void updateRatio();
};

extern template class qelcReverbchannelCore<float, 0>;
extern template class qelcReverbchannelCore<double, 1>;
