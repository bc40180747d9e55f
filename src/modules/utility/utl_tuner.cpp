#include "modules/utility/utl_tuner.h"

#include "dsp/filter/qelFlush.h"
#include "engine/qelParamCodes.h"
#include "framework/qelScopeLogger.h"

#include <algorithm>
#include <cmath>

namespace {
namespace pc = qelParamCode;

template <int P>
const char* prepareScope() {
  return P == 0 ? "utl_tuner<float, 0>::OnPrepare" : "utl_tuner<double, 1>::OnPrepare";
}

constexpr int32_t kHalf = 8192;  // bins of the coarse spectrum

}  // namespace

template <typename T, int P>
utl_tuner<T, P>::utl_tuner(II_miscEngineServices& engine) : Base(engine) {
  writeDefaults();
  m_fftInput.allocate(kAnalysisLength + 100);
  m_spectrum.allocate(kAnalysisLength + 100);
  m_weighted.allocate(kHalf);
}

template <typename T, int P>
void utl_tuner<T, P>::writeDefaults() {
  this->writeRowDefaults();  // the silence switch
  // The reference pitch is kept by the tuner's own rule, and no row gives it a default.
  this->m_state.dReferenceA = QEL_TUNER_REFERENCE_DEFAULT;
}

template <typename T, int P>
void utl_tuner<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  m_iFftFill = 0;
  m_fBandCentre = 10;
  m_dClock = 0;
  m_dLastCrossing = -1.0;
  m_fPrevSample = 1;
  m_fFrequency = 80;
  m_fs = static_cast<T>(this->getSampleRate());
  // The filter memories run on from one preparation to the next.
  m_bandpass.setBandpass(m_fs, m_fBandCentre, 5);
  m_lowpass.setLowpass(m_fs, 600, static_cast<T>(0.7f));
  m_highpass.setHighpass(m_fs, std::min(static_cast<T>(35), static_cast<T>(0.49f) * m_fs), static_cast<T>(0.7f));
  this->prepareShared();
}

// The readings and the text note live outside the record.
template <typename T, int P>
int32_t utl_tuner<T, P>::setOtherValue(int32_t code, float value, int32_t intValue, bool on) {
  switch (code) {
    case pc::kTunerNoise: return 1;  // the panel's noise button: accepted, nothing to do
    case pc::kTunerTextNote: m_iTextNote = intValue; return 0;
    default: return Base::setOtherValue(code, value, intValue, on);  // the reference; a reading answers 0
  }
}

template <typename T, int P>
int32_t utl_tuner<T, P>::getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) {
  switch (code) {
    case pc::kTunerCents:
      *value = static_cast<float>(m_fCents);
      break;
    case pc::kTunerNote:
      *intValue = m_iNote;
      break;
    case pc::kTunerClarity:
      // Made safe in place: a tiny value reads 0, a NaN or infinity 0.5 (and stays so).
      m_fClarity = std::isfinite(m_fClarity) ? qelFlush<T>(m_fClarity) : static_cast<T>(0.5f);
      *value = static_cast<float>(m_fClarity);
      break;
    case pc::kTunerTextNote:
      break;
    default:
      return Base::getOtherValue(code, value, intValue, on);
  }
  // The readings answer 0 although they are written; the panel reads them regardless.
  return 0;
}

template <typename T, int P>
int32_t utl_tuner<T, P>::OnGetText(int32_t code, std::string* out) {
  if (code != pc::kTunerText) return 0;
  const int32_t n = m_iTextNote;
  m_iTextNote = -1;
  *out = n >= 0 && n < QEL_TUNER_NOTES ? this->m_noteTable[n].name : "";
  return 0;
}

template <typename T, int P>
void utl_tuner<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  if (!this->isMeasuring()) return;  // nobody reads it: the block passes untouched
  T* x = block[0].pData;
  for (int32_t i = 0; i < frames;) {
    const int32_t n = std::min(frames - i, kAnalysisLength - m_iFftFill);
    measure(x + i, n);
    i += n;
  }
  if (channels > 1) {
    T* y = block[1].pData;
    auto lp = m_lowpass.biquadKernel(1);
    auto hp = m_highpass.biquadKernel(1);
    auto bp = m_bandpass.biquadKernel(1);
    for (int32_t i = 0; i < frames; ++i) {
      bp.step(hp.step(lp.step(y[i])));
      if (this->m_bSilence) y[i] = 0;
    }
    m_lowpass.save(lp, 1);
    m_highpass.save(hp, 1);
    m_bandpass.save(bp, 1);
  }
}

template <typename T, int P>
void utl_tuner<T, P>::measure(T* x, int32_t count) {
  // The filters and the crossing timer run on local copies, stored back once; the sample
  // that completes the analysis block is band-passed after the re-centring.
  auto lp = m_lowpass.biquadKernel(0);
  auto hp = m_highpass.biquadKernel(0);
  auto bp = m_bandpass.biquadKernel(0);
  T* fft = m_fftInput.pData;
  int32_t fill = m_iFftFill;
  const bool silence = this->m_bSilence;
  for (int32_t i = 0; i < count; ++i) {
    const T h = hp.step(lp.step(x[i]));
    fft[fill++] = h;
    if (fill == kAnalysisLength) {
      m_bandpass.save(bp, 0);
      analyseBlock();
      fill = 0;
      bp = m_bandpass.biquadKernel(0);
    }
    crossing(bp.step(h));
    if (silence) x[i] = 0;
  }
  m_iFftFill = fill;
  m_lowpass.save(lp, 0);
  m_highpass.save(hp, 0);
  m_bandpass.save(bp, 0);
}

template <typename T, int P>
void utl_tuner<T, P>::crossing(T y) {
  const T p = m_fPrevSample;
  if (y > 0 && p < 0) {
    const double t = m_dClock + static_cast<double>(-p) / static_cast<double>(y - p);
    if (m_dLastCrossing >= 0) {
      const double period = std::max(t - m_dLastCrossing, 1.0);
      const T candidate = static_cast<T>(static_cast<double>(0.1f) * static_cast<double>(m_fs) / period +
                                         static_cast<double>(0.9f) * static_cast<double>(m_fFrequency));
      if (candidate >= 35 && candidate <= 800) {
        m_fFrequency = candidate;
        mapNote(candidate);
      }
    }
    m_dLastCrossing = t;
  }
  m_fPrevSample = y;
  m_dClock += 1;
}

template <typename T, int P>
void utl_tuner<T, P>::mapNote(T pitch) {
  const qelTunerNote* table = this->m_noteTable;
  const double f = static_cast<double>(pitch);
  // The table reaches past the highest accepted pitch for every usable reference; the
  // last note stands in otherwise.
  int32_t k = QEL_TUNER_NOTES - 1;
  for (int32_t j = 0; j < QEL_TUNER_NOTES; ++j)
    if (f <= table[j].frequency) {
      k = j;
      break;
    }
  if (k > 0 && std::fabs(table[k - 1].frequency - f) <= std::fabs(table[k].frequency - f)) --k;
  m_iNote = k;
  m_fCents = static_cast<T>(qelTunerCents(f, table[k].frequency));
}

template <typename T, int P>
void utl_tuner<T, P>::analyseBlock() {
  T* in = m_fftInput.pData;
  T* F = m_spectrum.pData;
  T* S = m_weighted.pData;
  m_window.apply(in, in, 1, 0);
  m_fft.forward(F, in);
  // Magnitudes over bin number; the spectrum itself stays for the clarity.
  S[0] = F[0];
  for (int32_t j = 1; j < kHalf; ++j) S[j] = std::sqrt(F[j] * F[j] + F[kHalf + j] * F[kHalf + j]) / static_cast<T>(j);

  // The strongest bin; while the bin at half its index is not clearly weaker, look again
  // below three quarters of it (the fundamental under a strong harmonic).
  int32_t limit = kHalf, first = 0, b = 0;
  for (int32_t pass = 0; pass < 4; ++pass) {
    b = 0;
    T peak = 0;
    for (int32_t j = 1; j < limit; ++j)
      if (S[j] > peak) {
        peak = S[j];
        b = j;
      }
    if (pass == 0) first = b;
    if (peak > 16 * S[b / 2]) break;
    limit = static_cast<int32_t>(static_cast<T>(0.75f) * static_cast<T>(b));
    if (pass == 3) b = first;
  }
  m_fBandCentre = static_cast<T>(b) * m_fs / static_cast<T>(kAnalysisLength);

  const int32_t h = b / 2;
  const T mb = std::sqrt(F[b] * F[b] + F[b + kHalf] * F[b + kHalf]);
  const T mh = std::sqrt(F[h] * F[h] + F[h + kHalf] * F[h + kHalf]);
  m_fClarity = mb > 0 && mh > 0 ? static_cast<T>(std::log(1 + mb / mh)) : T(0);

  if (m_fBandCentre > 35) m_bandpass.setFrequency(std::min(m_fBandCentre, static_cast<T>(0.49f) * m_fs));
  m_iFftFill = 0;
}

void utl_tuner_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelTunerTraits>::registerModel<utl_tuner>(cores, qelTunerRows::kRows);
}

template class utl_tuner<float, 0>;
template class utl_tuner<double, 1>;
