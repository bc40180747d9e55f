#pragma once

// The filter stage of all DSP code: a second-order section and a first-order
// section designed together from one parameter set, with two channels of history.
// Callers run one of the two sections per object and channel (they share x1 and y1).

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelPair.h"

#include <cstdint>

template <typename T, int P>
class qelcGenfilter {
 public:
  bool valid = false;     // cleared when a design starts, set when it completes
  bool designed = false;  // a design has completed
  T b0 = 1, b1 = 0, b2 = 0;  // raw numerator (z^0, z^-1, z^-2)
  T a0 = 1, a1 = 0, a2 = 0;  // raw denominator
  T sampleRate = 44100;      // callers may write it directly before applySettings
  T frequency = 600;         // Hz; every design caps it at 0.49 * sampleRate
  T q = 1;                   // every design floors it at 0.05
  T slope = 1;               // shelf slope; clamped to 0.5..1.9 for the shelf group
  T gainDb = 0;              // band gain, dB
  T outputGain = 1;          // linear, built into the coefficients
  T dryGain = 0;             // mix factor of types 10 and 11 (outputGain * band gain)
  T omega = 0;               // angle of the last design's frequency
  T sinOmega = 0, cosOmega = 1;
  T alpha = 0;
  T shelfA = 1;              // sqrt(10^(g/20))
  T shelfBeta = 0;           // cookbook shelf term
  int32_t type = 1;          // 1..11
  T c0 = 1, c1 = 0, c2 = 0, d1 = 0, d2 = 0;  // normalised second-order coefficients
  T foPole = 0, foGain = 1, foZero = 0;      // first-order: y1, x, x1 coefficients
  T y2[2] = {}, y1[2] = {}, x2[2] = {}, x1[2] = {};  // history per channel

  // type 1..11; an object of any other type starts as the identity.
  qelcGenfilter(int filterType, T rate);
  qelcGenfilter() : qelcGenfilter(1, static_cast<T>(44100)) {}
  virtual ~qelcGenfilter() = default;
  qelcGenfilter(const qelcGenfilter&) = default;
  qelcGenfilter& operator=(const qelcGenfilter&) = default;

  // Recomputes every derived member and coefficient from the parameters; keeps the history.
  void redesign();

  // Single-parameter setters: nothing happens when the value equals the stored one (or is NaN).
  void setType(int value);
  void setFrequency(T value);
  void setGain(T dB);
  void setQ(T value);
  void setOutputGain(T value);
  void setGainDB(T dB);
  void setSampleRate(T value);

  // Direct designers: write a whole parameter set and design, without comparison.
  void setPeaking(T rate, T freq, T dB, T quality);
  void setLowShelf(T rate, T freq, T dB, T shelfSlope);
  void setHighShelf(T rate, T freq, T dB, T shelfSlope);
  void setLowpass(T rate, T freq, T quality);
  void setHighpass(T rate, T freq, T quality);
  void setBandpass(T rate, T freq, T quality);
  void setLowShelfCentred(T rate, T freq, T dB, T shelfSlope);
  void setHighShelfCentred(T rate, T freq, T dB, T shelfSlope);
  void setLowpassShelf(T rate, T freq, T dB, T quality);
  void setHighpassMix(T rate, T freq, T dB, T quality);
  void setAntiAliasLowpass(T rate);
  void setFlat(bool mute);

  // Designs from a stored record (floats made safe), at the filter's own sample rate.
  void applySettings(const qelFilterSettings& s);

  // Clears the history of both channels.
  void clearHistory();

  // One sample of the second-order section, direct form I.
  T processBiquad(T x, int ch) { return biquadStep(x, ch); }
  qelPair<T> processBiquad(qelPair<T> x, qelBoth both) { return biquadStep(x, both); }

  // One sample of the first-order section.
  T processFirstOrder(T x, int ch) { return firstOrderStep(x, ch); }
  qelPair<T> processFirstOrder(qelPair<T> x, qelBoth both) { return firstOrderStep(x, both); }

  // The steps for one channel (V = T, C = int) or both side by side (V = qelPair<T>, C = qelBoth).
  template <typename V, typename C>
  V biquadStep(V x, C ch) {
    const V xa = qelChannel(x1, ch), xb = qelChannel(x2, ch);
    const V ya = qelChannel(y1, ch), yb = qelChannel(y2, ch);
    const V y = qelFlush(V(c0) * x + V(c1) * xa + V(c2) * xb - V(d1) * ya - V(d2) * yb);
    qelSetChannel(x2, ch, xa);
    qelSetChannel(x1, ch, x);
    qelSetChannel(y2, ch, ya);
    qelSetChannel(y1, ch, y);
    return y;
  }
  template <typename V, typename C>
  V firstOrderStep(V x, C ch) {
    const V y = qelFlush(V(foGain) * x + V(foZero) * qelChannel(x1, ch) + V(foPole) * qelChannel(y1, ch));
    qelSetChannel(y1, ch, y);
    qelSetChannel(x1, ch, x);
    return y;
  }

  // The same steps for callers that work in double whatever the engine.
  double tickFirstOrder(double x, int ch) { return static_cast<double>(processFirstOrder(static_cast<T>(x), ch)); }
  double tickBiquad(double x, int ch) { return static_cast<double>(processBiquad(static_cast<T>(x), ch)); }

 private:
  void designDirect(int filterType, T rate, T freq, T dB, T quality);
};

extern template class qelcGenfilter<float, 0>;
extern template class qelcGenfilter<double, 1>;
