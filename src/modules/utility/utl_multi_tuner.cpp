#include "modules/utility/utl_multi_tuner.h"

#include "engine/qelParamCodes.h"
#include "framework/qelScopeLogger.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {
namespace pc = qelParamCode;

template <int P>
const char* prepareScope() {
  return P == 0 ? "utl_multi_tuner<float, 0>::OnPrepare" : "utl_multi_tuner<double, 1>::OnPrepare";
}

constexpr int32_t kDefaultNotes[6] = {19, 24, 29, 34, 38, 43};  // E A D G B E, low string first
constexpr int32_t kLastBin = 4095;                              // the last bin below the spectrum's middle

// The string (0 = lowest) a code of one of the per-string runs names, or -1.
int32_t stringOf(int32_t code, const int32_t (&run)[6]) {
  for (int32_t s = 0; s < 6; ++s)
    if (run[s] == code) return s;
  return -1;
}

}  // namespace

template <typename T, int P>
utl_multi_tuner<T, P>::utl_multi_tuner(II_miscEngineServices& engine) : Base(engine) {
  writeDefaults();
  m_fifo.allocate(kAnalysisLength + 10);
  m_fftInput.allocate(kAnalysisLength + 10);
  m_spectrum.allocate(kAnalysisLength + 10);
  // Readable before the first prepare: as prepared at 44.1 kHz, without a note table.
  designFor(static_cast<T>(44100));
}

template <typename T, int P>
void utl_multi_tuner<T, P>::writeDefaults() {
  qelMultiTunerState& s = this->m_state;
  this->writeRowDefaults();  // the silence switch
  // The reference pitch and the string notes are kept by the tuner's own rules, without rows.
  s.dReferenceA = QEL_TUNER_REFERENCE_DEFAULT;
  std::memcpy(s.iStringNote, kDefaultNotes, sizeof kDefaultNotes);
}

template <typename T, int P>
void utl_multi_tuner<T, P>::designFor(T fs) {
  m_lowpass.setLowpass(fs, std::min(static_cast<T>(600), static_cast<T>(0.49f) * fs), static_cast<T>(0.7f));
  m_highpass.setHighpass(fs, 80, static_cast<T>(0.7f));
  m_iDecimation = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(fs) / 5000.0f)));
  m_decimationLowpass.setLowpass(fs, 2500, static_cast<T>(0.7f));
  m_iCountdown = m_iDecimation;
  m_iHop = (kAnalysisLength / m_iDecimation) / 4;
  m_fDecimatedRate = fs / static_cast<T>(m_iDecimation);
}

template <typename T, int P>
void utl_multi_tuner<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // A stored note index outside the table is brought into it.
  for (int32_t& n : this->m_state.iStringNote) n = qelClampTunerNote(n);
  std::fill(std::begin(m_stringCents), std::end(m_stringCents), T(0));
  std::fill(std::begin(m_stringClarity), std::end(m_stringClarity), T(0));
  m_iFill = 0;
  // The filter memories run on from one preparation to the next.
  designFor(static_cast<T>(this->getSampleRate()));
  this->prepareShared();
}

// Per string (lowest first) its cents and clarity readings, which live outside the
// record, and its target note.
template <typename T, int P>
int32_t utl_multi_tuner<T, P>::setOtherValue(int32_t code, float value, int32_t intValue, bool on) {
  const int32_t s = stringOf(code, pc::kStringNote);
  if (s >= 0) {
    // The panel steps the notes without bounds: they stay within the table.
    this->m_state.iStringNote[s] = qelClampTunerNote(intValue);
    return 0;
  }
  // The reference; a reading, or the noise button, which this tuner does not take, answers 0.
  return Base::setOtherValue(code, value, intValue, on);
}

template <typename T, int P>
int32_t utl_multi_tuner<T, P>::getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) {
  if (const int32_t s = stringOf(code, pc::kStringCents); s >= 0)
    *value = static_cast<float>(m_stringCents[s]);
  else if (const int32_t n = stringOf(code, pc::kStringNote); n >= 0)
    *intValue = this->m_state.iStringNote[n];
  else if (const int32_t c = stringOf(code, pc::kStringClarity); c >= 0)
    *value = static_cast<float>(m_stringClarity[c]);
  else
    return Base::getOtherValue(code, value, intValue, on);
  // The readings answer 0 although they are written; the panel reads them regardless.
  return 0;
}

template <typename T, int P>
int32_t utl_multi_tuner<T, P>::OnGetText(int32_t code, std::string* out) {
  const int32_t s = stringOf(code, pc::kStringNote);
  if (s >= 0) *out = this->m_noteTable[stringNote(s)].name;
  return 0;
}

template <typename T, int P>
void utl_multi_tuner<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  if (!this->isMeasuring()) return;  // nobody reads it: the block passes untouched
  const bool silence = this->m_bSilence;
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    auto lp = m_lowpass.biquadKernel(c);
    auto hp = m_highpass.biquadKernel(c);
    if (c == 0) {
      auto dec = m_decimationLowpass.biquadKernel(0);
      T* fifo = m_fifo.pData;
      for (int32_t i = 0; i < frames; ++i) {
        const T u = dec.step(hp.step(lp.step(x[i])));
        if (--m_iCountdown == 0) {
          m_iCountdown = m_iDecimation;
          fifo[m_iFill++] = u;
          if (m_iFill == kAnalysisLength) analyse();
        }
        if (silence) x[i] = 0;
      }
      m_decimationLowpass.save(dec, 0);
    } else {
      for (int32_t i = 0; i < frames; ++i) {
        hp.step(lp.step(x[i]));
        if (silence) x[i] = 0;
      }
    }
    m_lowpass.save(lp, c);
    m_highpass.save(hp, c);
  }
}

template <typename T, int P>
void utl_multi_tuner<T, P>::band(int32_t s, int32_t& lo, int32_t& hi) const {
  const T R = m_fDecimatedRate;
  const T target = static_cast<T>(std::trunc(this->m_noteTable[stringNote(s)].frequency));
  const T spread = static_cast<T>(1.02f), bins = static_cast<T>(kAnalysisLength);
  lo = static_cast<int32_t>(std::floor(target / spread * bins / R));
  hi = static_cast<int32_t>(std::ceil(target * spread * bins / R));
  // High notes at low rates would reach past the spectrum's middle (or past its end).
  lo = std::clamp(lo, 1, kLastBin);
  hi = std::clamp(hi, 1, kLastBin);
}

template <typename T, int P>
void utl_multi_tuner<T, P>::analyse() {
  const T R = m_fDecimatedRate;
  T* m = m_spectrum.pData;
  m_window.apply(m_fifo.pData, m_fftInput.pData, 1, 0);
  m_fft.forward(m, m_fftInput.pData);
  constexpr int32_t half = kAnalysisLength / 2;
  for (int32_t b = 1; b <= kLastBin; ++b) m[b] = std::sqrt(m[b] * m[b] + m[half + b] * m[half + b]);

  for (int32_t s = 0; s < kStrings; ++s) {
    int32_t lo = 0, hi = 0;
    band(s, lo, hi);
    T c = static_cast<T>(hi);
    T sum = 0, weighted = 0;
    for (int32_t b = lo; b <= hi; ++b) {
      sum += m[b];
      weighted += static_cast<T>(b) * m[b];
    }
    if (sum > 0) c = weighted / sum;

    const T ratio = static_cast<T>(0.66f);
    const int32_t i1 = std::max(static_cast<int32_t>(std::floor(ratio * c)), 1);
    const int32_t i2 = std::min(static_cast<int32_t>(std::floor(c / ratio)), kLastBin);
    const T den = m[i1] + m[i2];
    m_stringClarity[s] = den == 0 ? static_cast<T>(1000) : m[static_cast<int32_t>(c)] / den;

    const double G = static_cast<double>(c * R / static_cast<T>(kAnalysisLength));
    m_stringCents[s] = static_cast<T>(qelTunerCents(G, this->m_noteTable[stringNote(s)].frequency));
  }

  // The next analysis follows after one hop of new samples.
  std::memmove(m_fifo.pData, m_fifo.pData + m_iHop, sizeof(T) * static_cast<size_t>(kAnalysisLength - m_iHop));
  m_iFill -= m_iHop;
}

void utl_multi_tuner_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelMultiTunerTraits>::registerModel<utl_multi_tuner>(cores, qelTunerRows::kRows);
}

template class utl_multi_tuner<float, 0>;
template class utl_multi_tuner<double, 1>;
