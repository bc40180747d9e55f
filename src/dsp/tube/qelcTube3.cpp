#include "dsp/tube/qelcTube3.h"

#include "dsp/tube/qelMinMax.h"
#include "dsp/tube/qelTubeRandom.h"
#include "dsp/tube/qelTubeSetupRepairs.h"
#include "dsp/tube/qelTubeTypes.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

template <typename T>
T safe(float field) {
  return static_cast<T>(qelSafeFloat(field));
}

struct Voicing {
  int type;
  float freq, gain, q;
};
struct VoicingPair {
  Voicing pre, post;
};

constexpr VoicingPair kVoicings[16] = {
    {{1, 2300, -4, 0.3f}, {1, 2300, 4, 0.3f}},     {{3, 2500, 3, 0.2f}, {3, 2500, -8, 0.2f}},
    {{1, 4400, -8, 0.35f}, {1, 4400, 12, 0.35f}},  {{1, 620, -6, 0.3f}, {1, 620, 6, 0.3f}},
    {{1, 1430, 0, 0.3f}, {1, 1430, -3, 0.5f}},     {{1, 100, 0, 0.7f}, {1, 1000, 0, 0.7f}},
    {{1, 3400, -8, 0.35f}, {1, 3400, 8, 0.35f}},   {{1, 200, 8, 0.5f}, {1, 200, -8, 0.5f}},
    {{1, 300, 8, 0.5f}, {1, 300, -4, 0.25f}},      {{1, 400, 8, 0.5f}, {1, 600, -4, 0.35f}},
    {{1, 500, 8, 0.5f}, {1, 500, -8, 0.5f}},       {{1, 600, 8, 0.5f}, {1, 600, -4, 0.25f}},
    {{1, 700, 8, 0.5f}, {1, 1400, -8, 0.75f}},     {{3, 4000, 18, 0.5f}, {4, 4000, 0, 0.7f}},
    {{3, 2000, 18, 0.5f}, {4, 2000, 0, 0.7f}},     {{3, 1400, 12, 0.5f}, {4, 2900, 0, 1.0f}},
};

template <typename T, int P>
void applyVoicing(qelcGenfilter<T, P>& f, const Voicing& v) {
  f.setType(v.type);
  f.setFrequency(static_cast<T>(v.freq));
  f.setGain(static_cast<T>(v.gain));
  f.setQ(static_cast<T>(v.q));
  f.setGainDB(0);
}

}  // namespace

template <typename T, int P>
qelcTube3<T, P>::qelcTube3() {
  std::memset(&m_params, 0, sizeof m_params);
  m_spareFilter.setFlat(false);
}

template <typename T, int P>
void qelcTube3<T, P>::getDefaultParams(int tubeType, qelTubeStageParams& params) {
  qelTubeDefaultParams(tubeType, params);
}

template <typename T, int P>
bool qelcTube3<T, P>::isTriode() const {
  return qelIsTriodeType(m_params.iTubeType);
}

template <typename T, int P>
float qelcTube3<T, P>::getShelfCorner() {
  return qelIsOn(m_params.iNoCathodeCap) ? -1.0f : static_cast<float>(m_fShelfCorner);
}

template <typename T, int P>
float qelcTube3<T, P>::getShelfGain() {
  return qelIsOn(m_params.iNoCathodeCap) ? 0.0f : static_cast<float>(m_fShelfGainDb);
}

template <typename T, int P>
T qelcTube3<T, P>::transfer(T vg) {
  // Koren's laws without the (1 + sgn) factor, evaluated in double whatever T is.
  const double ep = m_fPlateVoltage;
  const double x = vg;
  const double mu = qelSafeFloat(m_params.fMu);
  const double ex = qelSafeFloat(m_params.fEx);
  const double kg1 = qelSafeFloat(m_params.fKg1);
  const double kp = qelSafeFloat(m_params.fKp);
  const double kvb = qelSafeFloat(m_params.fKvb);
  if (m_bTriode) {
    const double s = 1.0 / std::sqrt(ep * ep + kvb);
    const double a = 1.0 / mu;
    double r = ep / kp;
    if constexpr (P == 0) r = static_cast<float>(r);
    const double e1 = r * std::log(std::exp(kp * (a + s * x)) + 1.0);
    const double p = std::pow(e1, ex);
    double i;
    if constexpr (P == 0) i = p / kg1;
    else i = p * (1.0 / kg1);
    return i > -10.0 ? static_cast<T>(i) : static_cast<T>(-10);
  }
  const double eg2 = static_cast<double>(0.95f) * ep;
  const double e1 = (eg2 / kp) * std::log(std::exp(kp * (x / eg2 + 1.0 / mu)) + 1.0);
  const double p = std::pow(e1, ex) / kg1;
  const double i = std::atan(ep / kvb) * p;
  return i <= 0.0 ? static_cast<T>(0) : static_cast<T>(i);
}

template <typename T, int P>
void qelcTube3<T, P>::computeLoadLine() {
  const T supplyVolt = safe<T>(m_params.fSupplyVolt);
  const T clip = safe<T>(m_params.fClipLimit);
  const T mu = safe<T>(m_params.fMu);
  const T rk = safe<T>(m_params.fRk);
  const T rp = safe<T>(m_params.fRp);
  const T rpi = safe<T>(m_params.fRpInternal);
  m_fSupply = supplyVolt;
  if (m_iRow == 1) m_fSupply = safe<T>(m_params.fSupplyScale) * supplyVolt;

  const T cathode = rk * (mu + 1) * 1000;
  if (m_bTriode) m_fCurveLimit = clip * m_fSupply;
  else if (m_bSingleEnded) m_fCurveLimit = clip * (2 * m_fSupply) / (cathode + 100);
  else m_fCurveLimit = clip * (2 * m_fSupply) / (rp * 1000 + (cathode + 100));

  // 1000 and 1001 mark that no current was computed.
  m_fPlateCurrent = 1000;
  if (m_iMode == 0) m_fPlateCurrent = m_fSupply / ((rp + rpi + rk * (mu + 1)) * 1000);
  else if (m_iMode == 3)
    m_fPlateCurrent = qelIsOn(m_params.iForceBias) ? T(1001) : m_fSupply / ((rpi + rk * (mu + 1)) * 1000);
  else if (m_iMode == 2) m_fPlateCurrent = 1001;
}

template <typename T, int P>
T qelcTube3<T, P>::cathodeVoltage() const {
  return safe<T>(m_params.fRk) * m_fPlateCurrent * 1000;
}

template <typename T, int P>
void qelcTube3<T, P>::computePlateVoltage() {
  if (m_iMode == 0) m_fPlateVoltage = m_fSupply - safe<T>(m_params.fRp) * m_fPlateCurrent * 1000;
  else if (m_iMode == 2 || m_iMode == 3) m_fPlateVoltage = static_cast<T>(0.98f) * m_fSupply;
  else m_fPlateVoltage = 1000;
}

template <typename T, int P>
T qelcTube3<T, P>::getMaxSlope(int) {
  const T* z = m_lut.m_rows[m_iRow].pData;
  T best = -1;
  for (int j = 0; j < kPoints - 1; ++j) best = qelMaxOf(best, z[j + 1] - z[j]);
  return best * m_lut.m_fInvStep;
}

template <typename T, int P>
T qelcTube3<T, P>::computeInputCorner(T gain) {
  const T c = safe<T>(m_params.fCgk) + safe<T>(m_params.fCgp) * (gain + 1);
  const T rg = safe<T>(m_params.fRg) * 1000;
  return static_cast<T>(1) /
         (qelMaxOf(rg, static_cast<T>(1e-12)) * static_cast<T>(6.283185f) * qelMaxOf(c, static_cast<T>(1e-12)));
}

template <typename T, int P>
void qelcTube3<T, P>::sanitiseCopy() {
  // A stored record with a zero or negative divisor would make the stage's gains and
  // curve non-finite; such fields take the values of the tube type's default record.
  qelTubeStageParams& p = m_params;
  // A type outside the table has no law: it acts as the table's nearest end.
  if (qelTubeType(p.iTubeType) == nullptr) {
    QEL_LOG(QEL_LOG_WARNING, "Tube stage record holds tube type %d; using type %d", static_cast<int>(p.iTubeType),
            qelTubeTypeAsRead(p.iTubeType));
    p.iTubeType = qelTubeTypeAsRead(p.iTubeType);
  }
  auto bad = [](float v, bool zeroAllowed) { return qelTubeTakesTypesOwn(v, zeroAllowed); };
  const bool broken = bad(p.fMu, false) || bad(p.fKp, false) || bad(p.fKg1, false) || bad(p.fRp, false) ||
                      bad(p.fRpInternal, false) || bad(p.fRk, true) || bad(p.fRg, true);
  if (!broken) return;
  qelTubeStageParams d;
  qelTubeDefaultParams(p.iTubeType, d);
  QEL_LOG(QEL_LOG_WARNING,
          "Tube stage record (type %d) holds a zero or negative resistance or tube constant; using defaults",
          static_cast<int>(p.iTubeType));
  if (bad(p.fMu, false)) p.fMu = d.fMu;
  if (bad(p.fKp, false)) p.fKp = d.fKp;
  if (bad(p.fKg1, false)) p.fKg1 = d.fKg1;
  if (bad(p.fRp, false)) p.fRp = d.fRp;
  if (bad(p.fRpInternal, false)) p.fRpInternal = d.fRpInternal;
  if (bad(p.fRk, true)) p.fRk = d.fRk;
  if (bad(p.fRg, true)) p.fRg = d.fRg;
}

namespace {

// The ranges the tube editor offers for the five constants of the plate-current law.
struct ConstantRange {
  float qelTubeStageParams::*field;
  float low, high;
};
constexpr ConstantRange kConstantRanges[] = {
    {&qelTubeStageParams::fMu, 2.0f, 150.0f},    {&qelTubeStageParams::fEx, 1.0f, 3.0f},
    {&qelTubeStageParams::fKg1, 100.0f, 3000.0f}, {&qelTubeStageParams::fKp, 20.0f, 3000.0f},
    {&qelTubeStageParams::fKvb, 10.0f, 2000.0f},
};

// Far above any plate current a tube draws (amperes) and any stage gain, yet far below
// where the table's scaling and the stages after it would overflow or vanish.
constexpr double kLargestCurrent = 1e3;
constexpr double kLargestGain = 1e6;
constexpr double kLargestGridSpan = 1e5;  // volts

}  // namespace

template <typename T, int P>
bool qelcTube3<T, P>::lawStaysFinite(T gain) {
  const T values[] = {m_fXMin, m_fXMax, m_fPlateVoltage, m_fPlateCurrent, m_fCurveLimit, m_fSupply};
  for (T v : values)
    if (!std::isfinite(static_cast<double>(v))) return false;
  for (T g : {gain, m_fPentodeScale})
    if (!(std::fabs(static_cast<double>(g)) <= kLargestGain && std::fabs(static_cast<double>(g)) >= 1 / kLargestGain))
      return false;
  // A range too narrow to hold a signal, or a tube that never conducts, gives silence; one
  // far wider than any grid swing leaves the table no resolution where the signal is.
  if (!(m_fXMax - m_fXMin > T(1) && m_fXMax - m_fXMin < T(kLargestGridSpan))) return false;
  // A triode works where its cathode resistor's voltage biases the grid: beyond the table
  // its row is only the end's slope continued, unbounded by the knee, and the cathode's
  // feedback through it grows without end (as at a bias from a current no circuit gave).
  if (m_bTriode) {
    const T bias = safe<T>(m_params.fBiasAdjust) + cathodeVoltage();
    if (!(bias >= m_fXMin && bias <= m_fXMax)) return false;
  }
  // Probed from the cut-off to a grid at the cathode's voltage, where stages work: above
  // it the table's knee replaces whatever the law gives.
  const T top = m_fXMax < T(0) ? m_fXMax : T(0);
  double largest = 0;
  constexpr int kProbes = 64;
  for (int k = 0; k <= kProbes; ++k) {
    const T x = m_fXMin + (top - m_fXMin) * static_cast<T>(k) / static_cast<T>(kProbes);
    const double i = static_cast<double>(this->transfer(x));
    if (!std::isfinite(i) || std::fabs(i) > kLargestCurrent) return false;
    largest = std::fmax(largest, i);
  }
  return largest > 0;
}

template <typename T, int P>
void qelcTube3<T, P>::constantsAtRangeEnds() {
  for (const ConstantRange& r : kConstantRanges) {
    float& v = m_params.*r.field;
    const float s = qelSafeFloat(v);
    if (s >= r.low && s <= r.high) continue;
    v = s < r.low ? r.low : r.high;
  }
}

template <typename T, int P>
void qelcTube3<T, P>::setup(float sampleRate, qelTubeStageParams* params) {
  std::memcpy(&m_params, params, sizeof m_params);
  sanitiseCopy();
  m_lut.freeRows();
  m_iRow = 0;
  m_fInputCorner = -1;

  // A bias-shift corner that is not a usable frequency is repaired in the caller's record.
  if (qelTubeBiasShiftRepaired(params->fBiasShiftHz)) params->fBiasShiftHz = kQelTubeRepairedBiasShiftHz;

  // The law and its table range from the copy; a copy whose law would not stay finite is
  // set up once more with its tube constants at their ranges' ends, and kept so when that
  // gives a finite law (when other fields still stand in the way, the stored constants stay).
  const qelTubeStageParams stored = m_params;
  const T fs = static_cast<T>(sampleRate);
  m_fSampleRate = fs;
  m_bDisabled = qelIsOn(m_params.iDisabled);
  T G = 0, Gopen = 0, Gdeg = 0;
  for (int attempt = 0;; ++attempt) {
    m_bTriode = isTriode();
    m_bPentode = !m_bTriode;
    m_iMode = qelReadInt(m_params.iCircuit);
    m_bSingleEnded = m_iMode == 3;

    const T mu = safe<T>(m_params.fMu);
    const T rp = safe<T>(m_params.fRp);
    const T rk = safe<T>(m_params.fRk);
    const T rpi = safe<T>(m_params.fRpInternal);
    const bool noCap = qelIsOn(m_params.iNoCathodeCap);
    const T c = noCap ? rk * (mu + 1) : T(0);
    G = mu * rp / (rp + c + rpi);
    Gopen = mu * rp / (rp + rpi);
    Gdeg = mu * rp / (rp + rpi + rk * (mu + 1));

    m_fPentodeScale = m_bPentode ? mu * static_cast<T>(0.005f) * rp * 1000 : T(1);
    const T supplyVolt = safe<T>(m_params.fSupplyVolt);
    if (m_bTriode) {
      const T clip = safe<T>(m_params.fClipLimit);
      m_fXMax =
          10 * (c / 300 + 1) * (static_cast<T>(0.5) * clip + static_cast<T>(0.5)) * (100 / mu) * (supplyVolt / 250);
    } else {
      m_fXMax = supplyVolt * static_cast<T>(2.5) / mu + 150;
    }
    m_fOutputLevel = static_cast<T>(qelDbToLinear(qelSafeFloat(m_params.fAttenuationDb)));

    computeLoadLine();
    computePlateVoltage();
    // The table starts one volt below the first whole grid voltage at which the tube is cut off.
    m_fXMin = -201;
    for (int n = 0; n >= -199; --n) {
      const T i = this->transfer(static_cast<T>(n));
      if (!(i > 0)) {
        m_fXMin = static_cast<T>(n - 1);
        break;
      }
    }
    if (attempt == 2) break;
    if (lawStaysFinite(G)) {
      if (attempt == 1)
        QEL_LOG(QEL_LOG_WARNING, "Tube stage record (type %d) holds tube constants whose law is not finite; using "
                "their ranges' ends", static_cast<int>(m_params.iTubeType));
      break;
    }
    if (attempt == 0) constantsAtRangeEnds();
    else m_params = stored;
  }
  const double w = static_cast<double>(0.99f) / qelLn(200.0f);

  for (m_iRow = 0; m_iRow < 2; ++m_iRow) buildRow(m_iRow, G, w);

  designFilters(fs, *params, G, Gopen, Gdeg);
}

template <typename T, int P>
void qelcTube3<T, P>::buildRow(int row, T G, double w) {
  computeLoadLine();
  computePlateVoltage();
  m_lut.build(m_fXMin, m_fXMax, this, false, row);
  T* z = m_lut.m_rows[row].pData;

  const T rk = safe<T>(m_params.fRk);
  const T rp = safe<T>(m_params.fRp);
  const T biasVolt = safe<T>(m_params.fBiasVolt);
  T b = 0;
  T k = 1;
  if (m_bPentode && qelIsOn(m_params.iForceBias)) {
    b = biasVolt;
    m_fPlateCurrent = m_lut.lookup(biasVolt, row);
  } else if (m_bPentode && m_iMode == 2) {
    m_fPlateCurrent = (static_cast<T>(0.5) * safe<T>(m_params.fBiasClass) + static_cast<T>(0.4f)) * m_fCurveLimit;
    b = m_lut.inverseLookup(m_fPlateCurrent, row, nullptr);
  } else if (m_bPentode) {
    b = -m_fPlateCurrent * rk * 1000;
    k = m_fPlateCurrent / m_lut.lookup(b, row);
  } else {
    b = cathodeVoltage();
  }
  const T bias = safe<T>(m_params.fBiasAdjust) + b;
  m_gridBias[row][0] = m_gridBias[row][1] = bias;
  if (row == 0) {
    m_fRow0Bias = b;
    m_fRow0Current = m_fPlateCurrent;
  }
  if (m_bTriode) {
    // The row holds the voltage on the plate load; k sets its slope at the operating point to G.
    m_lut.scaleRow(row, rp * 1000);
    const T x0 = m_gridBias[row][0];
    k = G / ((m_lut.lookup(x0 + static_cast<T>(0.01f), row) - m_lut.lookup(x0 - static_cast<T>(0.01f), row)) * 50);
  }
  // A flat curve at the operating point leaves no usable factor.
  if (!std::isfinite(k)) k = 1;
  m_lut.scaleRow(row, k);

  // Knee: above the limit the increments shrink geometrically by d per entry.
  double q0 = qelLn(static_cast<float>(std::sqrt(std::sqrt(static_cast<double>(safe<T>(m_params.fClipSoftness)))) * 199 + 1)) * w;
  q0 = qelMinOf(qelMaxOf(q0, 0.0), 0.99);
  const T d = static_cast<T>(std::sqrt(q0));
  const T limit = m_fCurveLimit;
  T m = -1;
  T step = 0;
  for (int i = 0; i < kPoints; ++i) {
    const T v = z[i];
    if (!(v > limit)) continue;
    if (m < 0) {
      m = v;
      // A row above the limit from its first entry starts with its first forward difference.
      step = i > 0 ? v - z[i - 1] : z[1] - z[0];
    } else {
      z[i] = z[i - 1] + step;
    }
    step *= d;
  }

  if (m_iMode == 2) {
    const T zero = m_lut.lookup(m_gridBias[row][0], row);
    for (int i = 0; i < kPoints; ++i) z[i] -= zero;
  }
  m_lut.scaleRow(row, 1);

  T best = -1;
  int jBest = 0;
  for (int j = 0; j < kPoints - 1; ++j) {
    const T dz = z[j + 1] - z[j];
    if (dz > best) {
      best = dz;
      jBest = j + 1;
    }
  }
  m_fRowIntercept[row] = z[jBest] - best * static_cast<T>(jBest);
  // A row that only falls has no steepest rising step: its line is flat through entry 0.
  m_fRowSlope[row] = jBest > 0 ? (z[jBest] - m_fRowIntercept[row]) / static_cast<T>(jBest) : T(0);

  if (row == 0) {
    m_fMaxSlope = getMaxSlope(0);
    m_fGain = m_bTriode ? G : m_fMaxSlope * m_fPentodeScale;
    m_fInvGain = static_cast<T>(1) / m_fGain;
  }
  m_fGridThreshold[row] = m_lut.inverseLookup(m_fCurveLimit, row, nullptr);
  m_fFeedback[0] = m_fFeedback[1] = 0;

  if (m_bDisabled) {
    m_gridBias[row][0] = m_gridBias[row][1] = 0;
    m_fGain = m_fInvGain = m_fOutputLevel = m_fPentodeScale = 1;
    const T span = (m_fXMax - m_fXMin) * static_cast<T>(0.000244140625);
    for (int i = 0; i < kPoints; ++i) z[i] = m_fXMin + static_cast<T>(i) * span;
    m_lut.scaleRow(row, 1);
  }
}

template <typename T, int P>
void qelcTube3<T, P>::designFilters(T fs, const qelTubeStageParams& caller, T G, T Gopen, T Gdeg) {
  const T half = static_cast<T>(0.5);
  const T fs2 = fs * 2;
  const T mu = safe<T>(m_params.fMu);
  const T rp = safe<T>(m_params.fRp);
  const T rk = safe<T>(m_params.fRk);
  const T rpi = safe<T>(m_params.fRpInternal);
  const T rg = safe<T>(m_params.fRg);
  const bool noCap = qelIsOn(m_params.iNoCathodeCap);

  m_outputFilter.setSampleRate(fs);
  m_outputFilter.setOutputGain(qelIsOn(m_params.iUnityGain) ? m_fInvGain : m_fOutputLevel * m_fPentodeScale);
  if (m_bSingleEnded) {
    m_outputFilter.setFrequency(15000);
    m_outputFilter.setType(4);
  } else {
    m_outputFilter.setFrequency(safe<T>(m_params.fCouplingHz));
    m_outputFilter.setType(5);
  }
  m_pairLowpass.setLowpass(fs, 1000, half);

  if (m_iMode == 0) {
    // The coupling filter starts as if it had seen the operating point for a long time.
    // Its input is the plate current minus the DC latch, which takes the first plate
    // current after setup, so that settled input is 0, not the operating-point value:
    // a history of the raw value would put a step of that size on the output at start.
    for (int ch = 0; ch < 2; ++ch) {
      m_outputFilter.x1[ch] = m_outputFilter.x2[ch] = 0;
      m_outputFilter.y1[ch] = m_outputFilter.y2[ch] = 0;
    }
  }

  m_fDynBiasAmount = safe<T>(caller.fDynBiasAmount);
  const T bs = safe<T>(caller.fBiasShiftHz);
  const T residualGain = m_fDynBiasAmount * static_cast<T>(0.75f) * static_cast<T>(0.3f);
  m_residualLowpass.setLowpass(fs, bs, half);
  m_residualLowpass2x.setLowpass(fs2, bs, half);
  m_residualLowpass.setOutputGain(residualGain);
  m_residualLowpass2x.setOutputGain(residualGain);

  const T aux = safe<T>(caller.fAuxHighpassHz);
  m_auxHighpass.setHighpass(fs, aux > 0 ? aux : T(125), half);
  m_biasShiftLowpass.setLowpass(fs, bs > 0 ? bs : T(25), half);
  m_biasShiftLowpass.setOutputGain(m_fDynBiasAmount * static_cast<T>(0.75f));
  m_biasShiftHighpass.setHighpass(fs, bs, half);

  m_fInputCorner = computeInputCorner(G);
  const T mc = qelMinOf(m_fInputCorner, static_cast<T>(35000));
  m_inputLowpass.setLowpass(fs, mc, half);
  m_inputLowpassB.setLowpass(fs, mc, half);
  m_inputLowpass2x.setLowpass(fs2, mc, half);
  if (mc > half * fs) {
    m_inputLowpass.setFlat(false);
    m_inputLowpass2x.setFlat(false);
  }

  const T zk = static_cast<T>(qelParallel(static_cast<float>(rp * 1000), static_cast<float>(rk * 1000 * (mu + 1))));
  m_fGridCurrentFactor = zk / (rpi * 1000 + zk + rg * 1000);
  const T rc = static_cast<T>(qelParallel(static_cast<float>(rk * 1000), static_cast<float>((rp + rpi) * 1000 / (mu + 1))));
  const T ck = safe<T>(m_params.fCk) * static_cast<T>(1e-6);
  m_fShelfCorner = static_cast<T>(1) / (qelMaxOf(rc, static_cast<T>(1e-12)) * static_cast<T>(6.283185f) *
                                        qelMaxOf(ck, static_cast<T>(1e-12)));

  m_fShelfGainDb = noCap ? T(0) : static_cast<T>(-qelLinearToDb(static_cast<float>(Gopen / Gdeg)));
  T depth = noCap ? T(0)
                  : (1 - static_cast<T>(qelDbToLinear(static_cast<float>(m_fShelfGainDb)))) *
                        safe<T>(m_params.fTrebleBoost) * static_cast<T>(0.95f);
  depth = qelMaxOf(qelMinOf(depth, static_cast<T>(0.95f)), T(0));

  m_cathodeLowpass.setLowpass(fs, m_fShelfCorner, half);
  m_cathodeLowpass.setOutputGain(depth);
  m_cathodeLowpass2x.setLowpass(fs2, m_fShelfCorner, half);
  m_cathodeLowpass2x.setOutputGain(depth);
  const T cathodeGain = noCap ? T(0) : m_fInvGain;
  m_cathodeHighpass.setHighpass(fs, 1, half);
  m_cathodeHighpass2x.setHighpass(fs2, 1, half);
  m_cathodeHighpass.setOutputGain(cathodeGain);
  m_cathodeHighpass2x.setOutputGain(cathodeGain);

  m_hfLowpass.setLowpass(fs, static_cast<T>(15500 + static_cast<int>(qelTubeRandomNext() % 2000u)), static_cast<T>(0.7f));

  for (int ch = 0; ch < 2; ++ch) m_fPrevInput2x[ch] = m_fPrevPushPullA[ch] = m_fPrevPushPullB[ch] = 0;
  m_twiceRateLowpass.setLowpass(fs, half * fs, static_cast<T>(0.7f));
  m_twiceRateLowpassSecond = m_twiceRateLowpass;
  m_twiceRateLowpassB.setLowpass(fs, static_cast<T>(0.75f) * half * fs, static_cast<T>(0.7f));

  m_fDcLatch = m_lut.lookup(m_gridBias[0][0], 0);
  m_bDcLatched = false;

  setVoicing(fs, qelReadInt(m_params.iVoicing));

  if (m_bPentode) {
    m_cathodeLowpass2x.setFlat(true);
    m_cathodeLowpass.setFlat(true);
    m_cathodeShelf.setFlat(false);
  }
  const T h = safe<T>(m_params.fHeadroomDb);
  m_voicingPre.setGainDB(-h);
  m_voicingPreB.setGainDB(-h);
  if (m_bTriode) {
    m_voicingPost.setGainDB(h);
    m_voicingPostB.setGainDB(h);
    if (!noCap)
      m_cathodeShelf.setLowShelfCentred(fs, m_fShelfCorner, static_cast<T>(0.45f) * m_fShelfGainDb * depth, half);
    else
      m_cathodeShelf.setFlat(false);
  } else {
    m_cathodeShelf.setFlat(false);
  }

  if (m_bDisabled) {
    for (Filter* f : {&m_outputFilter, &m_voicingPre, &m_voicingPreB, &m_voicingPost, &m_voicingPostB, &m_cathodeShelf,
                      &m_hfLowpass, &m_inputLowpass, &m_inputLowpass2x})
      f->setFlat(false);
    for (Filter* f : {&m_residualLowpass, &m_residualLowpass2x, &m_cathodeHighpass, &m_cathodeHighpass2x,
                      &m_cathodeLowpass, &m_cathodeLowpass2x})
      f->setFlat(true);
    m_fRow0Current = m_fRow0Bias = 0;
  }

  m_highShelfA.setHighShelfCentred(fs, 500, 0, half);
  m_highShelfB.setHighShelfCentred(fs, 500, 0, half);
  m_dcLowpass.setLowpass(fs, 10, half);
}

template <typename T, int P>
void qelcTube3<T, P>::setVoicing(T sampleRate, int voicing) {
  m_voicingPre.clearHistory();
  m_voicingPre.setSampleRate(sampleRate);
  m_voicingPost.clearHistory();
  m_voicingPost.setSampleRate(sampleRate);
  if (voicing >= 0 && voicing < 16) {
    applyVoicing(m_voicingPre, kVoicings[voicing].pre);
    applyVoicing(m_voicingPost, kVoicings[voicing].post);
  }
  m_voicingPreB = m_voicingPre;
  m_voicingPostB = m_voicingPost;
}

template <typename T, int P>
void qelcTube3<T, P>::setupLongTailPair(qelcTube3* partner, T cornerHz) {
  m_pairLowpass.setFrequency(cornerHz);
  m_pPartner = partner;
  // Both halves of the pair share one fixed cathode shelf in place of their own.
  if (partner) partner->m_cathodeShelf.setLowShelf(m_fSampleRate, 320, -2, static_cast<T>(0.5));
  m_cathodeShelf.setLowShelf(m_fSampleRate, 320, -2, static_cast<T>(0.5));
}

template <typename T, int P>
T qelcTube3<T, P>::getStageGain() const {
  return qelIsOn(m_params.iUnityGain) ? T(1) : m_fGain * m_fOutputLevel;
}

template <typename T, int P>
void qelcTube3<T, P>::process(T* buffer, int count, T supply, int channel) {
  BaseKernel<int> k = baseKernel(channel);
  const T s = supply;
  for (int n = 0; n < count; ++n) buffer[n] = k.step(buffer[n], s);
  save(k);
}

template <typename T, int P>
void qelcTube3<T, P>::processStereo(T* __restrict left, T* __restrict right, int count, T supply) {
  BaseKernel<qelBoth> k = baseKernel(qelBoth{});
  const qelPair<T> s(supply);
  for (int n = 0; n < count; ++n) {
    const qelPair<T> y = k.step(qelPair<T>::of(left[n], right[n]), s);
    left[n] = y.lane0();
    right[n] = y.lane1();
  }
  save(k);
}

template class qelcTube3<float, 0>;
template class qelcTube3<double, 1>;
