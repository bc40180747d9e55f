#pragma once

// One vacuum-tube gain stage: a tabulated plate-current law (two rows, full and
// sagged supply) between voicing, input, cathode and output filter sections.
// setup() computes everything; the per-sample routines only read tables and run filters.

#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/lut/qelcAutoLut.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/tube/II_qelcTube.h"
#include "dsp/tube/qelTubeStageParams.h"

#include <cstdint>
#include <type_traits>

template <typename T, int P>
class qelcTube3 : public qelcLutTransferFunction<T, P>, public II_qelcTube {
 public:
  using Filter = qelcGenfilter<T, P>;
  static constexpr int kPoints = 4096;

  qelcAutoLut<kPoints, 2, T, P> m_lut;  // row 0 full supply, row 1 reduced supply
  qelTubeStageParams m_params;          // copy taken by the last setup
  int32_t m_iRow = 0;                   // row being built; 2 after setup
  T m_gridBias[2][2] = {};              // [row][channel] operating-point grid voltage
  Filter m_outputFilter;                // output coupling; carries the output scaling
  Filter m_voicingPre;
  Filter m_voicingPreB;                 // second input of the push-pull stage
  Filter m_cathodeShelf;
  Filter m_voicingPost;
  Filter m_voicingPostB;
  Filter m_cathodeLowpass;
  Filter m_cathodeLowpass2x;
  Filter m_inputLowpassB;
  Filter m_inputLowpass;                // Miller low pass; its output is the grid signal
  Filter m_inputLowpass2x;
  Filter m_cathodeHighpass;
  Filter m_cathodeHighpass2x;
  Filter m_hfLowpass;                   // corner drawn at random in 15500..17499 Hz
  Filter m_residualLowpass;             // dynamic bias shift
  Filter m_residualLowpass2x;
  Filter m_auxHighpass;
  Filter m_biasShiftLowpass;
  Filter m_biasShiftHighpass;
  T m_fDynBiasAmount = 0;
  Filter m_dcLowpass;
  Filter m_highShelfA;
  Filter m_highShelfB;
  T m_fPrevInput2x[2] = {};             // last grid signal of process2x
  T m_fPrevPushPullA[2] = {};           // last voiced first input of the push-pull stage
  T m_fPrevPushPullB[2] = {};           // last voiced second input
  Filter m_twiceRateLowpass;            // smooths the twice-rate input sequence
  Filter m_twiceRateLowpassB;           // smooths the twice-rate output sequence
  Filter m_twiceRateLowpassSecond;      // as m_twiceRateLowpass, for the push-pull second input
  bool m_bDcLatched = false;
  T m_fDcLatch = 0;                     // plate current of the first sample after setup
  T m_fFeedback[2] = {};                // cathode feedback carried to the next sample
  int32_t m_iMode = 0;                  // 0 plate follower, 2 push-pull, 3 single ended
  bool m_bSingleEnded = false;
  T m_fXMin = 1;                        // table range, grid volts
  T m_fXMax = 0;
  bool m_bDisabled = false;
  T m_fSampleRate = 0;
  T m_fGridThreshold[2] = {};           // per row: grid current flows above this
  T m_fGridCurrentFactor = 0;
  qelcTube3* m_pPartner = nullptr;      // other half of a long-tail pair, not owned
  T m_fPentodeScale = 1;
  T m_fOutputLevel = 1;
  bool m_bTriode = true;
  bool m_bPentode = false;
  T m_fPlateVoltage = 0;                // Ep of the curve being tabulated
  T m_fPlateCurrent = 0;                // quiescent current of the row being built, or a marker
  T m_fRow0Current = 0;
  T m_fRow0Bias = 0;
  T m_fSupply = 0;
  T m_fCurveLimit = 0;                  // the row bends into a knee above this
  Filter m_pairLowpass;
  T m_fRowSlope[2] = {};                // steepest straight line per row, in table positions
  T m_fRowIntercept[2] = {};
  T m_fGain = 1;
  T m_fInvGain = 1;
  T m_fMaxSlope = 0;
  T m_fShelfGainDb = 0;
  T m_fShelfCorner = 0;
  T m_fInputCorner = 0;
  Filter m_spareFilter;

  qelcTube3();
  ~qelcTube3() override = default;
  qelcTube3(const qelcTube3&) = delete;
  qelcTube3& operator=(const qelcTube3&) = delete;

  // The plate-current law of the stage's tube at grid voltage vg (amperes).
  T transfer(T vg) override;

  // Builds tables and filters from a record. Allocates: never on the audio thread.
  // Writes params->fBiasShiftHz when it holds no usable corner.
  void setup(float sampleRate, qelTubeStageParams* params) override;
  void getDefaultParamsThunk(int tubeType, qelTubeStageParams* params) override {
    getDefaultParams(tubeType, *params);
  }
  float getInputCorner() override { return static_cast<float>(m_fInputCorner); }
  float getShelfCorner() override;
  float getShelfGain() override;
  float getMeter1() override { return 0; }
  float getMeter2() override { return 0; }
  float getMeter3() override { return 0; }
  float getMeter4() override { return 0; }
  float getMeter5() override { return 0; }

  static void getDefaultParams(int tubeType, qelTubeStageParams& params);
  bool isTriode() const;
  void setVoicing(T sampleRate, int voicing);
  void setupLongTailPair(qelcTube3* partner, T cornerHz);
  T getStageGain() const;

  // The base-rate routine on local copies of one channel's (C = int) or both channels'
  // (C = qelBoth) state: filter histories, fed-back value and DC latch. One channel's
  // constants stay in the stage; both channels' are set up once in the kernel, spread over
  // the two lanes (see StageConstants and HeldConstants). A model that runs stages sample by sample takes one kernel per stage and
  // channel before its loop, steps them inside it and saves them after it:
  //   auto k = m_stage.baseKernel(c);
  //   for (int n = 0; n < count; ++n) buffer[n] = k.step(buffer[n], supply);
  //   m_stage.save(k);
  // so the fed-back value and the histories stay in registers (a per-sample call must store
  // and reload them every sample). Results are those of process() and processStereo().
  // Do not set up or run the stage between taking and saving a kernel.
  template <typename V, typename C>
  struct StageConstants;
  template <typename V, typename C>
  struct HeldConstants;
  template <typename C, typename K>
  struct Kernel;
  template <typename C>
  using BaseKernel = Kernel<C, std::conditional_t<std::is_same_v<C, qelBoth>, HeldConstants<qelPair<T>, C>,
                                                  StageConstants<T, C>>>;
  template <typename C>
  BaseKernel<C> baseKernel(C c) const;
  template <typename C, typename K>
  void save(const Kernel<C, K>& k);

  // The measurement dialogs' entry into a private single-precision stage: channel 0, full
  // supply, by configuration (plate follower, push-pull, single ended; anything else passes
  // through). A null buffer warms the stage up on count samples of silence and designs the
  // run's shared 30 Hz high-pass again, whose state carries over from run to run.
  void processOffline(float* buffer, int count)
    requires(P == 0);
  // Runs of count samples in place through the base-rate routine, at a fixed supply.
  void process(T* buffer, int count, T supply, int channel);
  void processStereo(T* __restrict left, T* __restrict right, int count, T supply);

  // Per-sample routines; channel is 0 or 1, supply weighs row 0 against row 1.
  // The base-rate ones are always inlined, so that the caller's loop holds them whole.
  [[gnu::always_inline]] T process(T sample, T supply, int channel);
  T process2x(T sample, T supply, int channel);
  T process2xFlushed(T sample, T supply, int channel) { return process2xCore(qelFlush<T>(sample), supply, channel); }
  // Both channels in one call, side by side in vector lanes: the same results as the
  // one-channel routine run on channel 0 and then on channel 1, at little more than the
  // cost of one channel.
  [[gnu::always_inline]] void processStereo(T& left, T& right, T supply);
  void process2xStereo(T& left, T& right, T supply);
  // first, second and out hold channel 0 and channel 1.
  void processOutputStageStereo(const T (&first)[2], const T (&second)[2], T supply, T (&out)[2]);
  T processOutputStage(T first, T second, T supply, int channel);
  // The long-tail-pair phase inverter: this stage is the positive half, m_pPartner the negative.
  void processLongTailPair(T drive, T feedback, T& positive, T& negative, T supply, int channel);
  // As processLongTailPair, with the halves' inputs formed by the caller (each is flushed
  // here): for a model whose inverter forms them in an order of its own.
  void processLongTailPairInputs(T first, T second, T& positive, T& negative, T supply, int channel);

  // Used by setup only.
  void computeLoadLine();
  // The voltage the quiescent plate current of the row being built sets on the cathode resistor.
  T cathodeVoltage() const;
  void computePlateVoltage();
  T getMaxSlope(int row);
  T computeInputCorner(T gain);

 private:
  // The per-sample routines are written once for one channel (V = T, C = int) and for both
  // channels side by side (V = qelPair<T>, C = qelBoth).
  T process2xCore(T sample, T supply, int channel) { return twiceRate(sample, supply, channel); }
  template <typename V, typename C>
  [[gnu::always_inline]] V baseRate(V sample, V supply, C c);
  template <typename V, typename C>
  V twiceRate(V sample, V supply, C c);
  template <typename V, typename C>
  V outputStage(V first, V second, V supply, C c);
  // twiceRate in phases, so that the two halves of a long-tail pair can run side by side:
  // twiceRateIn takes the input to the two grid signals, two half-steps run the plate
  // current at each, twiceRateOut takes their outputs to the stage's output. The values
  // between the phases stay in registers (as a loop over arrays, they went through the stack,
  // a store and a load on the stage's input-to-output path).
  template <typename V>
  struct TwiceRateSteps {
    V grid0, grid1, feedback, out0, out1;
  };
  template <typename V, typename C>
  [[gnu::always_inline]] TwiceRateSteps<V> twiceRateIn(V sample, C c);
  template <typename V, typename C>
  [[gnu::always_inline]] V twiceRateOut(TwiceRateSteps<V>& k, C c);
  // One of twiceRate's two plate-current steps at grid signal g; feedback is carried in and out.
  template <typename V, typename C>
  [[gnu::always_inline]] V twiceRateHalfStep(V g, V supply, C c, V& feedback) {
    V line;
    const V y = plateCurrent(g, supply, c, feedback, line);
    const V q = m_residualLowpass2x.processFirstOrder((y - line) * V(m_fInvGain), c);
    const V w = removeLatch(y);
    V t = m_cathodeLowpass2x.processFirstOrder(w, c);
    t = m_cathodeHighpass2x.processFirstOrder(t, c);
    feedback = t - q;
    return -w;
  }
  template <typename V, typename C>
  V inputPath(V x, C c) {
    V v = m_voicingPre.processBiquad(x, c);
    v = m_cathodeShelf.processFirstOrder(v, c);
    return m_inputLowpass.processFirstOrder(v, c);
  }
  // Both rows at grid signal g with bias, the fed-back value and grid current, blended by
  // supply; line receives the blended straight-line part at the same table positions.
  template <typename V, typename C>
  [[gnu::always_inline]] V plateCurrent(V g, V supply, C c, V feedback, V& line) const;
  // The stage's constants of plateCurrent in the lanes of V, for channel c's grid bias.
  template <typename V>
  struct PlateConstants {
    V bias0, bias1, threshold0, threshold1, gridCurrent, slope0, slope1, intercept0, intercept1, start, invStep;
  };
  template <typename V, typename C>
  [[gnu::always_inline]] PlateConstants<V> plateConstants(C c) const {
    return {qelChannel(m_gridBias[0], c), qelChannel(m_gridBias[1], c), V(m_fGridThreshold[0]),
            V(m_fGridThreshold[1]),       V(m_fGridCurrentFactor),     V(m_fRowSlope[0]),
            V(m_fRowSlope[1]),            V(m_fRowIntercept[0]),       V(m_fRowIntercept[1]),
            V(m_lut.m_fRangeStart),       V(m_lut.m_fInvStep)};
  }
  template <typename V>
  [[gnu::always_inline]] V plateCurrent(V g, V supply, const PlateConstants<V>& k, V feedback, V& line) const;
  // The DC latch takes channel 0's value when both channels run together, as when channel 0 runs first.
  template <typename V>
  static V removeLatch(V y, bool& latched, T& latch) {
    if (!latched) {
      latch = qelFirstLane(y);
      latched = true;
    }
    return y - V(latch);
  }
  template <typename V>
  V removeLatch(V y) {
    return removeLatch(y, m_bDcLatched, m_fDcLatch);
  }
  void sanitiseCopy();
  // True when the copy's plate-current law stays finite and usable over the table range
  // that computeLoadLine, computePlateVoltage and the cut-off search left, and the stage
  // gain (and a pentode's scale) with it; a triode's operating point lies inside that range.
  bool lawStaysFinite(T gain);
  // Tube constants of the copy outside their ranges act as the ranges' ends.
  void constantsAtRangeEnds();
  void buildRow(int row, T G, double w);
  void designFilters(T fs, const qelTubeStageParams& caller, T G, T Gopen, T Gdeg);
};

// Where a kernel finds the stage's constants: read from the stage where they are (one
// channel, and every per-sample call, which would otherwise copy them every sample), or
// set up once in the lanes of V (a run of both channels, which would otherwise spread each
// over both lanes every sample).
template <typename T, int P>
template <typename V, typename C>
struct qelcTube3<T, P>::StageConstants {
  const qelcTube3* s;
  C channel;
  StageConstants(const qelcTube3& stage, C c) : s(&stage), channel(c) {}
  const Filter& voicingPre() const { return s->m_voicingPre; }
  const Filter& voicingPost() const { return s->m_voicingPost; }
  const Filter& cathodeShelf() const { return s->m_cathodeShelf; }
  const Filter& inputLowpass() const { return s->m_inputLowpass; }
  const Filter& residualLowpass() const { return s->m_residualLowpass; }
  const Filter& cathodeLowpass() const { return s->m_cathodeLowpass; }
  const Filter& cathodeHighpass() const { return s->m_cathodeHighpass; }
  const Filter& outputFilter() const { return s->m_outputFilter; }
  [[gnu::always_inline]] V plateCurrent(const qelcTube3& stage, V g, V supply, V feedback, V& line) const {
    return stage.plateCurrent(g, supply, channel, feedback, line);
  }
  V invGain() const { return V(s->m_fInvGain); }
};

template <typename T, int P>
template <typename V, typename C>
struct qelcTube3<T, P>::HeldConstants {
  using Biquad = typename Filter::template BiquadCoefficients<V>;
  using FirstOrder = typename Filter::template FirstOrderCoefficients<V>;
  Biquad m_voicingPre, m_voicingPost;
  FirstOrder m_cathodeShelf, m_inputLowpass, m_residualLowpass, m_cathodeLowpass, m_cathodeHighpass, m_outputFilter;
  PlateConstants<V> m_plate;
  V m_invGain;
  HeldConstants(const qelcTube3& s, C c)
      : m_voicingPre(s.m_voicingPre.template biquadCoefficients<V>()),
        m_voicingPost(s.m_voicingPost.template biquadCoefficients<V>()),
        m_cathodeShelf(s.m_cathodeShelf.template firstOrderCoefficients<V>()),
        m_inputLowpass(s.m_inputLowpass.template firstOrderCoefficients<V>()),
        m_residualLowpass(s.m_residualLowpass.template firstOrderCoefficients<V>()),
        m_cathodeLowpass(s.m_cathodeLowpass.template firstOrderCoefficients<V>()),
        m_cathodeHighpass(s.m_cathodeHighpass.template firstOrderCoefficients<V>()),
        m_outputFilter(s.m_outputFilter.template firstOrderCoefficients<V>()),
        m_plate(s.template plateConstants<V>(c)),
        m_invGain(s.m_fInvGain) {}
  const Biquad& voicingPre() const { return m_voicingPre; }
  const Biquad& voicingPost() const { return m_voicingPost; }
  const FirstOrder& cathodeShelf() const { return m_cathodeShelf; }
  const FirstOrder& inputLowpass() const { return m_inputLowpass; }
  const FirstOrder& residualLowpass() const { return m_residualLowpass; }
  const FirstOrder& cathodeLowpass() const { return m_cathodeLowpass; }
  const FirstOrder& cathodeHighpass() const { return m_cathodeHighpass; }
  const FirstOrder& outputFilter() const { return m_outputFilter; }
  [[gnu::always_inline]] V plateCurrent(const qelcTube3& s, V g, V supply, V feedback, V& line) const {
    return s.plateCurrent(g, supply, m_plate, feedback, line);
  }
  V invGain() const { return m_invGain; }
};

template <typename T, int P>
template <typename C, typename K>
struct qelcTube3<T, P>::Kernel {
  using V = typename Filter::template Lanes<C>;
  const qelcTube3* stage;
  C channel;
  K constants;
  typename Filter::template BiquadHistory<V> voicingPre, voicingPost;
  typename Filter::template FirstOrderHistory<V> cathodeShelf, inputLowpass, residualLowpass, cathodeLowpass,
      cathodeHighpass, outputFilter;
  V feedback;
  bool latched;
  T latch;

  Kernel(const qelcTube3& s, C c)
      : stage(&s),
        channel(c),
        constants(s, c),
        voicingPre(s.m_voicingPre.biquadHistory(c)),
        voicingPost(s.m_voicingPost.biquadHistory(c)),
        cathodeShelf(s.m_cathodeShelf.firstOrderHistory(c)),
        inputLowpass(s.m_inputLowpass.firstOrderHistory(c)),
        residualLowpass(s.m_residualLowpass.firstOrderHistory(c)),
        cathodeLowpass(s.m_cathodeLowpass.firstOrderHistory(c)),
        cathodeHighpass(s.m_cathodeHighpass.firstOrderHistory(c)),
        outputFilter(s.m_outputFilter.firstOrderHistory(c)),
        feedback(qelChannel(s.m_fFeedback, c)),
        latched(s.m_bDcLatched),
        latch(s.m_fDcLatch) {}

  // Always inlined: called out of line, the kernel would live in memory like the stage.
  [[gnu::always_inline]] V step(V sample, V supply) {
    const K& k = constants;
    V v = k.voicingPre().stepOn(voicingPre, qelFlush(sample));
    v = k.cathodeShelf().stepOn(cathodeShelf, v);
    const V g = k.inputLowpass().stepOn(inputLowpass, v);
    V line;
    const V y = k.plateCurrent(*stage, g, supply, feedback, line);
    const V q = k.residualLowpass().stepOn(residualLowpass, (y - line) * k.invGain());
    V t = k.cathodeLowpass().stepOn(cathodeLowpass, y);
    t = k.cathodeHighpass().stepOn(cathodeHighpass, t);
    feedback = t - q;
    const V o = k.outputFilter().stepOn(outputFilter, removeLatch(y, latched, latch));
    return -k.voicingPost().stepOn(voicingPost, o);
  }
};

template <typename T, int P>
template <typename C>
inline auto qelcTube3<T, P>::baseKernel(C c) const -> BaseKernel<C> {
  return BaseKernel<C>(*this, c);
}

template <typename T, int P>
template <typename C, typename K>
inline void qelcTube3<T, P>::save(const Kernel<C, K>& k) {
  const C c = k.channel;
  m_voicingPre.save(k.voicingPre, c);
  m_voicingPost.save(k.voicingPost, c);
  m_cathodeShelf.save(k.cathodeShelf, c);
  m_inputLowpass.save(k.inputLowpass, c);
  m_residualLowpass.save(k.residualLowpass, c);
  m_cathodeLowpass.save(k.cathodeLowpass, c);
  m_cathodeHighpass.save(k.cathodeHighpass, c);
  m_outputFilter.save(k.outputFilter, c);
  qelSetChannel(m_fFeedback, c, k.feedback);
  m_bDcLatched = k.latched;
  m_fDcLatch = k.latch;
}

// Two forms of one computation: on constants read where they are, and on constants set up
// in advance. The compiler keeps the first one's reads inside a one-channel loop (memory
// operands) but hoists and spills the second one's, which cost a tenth more there.
template <typename T, int P>
template <typename V, typename C>
inline V qelcTube3<T, P>::plateCurrent(V g, V supply, C c, V feedback, V& line) const {
  const V rest = V(static_cast<T>(1)) - supply;
  V u0, u1;
  const V p0 = m_lut.lookupAt(g + qelChannel(m_gridBias[0], c) - feedback, 0, u0);
  const V p1 = m_lut.lookupAt(g + qelChannel(m_gridBias[1], c) - feedback, 1, u1);
  const V e0 = qelExcess(g, V(m_fGridThreshold[0]));
  const V e1 = qelExcess(g, V(m_fGridThreshold[1]));
  const V i0 = p0 - e0 * V(m_fGridCurrentFactor);
  const V i1 = p1 - e1 * V(m_fGridCurrentFactor);
  line = (V(m_fRowSlope[0]) * u0 + V(m_fRowIntercept[0])) * supply +
         (V(m_fRowSlope[1]) * u1 + V(m_fRowIntercept[1])) * rest;
  return i0 * supply + i1 * rest;
}

template <typename T, int P>
template <typename V>
inline V qelcTube3<T, P>::plateCurrent(V g, V supply, const PlateConstants<V>& k, V feedback, V& line) const {
  const V rest = V(static_cast<T>(1)) - supply;
  V u0, u1;
  const V p0 = m_lut.lookupAt(g + k.bias0 - feedback, 0, u0, k.start, k.invStep);
  const V p1 = m_lut.lookupAt(g + k.bias1 - feedback, 1, u1, k.start, k.invStep);
  const V e0 = qelExcess(g, k.threshold0);
  const V e1 = qelExcess(g, k.threshold1);
  const V i0 = p0 - e0 * k.gridCurrent;
  const V i1 = p1 - e1 * k.gridCurrent;
  line = (k.slope0 * u0 + k.intercept0) * supply + (k.slope1 * u1 + k.intercept1) * rest;
  return i0 * supply + i1 * rest;
}

template <typename T, int P>
template <typename V, typename C>
inline V qelcTube3<T, P>::baseRate(V sample, V supply, C c) {
  Kernel<C, StageConstants<V, C>> k(*this, c);
  const V y = k.step(sample, supply);
  save(k);
  return y;
}

template <typename T, int P>
inline T qelcTube3<T, P>::process(T sample, T supply, int c) {
  return baseRate(sample, supply, c);
}

template <typename T, int P>
inline void qelcTube3<T, P>::processStereo(T& left, T& right, T supply) {
  const qelPair<T> y = baseRate(qelPair<T>::of(left, right), qelPair<T>(supply), qelBoth{});
  left = y.lane0();
  right = y.lane1();
}

template <typename T, int P>
inline T qelcTube3<T, P>::process2x(T sample, T supply, int c) {
  // The single-precision stage flushes its input; the double one leaves that to process2xFlushed.
  if constexpr (P == 0) sample = qelFlush<T>(sample);
  return twiceRate(sample, supply, c);
}

template <typename T, int P>
inline void qelcTube3<T, P>::process2xStereo(T& left, T& right, T supply) {
  qelPair<T> x = qelPair<T>::of(left, right);
  if constexpr (P == 0) x = qelFlush(x);
  const qelPair<T> y = twiceRate(x, qelPair<T>(supply), qelBoth{});
  left = y.lane0();
  right = y.lane1();
}

template <typename T, int P>
template <typename V, typename C>
inline auto qelcTube3<T, P>::twiceRateIn(V sample, C c) -> TwiceRateSteps<V> {
  const V half = V(static_cast<T>(0.5));
  const V g = inputPath(sample, c);
  const V h = (qelChannel(m_fPrevInput2x, c) + g) * half;
  qelSetChannel(m_fPrevInput2x, c, g);
  TwiceRateSteps<V> k;
  k.grid0 = m_twiceRateLowpass.processBiquad(h, c);
  k.grid1 = m_twiceRateLowpass.processBiquad(g, c);
  k.feedback = qelChannel(m_fFeedback, c);
  return k;
}

template <typename T, int P>
template <typename V, typename C>
inline V qelcTube3<T, P>::twiceRateOut(TwiceRateSteps<V>& k, C c) {
  qelSetChannel(m_fFeedback, c, k.feedback);
  const V d1 = m_twiceRateLowpassB.processBiquad(k.out0, c);
  const V d2 = m_twiceRateLowpassB.processBiquad(k.out1, c);
  const V a = (d1 + d2) * V(static_cast<T>(0.5));
  const V o = m_outputFilter.processFirstOrder(a, c);
  return m_voicingPost.processBiquad(o, c);
}

template <typename T, int P>
template <typename V, typename C>
inline V qelcTube3<T, P>::twiceRate(V sample, V supply, C c) {
  TwiceRateSteps<V> k = twiceRateIn(sample, c);
  k.out0 = twiceRateHalfStep(k.grid0, supply, c, k.feedback);
  k.out1 = twiceRateHalfStep(k.grid1, supply, c, k.feedback);
  return twiceRateOut(k, c);
}

template <typename T, int P>
template <typename V, typename C>
inline V qelcTube3<T, P>::outputStage(V first, V second, V supply, C c) {
  const V half = V(static_cast<T>(0.5));
  const V rest = V(static_cast<T>(1)) - supply;
  if (m_iMode == 2) {
    const V a1 = m_voicingPre.processBiquad(first, c);
    const V a2 = m_voicingPreB.processBiquad(second, c);
    const V m1 = (qelChannel(m_fPrevPushPullA, c) + a1) * half;
    qelSetChannel(m_fPrevPushPullA, c, a1);
    const V m2 = (qelChannel(m_fPrevPushPullB, c) + a2) * half;
    qelSetChannel(m_fPrevPushPullB, c, a2);
    // Each phase is interpolated on its own history, so the two tubes' inputs never mix.
    const V f1 = m_twiceRateLowpass.processBiquad(m1, c);
    const V h1 = m_twiceRateLowpass.processBiquad(a1, c);
    const V f2 = m_twiceRateLowpassSecond.processBiquad(m2, c);
    const V h2 = m_twiceRateLowpassSecond.processBiquad(a2, c);
    const V b0 = qelChannel(m_gridBias[0], c);
    const V b1 = qelChannel(m_gridBias[1], c);
    // Written out rather than as a helper: the compiler would not inline it, at twice the cost.
    const V o1 = (m_lut.lookup(f1 + b0, 0) - m_lut.lookup(f2 + b0, 0)) * supply +
                 (m_lut.lookup(f1 + b1, 1) - m_lut.lookup(f2 + b1, 1)) * rest;
    const V o2 = (m_lut.lookup(h1 + b0, 0) - m_lut.lookup(h2 + b0, 0)) * supply +
                 (m_lut.lookup(h1 + b1, 1) - m_lut.lookup(h2 + b1, 1)) * rest;
    const V d1 = m_twiceRateLowpassB.processBiquad(o1, c);
    const V d2 = m_twiceRateLowpassB.processBiquad(o2, c);
    const V b = (d1 + d2) * half;
    const V o = m_outputFilter.processFirstOrder(removeLatch(b), c);
    return -m_voicingPost.processBiquad(o, c);
  }
  const V g = inputPath(first, c);
  const V feedback = qelChannel(m_fFeedback, c);
  const V p0 = m_lut.lookup(g + qelChannel(m_gridBias[0], c) - feedback, 0);
  const V p1 = m_lut.lookup(g + qelChannel(m_gridBias[1], c) - feedback, 1);
  const V y = p0 * supply + p1 * rest;
  V t = m_cathodeLowpass.processFirstOrder(y, c);
  t = m_cathodeHighpass.processFirstOrder(t, c);
  qelSetChannel(m_fFeedback, c, t);
  const V o = m_outputFilter.processFirstOrder(y, c);
  return -m_voicingPost.processBiquad(o, c);
}

template <typename T, int P>
inline T qelcTube3<T, P>::processOutputStage(T first, T second, T supply, int c) {
  return outputStage(first, second, supply, c);
}

template <typename T, int P>
inline void qelcTube3<T, P>::processOutputStageStereo(const T (&first)[2], const T (&second)[2], T supply, T (&out)[2]) {
  outputStage(qelPair<T>::load(first), qelPair<T>::load(second), qelPair<T>(supply), qelBoth{}).store(out);
}

template <typename T, int P>
inline void qelcTube3<T, P>::processLongTailPair(T drive, T feedback, T& positive, T& negative, T supply, int c) {
  // The positive half takes twice the feedback sample; the negative half its difference to the drive.
  processLongTailPairInputs(static_cast<T>(0.157f) * (drive - static_cast<T>(2) * feedback), feedback - drive, positive,
                            negative, supply, c);
}

template <typename T, int P>
inline void qelcTube3<T, P>::processLongTailPairInputs(T first, T second, T& positive, T& negative, T supply, int c) {
  const T u = qelFlush<T>(first);
  const T w = qelFlush<T>(second);
  // The halves share nothing: each phase runs for one and then the other, so that the
  // processor works on both feedback loops at once. Each half's arithmetic is that of
  // process2x, in the same order.
  qelcTube3& a = *this;
  qelcTube3& b = *m_pPartner;
  if (&b == &a) {  // one stage as both halves: its state must see the halves one after the other
    positive = twiceRate(u, supply, c) * static_cast<T>(6.35f);
    negative = twiceRate(w, supply, c);
    return;
  }
  TwiceRateSteps<T> ka = a.twiceRateIn(u, c);
  TwiceRateSteps<T> kb = b.twiceRateIn(w, c);
  ka.out0 = a.twiceRateHalfStep(ka.grid0, supply, c, ka.feedback);
  kb.out0 = b.twiceRateHalfStep(kb.grid0, supply, c, kb.feedback);
  ka.out1 = a.twiceRateHalfStep(ka.grid1, supply, c, ka.feedback);
  kb.out1 = b.twiceRateHalfStep(kb.grid1, supply, c, kb.feedback);
  positive = a.twiceRateOut(ka, c) * static_cast<T>(6.35f);
  negative = b.twiceRateOut(kb, c);
}

extern template class qelcTube3<float, 0>;
extern template class qelcTube3<double, 1>;
