#pragma once

// The filter stage of all DSP code: a second-order section and a first-order
// section designed together from one parameter set, with two channels of history.
// Callers run one of the two sections per object and channel (they share x1 and y1).
//
// Running a filter that is a member (of a module, a stage, any heap object):
// a per-sample call such as `m_filter.processBiquad(x, c)` inside a loop that writes a
// buffer makes the compiler reload and store the history every sample, because the
// buffer might alias it (measured 1.9x the cost of a plain loop). For a run of samples:
//   - one filter over a buffer: the block forms, `m_filter.processBiquad(buffer, count, c)`
//     (in place), `(in, out, count, c)` or `processBiquadStereo(left, right, count)`;
//   - several filters or stages per sample in one loop: take kernels before the loop,
//     step them inside it and save them after it:
//       auto k = m_filter.biquadKernel(c);        // or firstOrderKernel, or qelBoth{}
//       for (int n = 0; n < count; ++n) buffer[n] = k.step(buffer[n]);
//       m_filter.save(k, c);
//     Do not redesign or run the same filter and channel between taking and saving a kernel.
//   - many filters in one loop (a tube stage): take only the histories (biquadHistory,
//     firstOrderHistory) and step them with `m_filter.stepOn(history, x)`; the coefficients
//     are read where they are, which leaves the registers to the histories.
// Either way the history stays in registers, and the results are those of the per-sample calls.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelPair.h"

#include <cstdint>
#include <type_traits>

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

  // The lanes of one channel (C = int) or of both side by side (C = qelBoth).
  template <typename C>
  using Lanes = std::conditional_t<std::is_same_v<C, qelBoth>, qelPair<T>, T>;

  // One channel's (V = T) or both channels' (V = qelPair<T>) history of each section,
  // held apart from the filter, for instance in locals across a run of samples.
  template <typename V>
  struct BiquadHistory {
    V x1, x2, y1, y2;
  };
  template <typename V>
  struct FirstOrderHistory {
    V x1, y1;
  };

  // The two per-sample equations on a history, with given coefficients.
  template <typename V>
  [[gnu::always_inline]] static V biquad(V b0, V b1, V b2, V a1, V a2, BiquadHistory<V>& h, V x) {
    const V y = qelFlush(b0 * x + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2);
    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
  }
  template <typename V>
  [[gnu::always_inline]] static V firstOrder(V gain, V zero, V pole, FirstOrderHistory<V>& h, V x) {
    const V y = qelFlush(gain * x + zero * h.x1 + pole * h.y1);
    h.y1 = y;
    h.x1 = x;
    return y;
  }

  // A section's coefficients held apart, in the lanes of V: what a two-channel run sets up
  // once rather than spreading each coefficient over both lanes every sample.
  template <typename V>
  struct BiquadCoefficients {
    V b0, b1, b2, a1, a2;
    [[gnu::always_inline]] V stepOn(BiquadHistory<V>& h, V x) const { return biquad(b0, b1, b2, a1, a2, h, x); }
  };
  template <typename V>
  struct FirstOrderCoefficients {
    V gain, zero, pole;
    [[gnu::always_inline]] V stepOn(FirstOrderHistory<V>& h, V x) const { return firstOrder(gain, zero, pole, h, x); }
  };
  template <typename V>
  BiquadCoefficients<V> biquadCoefficients() const {
    return {V(c0), V(c1), V(c2), V(d1), V(d2)};
  }
  template <typename V>
  FirstOrderCoefficients<V> firstOrderCoefficients() const {
    return {V(foGain), V(foZero), V(foPole)};
  }

  // One sample on a history held apart, with this filter's coefficients read where they are.
  template <typename V>
  [[gnu::always_inline]] V stepOn(BiquadHistory<V>& h, V x) const {
    return biquad(V(c0), V(c1), V(c2), V(d1), V(d2), h, x);
  }
  template <typename V>
  [[gnu::always_inline]] V stepOn(FirstOrderHistory<V>& h, V x) const {
    return firstOrder(V(foGain), V(foZero), V(foPole), h, x);
  }

  // A channel's (or both channels') history, taken out and stored back.
  template <typename C>
  BiquadHistory<Lanes<C>> biquadHistory(C ch) const {
    return {qelChannel(x1, ch), qelChannel(x2, ch), qelChannel(y1, ch), qelChannel(y2, ch)};
  }
  template <typename C>
  FirstOrderHistory<Lanes<C>> firstOrderHistory(C ch) const {
    return {qelChannel(x1, ch), qelChannel(y1, ch)};
  }
  template <typename C>
  void save(const BiquadHistory<Lanes<C>>& h, C ch) {
    qelSetChannel(x2, ch, h.x2);
    qelSetChannel(x1, ch, h.x1);
    qelSetChannel(y2, ch, h.y2);
    qelSetChannel(y1, ch, h.y1);
  }
  template <typename C>
  void save(const FirstOrderHistory<Lanes<C>>& h, C ch) {
    qelSetChannel(y1, ch, h.y1);
    qelSetChannel(x1, ch, h.x1);
  }

  // A section on local copies of its coefficients and history: what a loop over one or a
  // few filters keeps in registers.
  template <typename V>
  struct BiquadKernel {
    V c0, c1, c2, d1, d2;
    BiquadHistory<V> h;
    [[gnu::always_inline]] V step(V x) { return biquad(c0, c1, c2, d1, d2, h, x); }
  };
  template <typename V>
  struct FirstOrderKernel {
    V gain, zero, pole;
    FirstOrderHistory<V> h;
    [[gnu::always_inline]] V step(V x) { return firstOrder(gain, zero, pole, h, x); }
  };

  template <typename C>
  BiquadKernel<Lanes<C>> biquadKernel(C ch) const {
    using V = Lanes<C>;
    return {V(c0), V(c1), V(c2), V(d1), V(d2), biquadHistory(ch)};
  }
  template <typename C>
  FirstOrderKernel<Lanes<C>> firstOrderKernel(C ch) const {
    using V = Lanes<C>;
    return {V(foGain), V(foZero), V(foPole), firstOrderHistory(ch)};
  }
  template <typename C>
  void save(const BiquadKernel<Lanes<C>>& k, C ch) {
    save(k.h, ch);
  }
  template <typename C>
  void save(const FirstOrderKernel<Lanes<C>>& k, C ch) {
    save(k.h, ch);
  }

  // One sample of the second-order section, direct form I.
  T processBiquad(T x, int ch) { return biquadStep(x, ch); }
  qelPair<T> processBiquad(qelPair<T> x, qelBoth both) { return biquadStep(x, both); }

  // One sample of the first-order section.
  T processFirstOrder(T x, int ch) { return firstOrderStep(x, ch); }
  qelPair<T> processFirstOrder(qelPair<T> x, qelBoth both) { return firstOrderStep(x, both); }

  // Runs of count samples of one channel: in place, or from in to out (which must not overlap).
  void processBiquad(T* buffer, int count, int ch);
  void processBiquad(const T* in, T* __restrict out, int count, int ch);
  void processFirstOrder(T* buffer, int count, int ch);
  void processFirstOrder(const T* in, T* __restrict out, int count, int ch);
  // Runs of both channels in place, side by side (left and right must not overlap).
  void processBiquadStereo(T* __restrict left, T* __restrict right, int count);
  void processFirstOrderStereo(T* __restrict left, T* __restrict right, int count);

  // The steps for one channel (V = T, C = int) or both side by side (V = qelPair<T>, C = qelBoth).
  template <typename V, typename C>
  V biquadStep(V x, C ch) {
    BiquadHistory<V> h = biquadHistory(ch);
    const V y = stepOn(h, x);
    save(h, ch);
    return y;
  }
  template <typename V, typename C>
  V firstOrderStep(V x, C ch) {
    FirstOrderHistory<V> h = firstOrderHistory(ch);
    const V y = stepOn(h, x);
    save(h, ch);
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
