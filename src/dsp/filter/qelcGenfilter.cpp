/*
 * Turns one parameter set into coefficients for a second-order and a first-order section, and runs
 * blocks of samples through either. Setters, direct designers and stored records write the
 * parameters and then call redesign, which limits them in place and computes in double before
 * narrowing to T. The block forms copy coefficients and history into a kernel, step it over the
 * samples and store the history back, so a redesign is heard from the next run on. Designing
 * leaves the history alone; a caller that wants a fresh start calls clearHistory as well.
 */
#include "dsp/filter/qelcGenfilter.h"

#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>

namespace {

// The design constants are single-precision numbers in both engines.
constexpr double kQFloor = 0.05f;
// At 44100 Hz the cap is about 21609 Hz. Staying below half the rate keeps the angle under pi, so
// its sine and alpha stay positive.
constexpr double kCornerCap = 0.49f;
constexpr float kLevelCapDb = 100.0f;
constexpr double kShelfMin = 0.5f;
constexpr double kShelfMax = 1.9f;
constexpr double kTwoPi = 6.283f;
constexpr double kZero = 0.12f;

// Linear factor of a gain in the system's decibel (0 for silence and NaN).
double linearOf(double dB) { return qelDbToLinear(static_cast<float>(dB)); }

// Types 10 and 11 belong here although their coefficients use alpha and not the shelf term: a Q of
// 5 is designed as 1.9 for them too.
bool isShelfGroup(int type) { return type == 2 || type == 3 || (type >= 8 && type <= 11); }

// NaN equals nothing, itself included, so without the second test it would pass as a change and be
// stored.
template <typename T>
bool unchanged(T value, T stored) {
  return value == stored || std::isnan(value);
}

}  // namespace

// The corner depends on the type; gain, Q and output gain start from the member defaults, so a new
// shelf is designed at 0 dB.
template <typename T, int P>
qelcGenfilter<T, P>::qelcGenfilter(int filterType, T rate) {
  type = filterType;
  sampleRate = rate;
  switch (filterType) {
    case 1: frequency = 600; break;
    case 2:
    case 8: frequency = 160; break;
    case 3:
    case 9: frequency = 12000; break;
    default: frequency = 1000; break;
  }
  redesign();
}

template <typename T, int P>
void qelcGenfilter<T, P>::redesign() {
  // Stays false if the type turns out to be unknown, while designed still tells whether some
  // earlier design completed.
  valid = false;
  if (q <= static_cast<T>(kQFloor)) q = static_cast<T>(kQFloor);
  // The first-order identity. Types 1, 6 and 7 set no first-order coefficients, so for them that
  // section passes its input unscaled, without outputGain.
  foPole = 0;
  foGain = 1;
  foZero = 0;

  const double fs = sampleRate;
  const double cap = kCornerCap * fs;
  // The capped value replaces the parameter itself, so the frequency asked for is not remembered.
  if (frequency >= cap) frequency = static_cast<T>(cap);
  // A corner at or below 0 Hz (or NaN) from a stored record has no design: it is taken as 1 Hz.
  if (!(frequency > T(0))) frequency = T(1);

  // Only this local copy of q is clamped for the shelf group, so q keeps its value for a later
  // change of type; slope is overwritten with its clamped value.
  double qd = q;
  if (isShelfGroup(type)) {
    qd = std::max(std::min(qd, kShelfMax), kShelfMin);
    slope = static_cast<T>(std::max(std::min(static_cast<double>(slope), kShelfMax), kShelfMin));
  }

  const double f = frequency;
  const double g = gainDb;
  // A gain outside -1000..1000 dB is designed as 0 dB, in both sections (a first-order
  // shelf at such a gain would divide by a factor of 0).
  const double g2 = (g >= -1000.0 && g <= 1000.0) ? g : 0.0;
  const double A = std::sqrt(std::pow(10.0, g2 / 20.0));
  const double w = f * kTwoPi / fs;
  const double s = std::sin(w);
  const double c = std::cos(w);
  const double al = s / (qd + qd);
  const double r = (A * A + 1.0) / static_cast<double>(slope) - (A - 1.0) * (A - 1.0);
  // Steep slopes at large gains make r negative: 40 dB gives A = 10, and slope 1.9 gives 101 / 1.9
  // - 81, about -28. Beta is then 0 instead of NaN.
  const double beta = r > 0.0 ? std::sqrt(r) : 0.0;

  shelfA = static_cast<T>(A);
  omega = static_cast<T>(w);
  sinOmega = static_cast<T>(s);
  cosOmega = static_cast<T>(c);
  alpha = static_cast<T>(al);
  shelfBeta = static_cast<T>(beta);

  const double og = outputGain;
  auto angle = [fs](double hz) { return hz * kTwoPi / fs; };
  // First-order shelf between a pole corner and a zero corner: foGain * (1 - z/z) / (1 - p/z).
  auto shelf = [&](double poleHz, double zeroHz, double gainScale) {
    const double p = std::exp(-angle(poleHz));
    const double z = std::exp(-angle(zeroHz));
    foPole = static_cast<T>(p);
    // The scale cancels the pole and zero terms at 0 Hz, so the gain there is exactly gainScale
    // before rounding, whatever the two corners are.
    const double k = gainScale * (1.0 - p) / std::fabs(z - 1.0);
    foGain = static_cast<T>(k);
    foZero = static_cast<T>(-k * z);
  };

  double nb0, nb1, nb2, na0, na1, na2;
  switch (type) {
    case 1:
      // At the centre frequency the gain is A * A: 12 dB gives A of about 1.995 and a gain of
      // about 3.98.
      nb0 = 1.0 + al * A;
      nb1 = -2.0 * c;
      nb2 = 1.0 - al * A;
      na0 = 1.0 + al / A;
      na1 = -2.0 * c;
      na2 = 1.0 - al / A;
      break;
    case 2:
    case 8:
      nb0 = A * ((A + 1.0) - (A - 1.0) * c + beta * s);
      nb1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
      nb2 = A * ((A + 1.0) - (A - 1.0) * c - beta * s);
      na0 = (A + 1.0) + (A - 1.0) * c + beta * s;
      na1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
      na2 = (A + 1.0) + (A - 1.0) * c - beta * s;
      if (type == 2) {
        // The negated gain makes m smaller than 1 for a boost. With m = 0.5 and f = 160 the pole
        // is at 160 Hz, the zero at 320 Hz, and the gain at 0 Hz is 2 * og.
        const double m = linearOf(-g2);
        if (g2 >= 0.0) shelf(f, f / m, og / m);
        else shelf(f * m, f, og / m);
      } else {
        // Half the gain goes to each side of f: h = 0.5 and f = 160 put the pole at 80 Hz and the
        // zero at 320 Hz, with f as their geometric mean.
        const double h = linearOf(-g2 / 2.0);
        shelf(f * h, f / h, og / (h * h));
      }
      break;
    case 3:
    case 9:
      nb0 = A * ((A + 1.0) + (A - 1.0) * c + beta * s);
      nb1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
      nb2 = A * ((A + 1.0) + (A - 1.0) * c - beta * s);
      na0 = (A + 1.0) - (A - 1.0) * c + beta * s;
      na1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
      na2 = (A + 1.0) - (A - 1.0) * c - beta * s;
      if (type == 3) {
        // Here the gain at 0 Hz stays og and the highs move: m = 2 and f = 12000 put the zero at
        // 6000 Hz, below the pole, so the response rises between them.
        const double m = linearOf(g2);
        if (g2 >= 0.0) shelf(f, f / m, og);
        else shelf(f * m, f, og);
      } else {
        const double h = linearOf(g2 / 2.0);
        shelf(f * h, f / h, og);
      }
      break;
    case 4:
    case 10: {
      nb0 = (1.0 - c) / 2.0;
      nb1 = 1.0 - c;
      nb2 = (1.0 - c) / 2.0;
      na0 = 1.0 + al;
      na1 = -2.0 * c;
      na2 = 1.0 - al;
      // The zero at -0.12; dividing by 1.12 makes the gain at 0 Hz exactly outputGain.
      const double p = std::exp(-w);
      // The two divisors differ in their last bits, since 1.12f is rounded as a whole and the
      // other sum is formed in double. Merging the branches would change the results of one
      // engine.
      double k;
      if constexpr (P == 0) k = (1.0 - p) * og / static_cast<double>(1.12f);
      else k = (1.0 - p) * og / (1.0 + kZero);
      foPole = static_cast<T>(p);
      foGain = static_cast<T>(k);
      foZero = static_cast<T>(kZero * k);
      break;
    }
    case 5:
    case 11: {
      nb0 = (1.0 + c) / 2.0;
      nb1 = -1.0 - c;
      nb2 = (1.0 + c) / 2.0;
      na0 = 1.0 + al;
      na1 = -2.0 * c;
      na2 = 1.0 - al;
      const double p = std::exp(-w);
      // This scale makes the gain at half the sample rate equal og; the opposite signs of foGain
      // and foZero cancel a constant input.
      const double k = (1.0 + p) * og * 0.5;
      foPole = static_cast<T>(p);
      foGain = static_cast<T>(k);
      foZero = static_cast<T>(-k);
      break;
    }
    // Types 6 and 7 ignore the band gain. Type 6 has its zeros at the corner, type 7 passes the
    // centre at unity before outputGain.
    case 6:
      nb0 = 1.0;
      nb1 = -2.0 * c;
      nb2 = 1.0;
      na0 = 1.0 + al;
      na1 = -2.0 * c;
      na2 = 1.0 - al;
      break;
    case 7:
      nb0 = al;
      nb1 = 0.0;
      nb2 = -al;
      na0 = 1.0 + al;
      na1 = -2.0 * c;
      na2 = 1.0 - al;
      break;
    default:
      // Not a filter type: the second-order section keeps its previous design.
      return;
  }
  // The wet coefficients leave the band gain out for these two types; it reaches callers only
  // through dryGain. Other types leave dryGain as it was.
  if (type == 10 || type == 11) dryGain = static_cast<T>(og * linearOf(g));

  b0 = static_cast<T>(nb0);
  b1 = static_cast<T>(nb1);
  b2 = static_cast<T>(nb2);
  a0 = static_cast<T>(na0);
  a1 = static_cast<T>(na1);
  a2 = static_cast<T>(na2);
  // The output gain enters the numerator only, so it counts once. The processing steps read this
  // normalised set, not b0 to a2.
  c0 = static_cast<T>(nb0 * og / na0);
  c1 = static_cast<T>(nb1 * og / na0);
  c2 = static_cast<T>(nb2 * og / na0);
  d1 = static_cast<T>(na1 / na0);
  d2 = static_cast<T>(na2 / na0);
  designed = true;
  valid = true;
}

template <typename T, int P>
void qelcGenfilter<T, P>::setType(int value) {
  if (value == type) return;
  type = value;
  redesign();
}

// The comparison is with the stored, possibly capped value: at 44100 Hz, repeated calls with 30000
// redesign each time.
template <typename T, int P>
void qelcGenfilter<T, P>::setFrequency(T value) {
  if (unchanged(value, frequency)) return;
  frequency = value;
  redesign();
}

template <typename T, int P>
void qelcGenfilter<T, P>::setGain(T dB) {
  if (unchanged(dB, gainDb)) return;
  gainDb = dB;
  redesign();
}

// One value serves as both Q and shelf slope; redesign then applies their separate limits.
template <typename T, int P>
void qelcGenfilter<T, P>::setQ(T value) {
  if (unchanged(value, q)) return;
  q = value;
  slope = value;
  redesign();
}

template <typename T, int P>
void qelcGenfilter<T, P>::setOutputGain(T value) {
  if (unchanged(value, outputGain)) return;
  outputGain = value;
  redesign();
}

// Sets the output level, not the band gain. The comparison is made on the linear factor, so NaN is
// not ignored as in the other setters but gives 0.
template <typename T, int P>
void qelcGenfilter<T, P>::setGainDB(T dB) {
  const T linear = static_cast<T>(qelDbToLinear(static_cast<float>(dB)));
  if (linear == outputGain) return;
  outputGain = linear;
  redesign();
}

// Lowering the rate can cap the frequency for good: 12000 Hz at a rate of 22050 becomes about
// 10804.5 Hz and stays there when the rate goes up again.
template <typename T, int P>
void qelcGenfilter<T, P>::setSampleRate(T value) {
  if (unchanged(value, sampleRate)) return;
  sampleRate = value;
  redesign();
}

// Resets outputGain to 1, so a level must be set after the direct designer, not before. Everything
// is written first and designed once.
template <typename T, int P>
void qelcGenfilter<T, P>::designDirect(int filterType, T rate, T freq, T dB, T quality) {
  sampleRate = rate;
  frequency = freq;
  gainDb = dB;
  q = quality;
  slope = quality;
  outputGain = 1;
  type = filterType;
  redesign();
}

template <typename T, int P>
void qelcGenfilter<T, P>::setPeaking(T rate, T freq, T dB, T quality) {
  designDirect(1, rate, freq, dB, quality);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setLowShelf(T rate, T freq, T dB, T shelfSlope) {
  designDirect(2, rate, freq, dB, shelfSlope);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setHighShelf(T rate, T freq, T dB, T shelfSlope) {
  designDirect(3, rate, freq, dB, shelfSlope);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setLowpass(T rate, T freq, T quality) {
  designDirect(4, rate, freq, 0, quality);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setHighpass(T rate, T freq, T quality) {
  designDirect(5, rate, freq, 0, quality);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setBandpass(T rate, T freq, T quality) {
  designDirect(7, rate, freq, 0, quality);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setLowShelfCentred(T rate, T freq, T dB, T shelfSlope) {
  designDirect(8, rate, freq, dB, shelfSlope);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setHighShelfCentred(T rate, T freq, T dB, T shelfSlope) {
  designDirect(9, rate, freq, dB, shelfSlope);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setLowpassShelf(T rate, T freq, T dB, T quality) {
  designDirect(10, rate, freq, dB, quality);
}

template <typename T, int P>
void qelcGenfilter<T, P>::setHighpassMix(T rate, T freq, T dB, T quality) {
  designDirect(11, rate, freq, dB, quality);
}

// The corner is 0.375 of the rate, 16537.5 Hz at 44100 Hz.
template <typename T, int P>
void qelcGenfilter<T, P>::setAntiAliasLowpass(T rate) {
  setLowpass(rate, rate * static_cast<T>(0.5) * static_cast<T>(0.75), static_cast<T>(0.7f));
}

// Replaces the sample rate too, so the caller's own rate has to be written again before the next
// real design. Muting zeroes the input coefficients only: history already stored still rings out
// through the poles.
template <typename T, int P>
void qelcGenfilter<T, P>::setFlat(bool mute) {
  // A 0 dB low shelf: both sections pass the input times outputGain.
  sampleRate = 44100;
  frequency = 1000;
  gainDb = 0;
  q = slope = static_cast<T>(0.5);
  outputGain = mute ? 0 : 1;
  type = 2;
  redesign();
}

// Fields are written directly, not through the setters, so that one redesign sees the whole
// record. Type 0 ignores the other fields and takes the sample rate of setFlat.
template <typename T, int P>
void qelcGenfilter<T, P>::applySettings(const qelFilterSettings& s) {
  if (s.type == 0) {
    setFlat(false);
    return;
  }
  gainDb = static_cast<T>(qelSafeFloat(s.gain));
  frequency = static_cast<T>(qelSafeFloat(s.frequency));
  outputGain = static_cast<T>(qelDbToLinear(qelSafeFloat(s.level)));
  // A stored level whose factor overflows sounds at the cap instead.
  if (!std::isfinite(outputGain)) outputGain = static_cast<T>(qelDbToLinear(kLevelCapDb));
  q = slope = static_cast<T>(qelSafeFloat(s.Q));
  type = s.type;
  redesign();
}

// Coefficients stay. Since the sections share x1 and y1, this clears the state of both.
template <typename T, int P>
void qelcGenfilter<T, P>::clearHistory() {
  for (int ch = 0; ch < 2; ++ch) y2[ch] = y1[ch] = x2[ch] = x1[ch] = 0;
}

namespace {

// Takes a kernel, runs it over a run of samples with its history in locals, saves it back.
template <typename F, typename K, typename C, typename Run>
void runKernel(F& filter, K k, C ch, Run run) {
  run(k);
  // Without this the next block would start again from the history of the previous one. A count of
  // 0 stores it back unchanged.
  filter.save(k, ch);
}

// The kernel comes by reference because its history must advance in the caller's copy, which is
// the one saved.
template <typename K, typename T>
void inPlace(K& k, T* buffer, int count) {
  for (int n = 0; n < count; ++n) buffer[n] = k.step(buffer[n]);
}
template <typename K, typename T>
void apart(K& k, const T* in, T* __restrict out, int count) {
  for (int n = 0; n < count; ++n) out[n] = k.step(in[n]);
}
// Both inputs are read before either output is written, and the pair steps the channels with one
// set of coefficients.
template <typename K, typename T>
void bothChannels(K& k, T* __restrict left, T* __restrict right, int count) {
  for (int n = 0; n < count; ++n) {
    const qelPair<T> y = k.step(qelPair<T>::of(left[n], right[n]));
    left[n] = y.lane0();
    right[n] = y.lane1();
  }
}

}  // namespace

template <typename T, int P>
void qelcGenfilter<T, P>::processBiquad(T* buffer, int count, int ch) {
  runKernel(*this, biquadKernel(ch), ch, [&](auto& k) { inPlace(k, buffer, count); });
}

template <typename T, int P>
void qelcGenfilter<T, P>::processBiquad(const T* in, T* __restrict out, int count, int ch) {
  runKernel(*this, biquadKernel(ch), ch, [&](auto& k) { apart(k, in, out, count); });
}

template <typename T, int P>
void qelcGenfilter<T, P>::processFirstOrder(T* buffer, int count, int ch) {
  runKernel(*this, firstOrderKernel(ch), ch, [&](auto& k) { inPlace(k, buffer, count); });
}

template <typename T, int P>
void qelcGenfilter<T, P>::processFirstOrder(const T* in, T* __restrict out, int count, int ch) {
  runKernel(*this, firstOrderKernel(ch), ch, [&](auto& k) { apart(k, in, out, count); });
}

// Passing qelBoth makes the kernel hold pairs, so a single save writes the history of both
// channels.
template <typename T, int P>
void qelcGenfilter<T, P>::processBiquadStereo(T* __restrict left, T* __restrict right, int count) {
  runKernel(*this, biquadKernel(qelBoth{}), qelBoth{}, [&](auto& k) { bothChannels(k, left, right, count); });
}

template <typename T, int P>
void qelcGenfilter<T, P>::processFirstOrderStereo(T* __restrict left, T* __restrict right, int count) {
  runKernel(*this, firstOrderKernel(qelBoth{}), qelBoth{}, [&](auto& k) { bothChannels(k, left, right, count); });
}

// The member definitions are in this source file, so another combination of T and P needs its own
// instantiation here to link.
template class qelcGenfilter<float, 0>;
template class qelcGenfilter<double, 1>;
