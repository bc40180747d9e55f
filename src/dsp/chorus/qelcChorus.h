#pragma once

// One voice of the modulation effects: a circular line read behind its write position by a base
// delay plus a sine sweep from a 256-point table, the delayed signal subtracted back into the
// line, three colouring filters and a tone stack for the wet path.

#include "dsp/chorus/qelChorusVoiceSettings.h"
#include "dsp/delay/qelcZine.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "framework/qelAlignedBuffer.h"

#include <cmath>
#include <cstdint>

template <typename T, int P>
class qelcChorus {
 public:
  static constexpr float kMaxLineSeconds = 2.0f;  // longest line a stored block can ask for

  qelcChorus();
  virtual ~qelcChorus() = default;

  // Prepares the voice from a block: line, delays, LFO, filters and tone stack. Allocates.
  void setup(float sampleRate, const qelChorusVoiceSettings* settings, int voice);

  // Live changes between blocks; the ring and the write position stay as they are.
  // Base delay and sweep amplitude in samples: both are kept so that the read position
  // stays inside the ring (1 + 2A + delay <= L - 2); the requested values are kept, so
  // lowering one gives the other back its full amount.
  void setBaseDelay(float samples);
  void setDepthAmplitude(float amplitude);
  void setSpeed(float speed);        // knob word; uses the voice's own rate
  void setMix(float mix);            // 0..100 gives a wet share of 0..0.5
  void setFeedback(float feedback);  // knob word, magnitude kept within 10 so the loop stays stable
  void setWidth(float width);        // voice 1 only: moves its phase by the change
  void setColoring(float coloring);

  // Steps 1 to 5 of the voice: the modulated line, in the sample type. Returns the delayed sample.
  T delayStep(T x) {
    const int32_t L = m_iLength;
    T p = m_phase + m_phaseInc;
    if (p >= T(256)) p -= T(256);
    // A wild rate from a stored block is folded back at once instead of by repeated subtraction.
    if (!(p >= T(0) && p < T(256))) p = std::isfinite(p) ? p - T(256) * std::floor(p / T(256)) : T(0);
    if (p >= T(256)) p = T(0);
    m_phase = p;
    const T kf = std::floor(p);
    const T d = p - kf;
    const int k0 = static_cast<int>(kf);
    const int k1 = k0 == 255 ? 0 : k0 + 1;
    const T mod = m_lfo.table[k0] * (T(1) - d) + m_lfo.table[k1] * d;
    const T e = static_cast<T>(m_iWritePos) - T(1) - mod - static_cast<T>(m_fBaseDelay);
    const T g = std::floor(e);
    const T f = e - g;
    int32_t i = static_cast<int32_t>(g);
    if (i >= L) i -= L;
    if (i < 0) i += L;
    int32_t j = i + 1;
    if (j >= L) j -= L;
    T* line = m_buffer.pData;
    const T h = line[i] * (T(1) - f) + line[j] * f;
    line[m_iWritePos] = x - static_cast<T>(m_fFeedback) * h;
    if (++m_iWritePos >= L) m_iWritePos = 0;
    return h;
  }

  // The chorus form of the voice: delay, colouring and mix.
  T processSample(T input) {
    if (m_iLength <= 0) return input;
    const T h = delayStep(input);
    T c = h;
    for (auto& filter : m_colour) c = filter.processBiquad(c, 0);
    const T wet = h * static_cast<T>(1.0f - m_fColour) + c * static_cast<T>(m_fColour);
    // The dry share keeps the input's own precision: a mix of 0 returns it unchanged.
    return input * static_cast<T>(1.0f - m_fMix) + wet * static_cast<T>(m_fMix);
  }

  // The flanger form of the voice: the delayed signal ten times louder through the voice's
  // tone stack, mixed with the input.
  T processFlangerSample(T input) {
    if (m_iLength <= 0) return input;
    const T h = delayStep(input);
    const T w = m_tonestack.process(static_cast<T>(10.0f) * h, 0);
    return input * static_cast<T>(1.0f - m_fMix) + w * static_cast<T>(m_fMix);
  }

  int32_t m_iLength = 0;    // line length; 0 or less passes the input through
  int32_t m_iWritePos = 0;
  qelAlignedBuffer<T> m_buffer;  // at least 4 samples and at least m_iLength
  float m_fBaseDelay = 0.0f;     // samples
  float m_fSampleRate = 0.0f;
  qelChorusVoiceSettings m_settings;
  qelcZine<256, T, P> m_lfo;  // extra delay in samples per phase point
  T m_phase = T(0);           // table points, [0, 256)
  T m_phaseInc = T(0);
  float m_fMix = 0.5f;
  float m_fFeedback = 0.0f;  // subtracted at the line's input
  float m_fWidth = 0.0f;
  int32_t m_iVoice = 0;
  float m_fColour = 0.0f;
  qelcGenfilter<T, P> m_colour[3];
  qelcTonestack<T, P> m_tonestack;

 private:
  // Places base delay and sweep from the requested values inside the ring and refills the LFO.
  void placeRead();

  float m_fWantedDelay = 0.0f;  // samples, as asked
  float m_fWantedDepth = 0.0f;  // sweep amplitude A in samples, as asked
};

extern template class qelcChorus<float, 0>;
extern template class qelcChorus<double, 1>;
