/*
 * Produces a sine sweep, records it together with the signals of the other probes, and compares
 * two recordings by FFT. flog handles one sample of one probe per call and creates the probe at
 * its first call. When the reference, id -1, completes a cycle, levelControl sets a new amplitude
 * and restarts the sweep. computeBode reads the snapshots, not the recordings that flog is still
 * filling.
 */
#include "convolver/measure/qelBodeFlogger.h"

#include "convolver/FFTReal.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kHalfPi = 1.570796251296997;
constexpr double kPi = 3.141592502593994;
constexpr double kUnwrap = 2.984512877464294;

double rawPhase(double im, double re) {
  if (re != 0.0) return std::atan(im / re);
  return im >= 0.0 ? kHalfPi : -kHalfPi;
}

}  // namespace

// Applied once per sample, this ratio raises the phase step 22050-fold over the default length;
// levelControl recomputes it from length itself.
template <typename T, int P>
qelBodeFlogger<T, P>::qelBodeFlogger() : incrementRatio(std::pow(22050.0, 1.0 / 32768.0)) {}

template <typename T, int P>
void qelBodeFlogger<T, P>::flog(double* sample, bool enabled, int32_t id, const char* name) {
  if (!enabled) return;
  qelBodeProbe* probe = nullptr;
  for (const auto& p : probes)
    if (p->id == id) {
      probe = p.get();
      break;
    }
  if (probe == nullptr) {
    auto created = std::make_unique<qelBodeProbe>();
    // Both buffers get their size here and positions run up to length, so length has to stay fixed
    // once a probe exists.
    created->recording.allocate(length);
    created->snapshot.allocate(length);
    created->position = -kWarmUp;
    created->id = id;
    created->name = name ? wxString::FromUTF8(name) : wxString();
    probe = created.get();
    probes.push_back(std::move(created));
  }
  if (id == -1) {
    // The silent warm-up gives the path time to settle before recording starts at position 0.
    if (probe->position < 0) {
      *sample = 0.0;
    } else {
      *sample = std::sin(sweepPhase) * amplitude;
      sweepPhase += phaseIncrement;
      phaseIncrement *= incrementRatio;
    }
  }
  if (probe->position >= 0) probe->recording.pData[probe->position] = *sample;
  ++probe->position;
  if (probe->position == length) {
    std::memcpy(probe->snapshot.pData, probe->recording.pData, sizeof(double) * static_cast<size_t>(length));
    probe->position = -kWarmUp;
    if (id == -1) levelControl();
  }
}

template <typename T, int P>
void qelBodeFlogger<T, P>::levelControl() {
  double g = 0.0;
  // Index 0 is skipped as the reference, which holds only if the reference was the first probe to
  // call flog.
  for (size_t i = 1; i < probes.size(); ++i) {
    const double* r = probes[i]->recording.pData;
    double peak = 0.0, sum = 0.0;
    for (int32_t n = 0; n < length; ++n) {
      peak = std::max(peak, r[n]);
      sum += r[n];
    }
    // Subtracting the mean leaves the height above a constant offset, so an offset does not count
    // as signal.
    g = std::max(g, peak - sum / length);
  }
  const double target = g != 0.0 ? 0.01 / g : 1.0;
  // Too high a level drops to the target at once, too low a one goes half the way. With g = 0.5
  // the target is 0.02: 0.05 becomes 0.02, while 0.001 becomes 0.0105.
  amplitude = amplitude > target ? target : (amplitude + target) / 2.0;
  sweepPhase = 0.0;
  phaseIncrement = 6.283 / 44100.0;
  incrementRatio = std::pow(22050.0, 1.0 / length);
}

template <typename T, int P>
qelBodeResult qelBodeFlogger<T, P>::computeBode(int32_t index, int32_t ref) const {
  const int32_t count = static_cast<int32_t>(probes.size());
  if (index < 0 || index >= count || ref < 0 || ref >= count) return {};
  const int32_t h = length / 2;
  qelBodeResult result{std::make_unique<double[]>(static_cast<size_t>(h)), std::make_unique<double[]>(static_cast<size_t>(h))};
  std::vector<double> x(static_cast<size_t>(length)), y(static_cast<size_t>(length));
  FFTReal<double> fft(length);
  fft.forward(x.data(), probes[index]->snapshot.pData);
  fft.forward(y.data(), probes[ref]->snapshot.pData);
  for (int32_t k = 0; k < h; ++k) {
    // Index h holds the real Nyquist value, not an imaginary part, so bin 0 takes 0; the other
    // imaginary parts are stored negated.
    const double a = x[k], b = k ? -x[h + k] : 0.0, c = y[k], d = k ? -y[h + k] : 0.0;
    const double num = std::sqrt(a * a + b * b) * 10000.0;
    double den = std::sqrt(c * c + d * d) * 10000.0;
    if (den == 0.0) den = static_cast<double>(0.0001f);
    const float r = static_cast<float>(num / den);
    result.magnitudeDb[k] = r > 0.0f ? static_cast<float>(std::log(r) * QEL_DB_FACTOR_SINGLE) : -3.4028235e38;
    double m = rawPhase(b, a) - rawPhase(d, c);
    // The predecessor's phase is already unwrapped, so corrections carry on from bin to bin.
    const double t = k ? result.phase[k - 1] : 0.0;
    while (m - t > kUnwrap) m -= kPi;
    while (m - t < -kUnwrap) m += kPi;
    result.phase[k] = m;
  }
  return result;
}

template class qelBodeFlogger<double, 1>;
