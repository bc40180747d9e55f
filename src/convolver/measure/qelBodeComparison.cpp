/*
 * Turns two recorded curves into the per-bin buffers and axis ranges of a Bode plot. update
 * designs the filters, runs the probe's samples through the chosen ones, transforms probe and
 * reference, and derives level and phase from the quotient of the two spectra. In modes 1 and 2 it
 * goes on to the error against the imported curve. The filters keep state from sample to sample,
 * so designFilters, which clears it, has to run before the first tick. Index k of a buffer stands
 * for the frequency k * sampleRate / n.
 */
#include "convolver/measure/qelBodeComparison.h"

#include "convolver/FFTReal.h"
#include "convolver/measure/qelAxisFit.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415925f;
// The accepted window around the previous phase is 1.3 pi wide, more than the step of pi, so one
// correction cannot overshoot into the opposite one: just above 0.65 pi lands just above -0.35 pi.
constexpr float kUnwrap = 2.0420351f;
constexpr double kSilence = -3.4028234663852886e38;
// The FFT's shortest length.
constexpr int32_t kMinimumLength = 32;

// The comparison is false for zero and for NaN, so both give the finite kSilence instead of an
// infinite or undefined level.
double toDb(float ratio) { return ratio > 0.0f ? static_cast<double>(static_cast<float>(std::log(ratio) * QEL_DB_FACTOR_SINGLE)) : kSilence; }

// Comparing with n / 2 keeps p from overflowing for a large n; 1000 gives 512 and 1024 gives 1024.
int32_t powerOfTwoAtMost(int32_t n) {
  int32_t p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// The type is a whole number held in a float. Only types 5 and 6 use the q passed in, the others
// are fixed at 0.5, and the gain counts for types 3 to 5.
void design(qelcGenfilter<double, 1>& f, float type, double fs, double freq, double gain, double q) {
  f.setFlat(false);
  f.clearHistory();
  if (type == 1.0f) f.setLowpass(fs, freq, 0.5);
  else if (type == 2.0f) f.setHighpass(fs, freq, 0.5);
  else if (type == 3.0f) f.setLowShelfCentred(fs, freq, gain, 0.5);
  else if (type == 4.0f) f.setHighShelfCentred(fs, freq, gain, 0.5);
  else if (type == 5.0f) f.setPeaking(fs, freq, gain, q);
  else if (type == 6.0f) f.setLowpass(fs, freq, q);
}

}  // namespace

// The quotient loses the signs of its parts, so (1, 1) and (-1, -1) both give pi / 4. The phase is
// known only up to a multiple of pi, which is why phaseDifference steps by pi and not by two pi.
float qelBodeComparison::atanPhase(float im, float re) {
  if (re != 0.0f) return std::atan(im / re);
  return im >= 0.0f ? 1.5707962f : -1.5707962f;
}

float qelBodeComparison::phaseDifference(float aIm, float aRe, float bIm, float bRe, float previous) {
  // With previous at 1.4, a raw difference of -1.5 lies 2.9 away, so pi is added once and about
  // 1.64 is returned.
  float d = atanPhase(aIm, aRe) - atanPhase(bIm, bRe);
  while (d - previous > kUnwrap) d -= kPi;
  while (d - previous < -kUnwrap) d += kPi;
  return d;
}

void qelBodeComparison::smooth(std::vector<double>& values) {
  // The means read this copy; reading values would feed bins already smoothed into the later
  // means.
  const std::vector<double> copy = values;
  const int32_t n = static_cast<int32_t>(copy.size());
  for (int32_t i = 0; i < n; ++i) {
    // The window widens with the bin, so the smoothing is roughly proportional to frequency: bin 0
    // averages bins 0 to 4, bin 100 has w = 25 and averages 75 to 124.
    const int32_t w = i / 5 + 5;
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t j = std::max(0, i - w); j <= std::min(n - 1, i + w - 1); ++j, ++count) sum += copy[j];
    values[i] = count ? sum / count : copy[i];
  }
}

// The first match in storage order wins, so the curve's frequencies have to ascend. Nothing is
// interpolated: with points at 100 and 200 Hz, a bin at 150 Hz takes the level of the 200 Hz
// point.
void qelBodeComparison::resample(const qelSpiceCurve& curve, double binHz, std::vector<double>& out) {
  const int32_t points = std::clamp(curve.count, 0, qelSpiceCurve::kCapacity);
  for (size_t k = 0; k < out.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    out[k] = 0.0;
    for (int32_t p = 0; p < points; ++p)
      if (curve.frequencies.pData[p] >= f) {
        out[k] = curve.magnitudesDb.pData[p];
        break;
      }
  }
}

void qelBodeComparison::designFilters(const qelBodePresenterSettings& s) {
  const double fs = sampleRate;
  // The settings hold a single Q, so filters 1 and 3 are handed filter 2's.
  design(filter1, s.filter1Type, fs, s.filter1Frequency, s.filter1Gain(), s.filter2Q);
  filter1.setGainDB(s.totalGain());
  design(filter2, s.filter2Type, fs, s.filter2Frequency, s.filter2Gain(), s.filter2Q);
  design(filter3, s.filter3Type, fs, s.filter3Frequency, s.filter3Gain(), s.filter2Q);
}

wxString qelBodeComparison::totalGainText(const qelBodePresenterSettings& s) {
  return wxString::Format("Total gain: %.3fdB", static_cast<double>(s.totalGain()));
}

double qelBodeComparison::tick(int32_t which, double x, const qelBodePresenterSettings& s) {
  if (which == 0) return filter1.tickFirstOrder(x, 0);
  // Only filter 2 has a biquad path, taken for types 5 and 6, the two that design gives a chosen
  // Q.
  if (which == 1) return s.filter2Type < 5.0f ? filter2.tickFirstOrder(x, 0) : filter2.tickBiquad(x, 0);
  return filter3.tickFirstOrder(x, 0);
}

bool qelBodeComparison::update(qelBodePresenterSettings& s, const std::array<bool, 3>& integrate, int32_t curveLength,
                               float curveRate, const std::vector<std::unique_ptr<qelBodeCurve>>& probeCurves,
                               const std::vector<std::unique_ptr<qelSpiceCurve>>& spiceCurves) {
  // designFilters reads sampleRate, so the rate has to be stored first.
  sampleRate = curveRate;
  designFilters(s);
  const int32_t curves = static_cast<int32_t>(probeCurves.size());
  if (curves == 0) return false;
  // The empty list has to be ruled out before this, as the clamp's upper limit would otherwise be
  // -1, below its lower one.
  s.referenceSelection = std::clamp(s.referenceSelection, 0, curves - 1);
  s.probe1Selection = std::clamp(s.probe1Selection, 0, curves - 1);
  const qelBodeCurve& probe = *probeCurves[s.probe1Selection];
  const qelBodeCurve& reference = *probeCurves[s.referenceSelection];
  const int32_t shortest = std::min({curveLength, probe.count, reference.count});
  // Leaving here keeps bins and buffers from the last successful call, although the filters are
  // already redesigned.
  if (shortest < kMinimumLength) return false;
  const int32_t n = powerOfTwoAtMost(shortest);
  const int32_t half = n / 2;
  bins = half;
  // Zeroing matters for slots that this call may not fill: kZero is written nowhere else, and
  // kImported stays at 0 dB without an imported curve.
  for (int32_t b : {0, 1, 4, 5, 6, 7, 9, 10, 11}) workBuffers[b].assign(static_cast<size_t>(half), 0.0);

  std::vector<double> a(static_cast<size_t>(n)), r(static_cast<size_t>(n)), fa(static_cast<size_t>(n)), fr(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double x = probe.samples.pData[i];
    // The chosen filters run in series on the probe alone; the reference stays unfiltered.
    for (int32_t f = 0; f < 3; ++f)
      if (integrate[f]) x = tick(f, x, s);
    a[i] = x;
    r[i] = reference.samples.pData[i];
  }
  FFTReal<double> fft(n);
  fft.forward(fa.data(), a.data());
  fft.forward(fr.data(), r.data());

  if (s.displayMode == 2) {
    std::vector<double> impulse(static_cast<size_t>(n)), response(static_cast<size_t>(n)), fi(static_cast<size_t>(n)),
        fh(static_cast<size_t>(n));
    impulse[0] = 1.0;
    fft.forward(fi.data(), impulse.data());
    for (int32_t f = 0; f < 3; ++f) {
      // A filter already applied to the probe holds state from its samples, and its buffer stays
      // at zero. The others have not ticked since designFilters, so their impulse responses start
      // from rest.
      if (integrate[f]) continue;
      for (int32_t i = 0; i < n; ++i) response[i] = tick(f, impulse[i], s);
      fft.forward(fh.data(), response.data());
      for (int32_t k = 0; k < half; ++k) {
        // FFTReal puts the real part of bin k at k and the negated imaginary part at half + k.
        // Index half holds the real Nyquist value, so bin 0 must take 0 here instead of reading
        // it.
        const double iIm = k ? -fi[half + k] : 0.0, hIm = k ? -fh[half + k] : 0.0;
        double m = 10000.0 * std::hypot(fi[k], iIm);
        if (m == 0.0) m = static_cast<double>(0.0001f);
        workBuffers[kFilter1 + f][k] = toDb(static_cast<float>(10000.0 * std::hypot(fh[k], hIm) / m));
      }
    }
  }

  std::vector<double>& magnitude = workBuffers[kMagnitude];
  std::vector<double>& phase = workBuffers[kPhase];
  float previous = 0.0f;
  for (int32_t k = 0; k < half; ++k) {
    const double aIm = k ? -fa[half + k] : 0.0, bIm = k ? -fr[half + k] : 0.0;
    const double am = 10000.0 * std::hypot(fa[k], aIm);
    double bm = 10000.0 * std::hypot(fr[k], bIm);
    // The factor 10000 cancels in the quotient unless the reference bin is empty and this
    // substitute prevents a division by zero. If both bins are empty the ratio is 0 and the level
    // kSilence.
    if (bm == 0.0) bm = static_cast<double>(0.0001f);
    magnitude[k] = toDb(static_cast<float>(am / bm));
    // Each bin unwraps against the one before, so the loop has to run upwards; bin 0 has no
    // predecessor and starts from 0.
    previous = k ? phaseDifference(static_cast<float>(aIm), static_cast<float>(fa[k]), static_cast<float>(bIm),
                                   static_cast<float>(fr[k]), previous)
                 : phaseDifference(0.0f, static_cast<float>(fa[k]), 0.0f, static_cast<float>(fr[k]), 0.0f);
    phase[k] = previous;
  }
  // Done before the ranges and the error, so both follow the smoothed curve; the phase is left as
  // it is.
  if (s.smoothDisplay) smooth(magnitude);

  const double binHz = static_cast<double>(sampleRate) / n;
  // Bins outside lo..hi stay in the buffer but do not stretch the axis. Values from -20 to 10 give
  // -23..13; with no bin in the band the limits are 0 and 0, which qelFitRange widens to -1..1.
  auto rangeOver = [&](const std::vector<double>& v, double lo, double hi, double& from, double& to) {
    double mn = 0.0, mx = 0.0;
    bool any = false;
    for (int32_t k = 0; k < half; ++k) {
      const double f = k * binHz;
      if (f < lo || f > hi) continue;
      mn = any ? std::min(mn, v[k]) : v[k];
      mx = any ? std::max(mx, v[k]) : v[k];
      any = true;
    }
    const double span = mx - mn;
    const qelAxisRange fitted = qelFitRange(static_cast<float>(mn - 0.1 * span), static_cast<float>(mx + 0.1 * span));
    from = fitted.from;
    to = fitted.to;
  };
  rangeOver(magnitude, 10.0, 30000.0, magnitudeFrom, magnitudeTo);
  rangeOver(phase, 10.0, 30000.0, phaseFrom, phaseTo);

  imported = ImportedSlot::kEmpty;
  if (s.probe2Selection >= 0 && s.probe2Selection < static_cast<int32_t>(spiceCurves.size())) {
    const qelSpiceCurve& curve = *spiceCurves[s.probe2Selection];
    imported = curve.count > 0 ? ImportedSlot::kSet : ImportedSlot::kKeep;
    if (curve.count > 0) resample(curve, binHz, workBuffers[kImported]);
  }

  if (s.displayMode == 1 || s.displayMode == 2) {
    // Starting from -1 and 1 keeps the error axis at -1.5..1.5 or wider once the margins are
    // added.
    double lo = -1.0, hi = 1.0, weighted = 0.0;
    float weights = 0.0f;
    for (int32_t k = 0; k < half; ++k) {
      // Mode 2 turns the sign: the error is then the level to add to the measured curve to reach
      // the imported one.
      const double e = s.displayMode == 1 ? magnitude[k] - workBuffers[kImported][k] : workBuffers[kImported][k] - magnitude[k];
      workBuffers[kError][k] = e;
      const double f = k * binHz;
      if (f >= 30.0 && f <= 20000.0) {
        lo = std::min(lo, e);
        hi = std::max(hi, e);
      }
      if (f >= 30.0 && f <= 12000.0) {
        // The weight falls from about 0.995 at 30 Hz to 0.37 at 6000 Hz and 0.14 at 12000 Hz, so
        // the low bins lead the mean.
        const float w = static_cast<float>(std::exp(-f / 6000.0));
        weights += w;
        weighted += w * e;
      }
    }
    // No bin in the weighted band: the mean line lies on the zero line.
    const double mean = weights > 0.0f ? weighted / weights : 0.0;
    std::fill(workBuffers[kMean].begin(), workBuffers[kMean].end(), mean);
    errorFrom = lo - 0.5;
    errorTo = hi + 0.5;
  }
  return true;
}
