/*
 * Tests a filter that turns one set of settings into two sections, a biquad and a first-order one,
 * each run per channel on stored history. Steady-state gains are measured by feeding signals
 * through, while other tests pin exact coefficients, the limits applied to settings, and when a
 * setter recomputes the design. Setters change coefficients but must leave the history alone. The
 * last tests require tiny values to become exact zeros and require the block, stereo and kernel
 * forms to match the per-sample calls bit for bit.
 */
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/filter/qelcGenfilterPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <vector>

namespace {

template <typename T_, int P_, int Tol>
struct Prec {
  using T = T_;
  static constexpr int P = P_;
  static constexpr double tol = Tol == 0 ? 2e-6 : 1e-12;  // relative tolerance on coefficients
};
using Precisions = ::testing::Types<Prec<float, 0, 0>, Prec<double, 1, 1>>;

template <typename Pr>
class Genfilter : public ::testing::Test {};
TYPED_TEST_SUITE(Genfilter, Precisions);

constexpr double kFs = 48000;
// Full-precision pi is used for the test signals. Because the designs use 6.283, cornerOf(1000)
// comes to about 999.97 Hz.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDC = 0;
// A marker and not a frequency: measureGain tests for it by equality and feeds an alternating
// signal.
constexpr double kNyquist = -1;

// The frequency that sits exactly at a design's corner: designs use 6.283, not 2 pi.
double cornerOf(double hz) { return hz * static_cast<double>(6.283f) / (2 * kPi); }

// Both sections are designed from the same settings, so a response case has to say which one it
// measures.
enum class Section { Biquad, FirstOrder };

// Steady-state gain of one section at a frequency, measured by running a signal through it.
template <typename T, int P>
double measureGain(qelcGenfilter<T, P> f, Section sec, double hz) {
  // The filter arrives by value, so the measurement runs on a copy and the caller's history is
  // untouched.
  auto step = [&](double x) {
    return static_cast<double>(sec == Section::Biquad ? f.processBiquad(static_cast<T>(x), 0)
                                                      : f.processFirstOrder(static_cast<T>(x), 0));
  };
  // Two seconds at 48000 Hz let the starting transient die away before anything is measured.
  const int settle = 96000;
  if (hz == kDC) {
    double y = 0;
    for (int n = 0; n < settle; ++n) y = step(1.0);
    return std::fabs(y);
  }
  if (hz == kNyquist) {
    double y = 0;
    // Alternating +1 and -1 is the fastest signal the sample rate can carry, so the settled output
    // magnitude is the gain there.
    for (int n = 0; n < settle; ++n) y = step(n % 2 ? -1.0 : 1.0);
    return std::fabs(y);
  }
  const double w = 2 * kPi * hz / kFs;
  for (int n = 0; n < settle; ++n) step(std::sin(w * n));
  // The window spans a whole number of cycles to within a sample, which keeps the sine and cosine
  // sums independent of each other. For 999.97 Hz it is 1000 cycles, or 48001 samples.
  const int count = static_cast<int>(std::lround(std::round(hz) * kFs / hz));
  double s = 0, c = 0;
  for (int n = settle; n < settle + count; ++n) {
    const double y = step(std::sin(w * n));
    s += y * std::sin(w * n);
    c += y * std::cos(w * n);
  }
  // For an output g * sin(wn + phase), s is about g * cos(phase) * count / 2 and c about g *
  // sin(phase) * count / 2. The root of their squares therefore gives g whatever the phase shift.
  return 2.0 / count * std::sqrt(s * s + c * c);
}

struct ResponseCase {
  const char* name;
  // The table's generic lambdas are bound to the double filter here. The test copies the resulting
  // settings to the filter under test.
  std::function<void(qelcGenfilter<double, 1>&)> designD;  // the same design for both precisions
  Section section;
  double hz;
  double expected;
  // Scaled by the larger of 1 and the expected gain, so it acts as an absolute tolerance for
  // expected gains of 1 or less, including the zeros.
  double relTol;
};

// The first-order sections use this conversion and the biquads use db20. L(6) is about 2.000 and
// db20(6) about 1.995, so a tolerance of 1e-5 tells a mixed-up formula apart.
double L(double dB) { return std::exp(dB / static_cast<double>(8.656f)); }
double db20(double dB) { return std::pow(10.0, dB / 20); }

// Most shelf and pass rows check an end of the spectrum, where the gain is known exactly. A +12 dB
// low shelf must read 10^(12/20), about 3.98, at DC and 1 at Nyquist. Corner rows go through
// cornerOf so that they hit the designed frequency.
const ResponseCase kResponses[] = {
    {"peaking centre +6 dB (factor 20)", [](auto& f) { f.setPeaking(kFs, 1000, 6, 1); }, Section::Biquad,
     cornerOf(1000), db20(6), 1e-3},
    {"peaking far below is flat", [](auto& f) { f.setPeaking(kFs, 1000, 6, 1); }, Section::Biquad, kDC, 1, 1e-6},
    {"low shelf +12 dB at DC", [](auto& f) { f.setLowShelf(kFs, 200, 12, 1); }, Section::Biquad, kDC, db20(12),
     1e-5},
    {"low shelf flat at Nyquist", [](auto& f) { f.setLowShelf(kFs, 200, 12, 1); }, Section::Biquad, kNyquist, 1,
     1e-5},
    {"high shelf -6 dB at Nyquist", [](auto& f) { f.setHighShelf(kFs, 5000, -6, 1); }, Section::Biquad, kNyquist,
     db20(-6), 1e-5},
    {"high shelf flat at DC", [](auto& f) { f.setHighShelf(kFs, 5000, -6, 1); }, Section::Biquad, kDC, 1, 1e-5},
    {"low pass unity at DC", [](auto& f) { f.setLowpass(kFs, 1000, 0.7071); }, Section::Biquad, kDC, 1, 1e-5},
    {"low pass gain Q at corner", [](auto& f) { f.setLowpass(kFs, 1000, 2); }, Section::Biquad, cornerOf(1000), 2,
     1e-3},
    {"low pass zero at Nyquist", [](auto& f) { f.setLowpass(kFs, 1000, 0.7071); }, Section::Biquad, kNyquist, 0,
     1e-5},
    {"high pass unity at Nyquist", [](auto& f) { f.setHighpass(kFs, 1000, 0.7071); }, Section::Biquad, kNyquist, 1,
     1e-5},
    {"high pass gain Q at corner", [](auto& f) { f.setHighpass(kFs, 1000, 0.5); }, Section::Biquad, cornerOf(1000),
     0.5, 1e-3},
    {"notch zero at centre", [](auto& f) { f.setType(6); f.setFrequency(2000); f.setSampleRate(kFs); },
     Section::Biquad, cornerOf(2000), 0, 2e-3},
    {"notch unity at DC", [](auto& f) { f.setType(6); f.setSampleRate(kFs); }, Section::Biquad, kDC, 1, 1e-5},
    {"band pass 0 dB peak", [](auto& f) { f.setBandpass(kFs, 3000, 5); }, Section::Biquad, cornerOf(3000), 1, 1e-3},
    {"band pass zero at DC", [](auto& f) { f.setBandpass(kFs, 3000, 5); }, Section::Biquad, kDC, 0, 1e-5},
    {"centred low shelf biquad uses full gain", [](auto& f) { f.setLowShelfCentred(kFs, 300, 9, 1); },
     Section::Biquad, kDC, db20(9), 1e-5},
    {"centred high shelf biquad uses full gain", [](auto& f) { f.setHighShelfCentred(kFs, 3000, -9, 1); },
     Section::Biquad, kNyquist, db20(-9), 1e-5},
    {"type 10 biquad is a low pass", [](auto& f) { f.setLowpassShelf(kFs, 1000, -6, 0.5); }, Section::Biquad,
     cornerOf(1000), 0.5, 1e-3},
    {"type 11 biquad is a high pass", [](auto& f) { f.setHighpassMix(kFs, 1000, -6, 0.5); }, Section::Biquad,
     kNyquist, 1, 1e-5},
    {"first-order low pass at DC carries output gain",
     [](auto& f) { f.setLowpass(kFs, 800, 1); f.setOutputGain(2); }, Section::FirstOrder, kDC, 2, 1e-5},
    {"first-order high pass at Nyquist carries output gain",
     [](auto& f) { f.setHighpass(kFs, 800, 1); f.setOutputGain(0.5); }, Section::FirstOrder, kNyquist, 0.5, 1e-5},
    {"first-order low shelf gain at DC (factor 8.656)", [](auto& f) { f.setLowShelf(kFs, 300, 6, 1); },
     Section::FirstOrder, kDC, L(6), 1e-5},
    {"first-order low shelf cut at DC", [](auto& f) { f.setLowShelf(kFs, 300, -6, 1); }, Section::FirstOrder, kDC,
     L(-6), 1e-5},
    {"first-order high shelf flat at DC", [](auto& f) { f.setHighShelf(kFs, 500, 6, 1); }, Section::FirstOrder, kDC,
     1, 1e-5},
    {"first-order high shelf gain towards Nyquist", [](auto& f) { f.setHighShelf(kFs, 500, 6, 1); },
     Section::FirstOrder, kNyquist, L(6), 2e-3},
    {"first-order centred low shelf at DC", [](auto& f) { f.setLowShelfCentred(kFs, 300, 6, 1); },
     Section::FirstOrder, kDC, L(6), 1e-5},
    {"first-order centred high shelf towards Nyquist", [](auto& f) { f.setHighShelfCentred(kFs, 300, 6, 1); },
     Section::FirstOrder, kNyquist, L(6), 2e-3},
    {"peaking first-order section is the unscaled identity",
     [](auto& f) { f.setPeaking(kFs, 1000, 6, 1); f.setOutputGain(3); }, Section::FirstOrder, cornerOf(1000), 1,
     1e-4},
};

}  // namespace

TYPED_TEST(Genfilter, ResponseOfEachType) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (const ResponseCase& rc : kResponses) {
    SCOPED_TRACE(rc.name);
    qelcGenfilter<double, 1> ref;
    rc.designD(ref);
    // Replay the same parameter set on the filter under test.
    qelcGenfilter<T, P> f;
    // The fields are copied directly and only redesign() computes coefficients, so one design sees
    // the complete set and no setter compares or adjusts a value on the way.
    f.sampleRate = static_cast<T>(ref.sampleRate);
    f.frequency = static_cast<T>(ref.frequency);
    f.gainDb = static_cast<T>(ref.gainDb);
    f.q = static_cast<T>(ref.q);
    f.slope = static_cast<T>(ref.slope);
    f.outputGain = static_cast<T>(ref.outputGain);
    f.type = ref.type;
    f.redesign();
    // Single precision cannot meet the tightest rows, so its tolerance is never below 2e-4.
    const double tol = P == 0 ? std::max(rc.relTol, 2e-4) : rc.relTol;
    const double g = measureGain(f, rc.section, rc.hz);
    EXPECT_NEAR(g, rc.expected, tol * std::max(1.0, rc.expected));
  }
}

TYPED_TEST(Genfilter, ExactLowpassCoefficientsAtTheCap) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcGenfilter<T, P> f;
  // 22050 Hz exceeds the cap of 0.49 times the rate, so the design is made at about 21609 Hz. The
  // numbers agree with unity gain at DC: c0 + c1 + c2 and 1 + d1 + d2 both come to about 3.82427.
  f.setLowpass(44100, 22050, static_cast<T>(0.7));
  const double tol = P == 0 ? 1e-6 : 1e-7;
  EXPECT_NEAR(f.c0, 0.9560686, tol);
  EXPECT_NEAR(f.c2, 0.9560686, tol);
  EXPECT_NEAR(f.c1, 1.9121373, tol);
  EXPECT_NEAR(f.d1, 1.9102434, tol);
  EXPECT_NEAR(f.d2, 0.9140312, tol);
  EXPECT_EQ(f.frequency, static_cast<T>(static_cast<double>(0.49f) * 44100));
  EXPECT_TRUE(f.valid);
  EXPECT_TRUE(f.designed);
}

TYPED_TEST(Genfilter, CapsFloorsAndClamps) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // The product is formed in double from the single 0.49f and narrowed last. The exact comparisons
  // below depend on that order of rounding.
  const T cap = static_cast<T>(static_cast<double>(0.49f) * 44100);
  {
    SCOPED_TRACE("frequency 30000 at 44100 Hz is capped and stored");
    qelcGenfilter<T, P> f(4, 44100);
    f.setFrequency(30000);
    EXPECT_EQ(f.frequency, cap);
  }
  {
    SCOPED_TRACE("a stored corner at 0 Hz or below is designed at 1 Hz; an overflowing level at 100 dB");
    qelcGenfilter<T, P> one(4, 44100);
    one.applySettings({1.0f, 0.0f, 0.7f, 0.0f, 4});
    // Zero, a moderate negative and a huge negative must all give the coefficients of the 1 Hz
    // filter, not merely store the same frequency.
    for (float bad : {0.0f, -500.0f, -1e30f}) {
      qelcGenfilter<T, P> f(4, 44100);
      f.applySettings({bad, 0.0f, 0.7f, 0.0f, 4});
      EXPECT_EQ(f.frequency, T(1)) << bad;
      EXPECT_EQ(f.c0, one.c0) << bad;
      EXPECT_EQ(f.d1, one.d1) << bad;
    }
    // The fourth setting is the output level in dB. It is scaled into c0, so 1e10 dB would
    // overflow without the 100 dB limit.
    qelcGenfilter<T, P> loud(4, 44100), capped(4, 44100);
    loud.applySettings({1000.0f, 0.0f, 0.7f, 1e10f, 4});
    capped.applySettings({1000.0f, 0.0f, 0.7f, 100.0f, 4});
    EXPECT_TRUE(std::isfinite(loud.c0));
    EXPECT_EQ(loud.c0, capped.c0);
    qelcGenfilter<T, P> quiet(4, 44100);
    quiet.applySettings({1000.0f, 0.0f, 0.7f, -1e10f, 4});
    EXPECT_EQ(quiet.outputGain, T(0)) << "a level far below silence is silence";
  }
  {
    SCOPED_TRACE("a shelf gain beyond 1000 dB designs both sections at 0 dB");
    // The reference filter keeps the 0 dB gain it was constructed with, so exact equality shows
    // that the excessive gain was dropped, not limited to some large value.
    for (int type : {2, 3, 8, 9}) {
      qelcGenfilter<T, P> f(type, 44100);
      f.setGain(static_cast<T>(1.0e10));
      qelcGenfilter<T, P> flat(type, 44100);
      EXPECT_EQ(f.foGain, flat.foGain) << type;
      EXPECT_EQ(f.foZero, flat.foZero) << type;
      EXPECT_EQ(f.foPole, flat.foPole) << type;
    }
  }
  {
    SCOPED_TRACE("q 0 floors at 0.05");
    qelcGenfilter<T, P> f(4, 44100);
    // q holds the floored value while slope keeps the request as given. Only the shelf types clamp
    // slope, as the next blocks show.
    f.setQ(0);
    EXPECT_EQ(f.q, static_cast<T>(0.05f));
    EXPECT_EQ(f.slope, T(0));
  }
  {
    SCOPED_TRACE("shelf: alpha uses 1.9, q keeps 3, slope stored as 1.9");
    qelcGenfilter<T, P> f(2, 44100);
    f.setQ(3);
    EXPECT_EQ(f.q, T(3));
    EXPECT_EQ(f.slope, static_cast<T>(1.9f));
    EXPECT_NEAR(f.alpha, f.sinOmega / (2 * static_cast<double>(1.9f)), 1e-6);
  }
  {
    SCOPED_TRACE("shelf slope below 0.5 clamps up");
    qelcGenfilter<T, P> f(9, 44100);
    f.setQ(static_cast<T>(0.1));
    EXPECT_EQ(f.slope, static_cast<T>(0.5f));
  }
  {
    SCOPED_TRACE("peaking at 1200 dB designs flat");
    qelcGenfilter<T, P> f(1, 44100);
    f.setGain(1200);
    EXPECT_EQ(f.gainDb, T(1200));
    // With c0 = 1, c1 = d1 and c2 = d2, the numerator equals the denominator and the biquad passes
    // its input unchanged. gainDb still reports the 1200 that was asked for.
    EXPECT_NEAR(f.c0, 1, 1e-6);
    EXPECT_NEAR(f.c1, f.d1, 1e-6);
    EXPECT_NEAR(f.c2, f.d2, 1e-6);
  }
  {
    SCOPED_TRACE("40 dB shelf: beta 0 at slope 1.9, sqrt(20) at slope 1");
    qelcGenfilter<T, P> f;
    // The values follow from sqrt((A^2 + 1) / S - (A - 1)^2) with A = 10 for 40 dB. Slope 1 gives
    // sqrt(101 - 81) = sqrt(20). Slope 1.9 gives about 53.2 - 81, which is negative and must
    // become 0 instead of NaN.
    f.setLowShelf(44100, 500, 40, static_cast<T>(1.9));
    EXPECT_EQ(f.shelfBeta, T(0));
    f.setLowShelf(44100, 500, 40, 1);
    EXPECT_NEAR(f.shelfBeta, std::sqrt(20.0), 1e-5);
  }
  {
    SCOPED_TRACE("types 10 and 11 mix factor at -6 dB");
    qelcGenfilter<T, P> f;
    f.setLowpassShelf(44100, 1000, -6, 0.5);
    EXPECT_NEAR(f.dryGain, std::exp(-6 / static_cast<double>(8.656f)), 1e-6);
    f.setHighpassMix(44100, 4600, -15, 0.5);
    // exp(-15 / 8.656) is about 0.17677. The next call checks that the lowest possible gain ends
    // at exactly 0.
    EXPECT_NEAR(f.dryGain, 0.17677, 1e-5);
    f.setHighpassMix(44100, 4600, -FLT_MAX, 0.5);
    EXPECT_EQ(f.dryGain, T(0));
    // Two limits act on the same request: q is stored at its floor of 0.05, while alpha is
    // computed as if q were 0.5.
    f.setHighpassMix(44100, 4600, 0, static_cast<T>(0.02));
    EXPECT_EQ(f.q, static_cast<T>(0.05f));
    EXPECT_NEAR(f.alpha, f.sinOmega / (2 * 0.5), 1e-6);
  }
}

TYPED_TEST(Genfilter, NonFilterTypeKeepsPreviousBiquad) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // 0 and 12 are the neighbours of the valid types 1 to 11, and -3 covers negative numbers.
  for (int bad : {0, 12, -3}) {
    SCOPED_TRACE(bad);
    qelcGenfilter<T, P> f;
    f.setLowpass(44100, 2000, 1);
    // Saved before the type change, because an invalid type must leave the biquad as designed
    // while the first-order section falls back to the identity: pole 0, gain 1, zero 0.
    const T c[5] = {f.c0, f.c1, f.c2, f.d1, f.d2};
    f.setType(bad);
    EXPECT_FALSE(f.valid);
    EXPECT_EQ(f.c0, c[0]);
    EXPECT_EQ(f.c1, c[1]);
    EXPECT_EQ(f.c2, c[2]);
    EXPECT_EQ(f.d1, c[3]);
    EXPECT_EQ(f.d2, c[4]);
    EXPECT_EQ(f.foPole, T(0));
    EXPECT_EQ(f.foGain, T(1));
    EXPECT_EQ(f.foZero, T(0));
    f.setType(4);
    EXPECT_TRUE(f.valid);
  }
  // With no earlier design to keep, an invalid type at construction must still leave usable
  // coefficients.
  qelcGenfilter<T, P> odd(12, 44100);  // starts as the identity
  EXPECT_FALSE(odd.valid);
  EXPECT_EQ(odd.processBiquad(T(0.25), 0), T(0.25));
}

TYPED_TEST(Genfilter, SettersCompareThenRedesign) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const T nan = std::numeric_limits<T>::quiet_NaN();
  struct Row {
    const char* name;
    // Setters compare the request with the stored value. A request of 30000 is stored as the cap,
    // so repeating it still differs and designs again. The floored Q behaves the same way, and NaN
    // must count as no change.
    std::function<void(qelcGenfilter<T, P>&)> call;
    // Whether valid must turn true again, which is how a redesign is detected.
    bool designs;
  };
  // Each row starts from qelcGenfilter(1, 44100) with valid cleared by hand.
  const Row rows[] = {
      {"same type", [](auto& f) { f.setType(1); }, false},
      {"new type", [](auto& f) { f.setType(4); }, true},
      {"same frequency", [](auto& f) { f.setFrequency(600); }, false},
      {"NaN frequency", [nan](auto& f) { f.setFrequency(nan); }, false},
      {"capped frequency designs again", [](auto& f) { f.setFrequency(30000); f.valid = false; f.setFrequency(30000); },
       true},
      {"same gain", [](auto& f) { f.setGain(0); }, false},
      {"new gain", [](auto& f) { f.setGain(3); }, true},
      {"same Q", [](auto& f) { f.setQ(1); }, false},
      {"floored Q designs again", [](auto& f) { f.setQ(T(0.01)); f.valid = false; f.setQ(T(0.01)); }, true},
      {"same output gain", [](auto& f) { f.setOutputGain(1); }, false},
      {"same output level 0 dB", [](auto& f) { f.setGainDB(0); }, false},
      {"new output level", [](auto& f) { f.setGainDB(-6); }, true},
      {"same sample rate", [](auto& f) { f.setSampleRate(44100); }, false},
      {"new sample rate", [](auto& f) { f.setSampleRate(48000); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelcGenfilter<T, P> f(1, 44100);
    f.valid = false;
    // A recognisable value in the history, so a setter that cleared or rescaled it would be
    // noticed.
    f.x1[0] = T(0.5);
    row.call(f);
    EXPECT_EQ(f.valid, row.designs);
    EXPECT_EQ(f.x1[0], T(0.5));  // no setter touches the history
  }
  qelcGenfilter<T, P> f(1, 44100);
  f.setQ(T(0.01));
  EXPECT_EQ(f.q, static_cast<T>(0.05f));
  EXPECT_EQ(f.slope, T(0.01));
  // The lowest level must give a gain of exactly 0, and returning to 0 dB must restore exactly 1,
  // which shows that the gain is not accumulated from its previous value.
  f.setGainDB(-FLT_MAX);
  EXPECT_EQ(f.outputGain, T(0));
  EXPECT_EQ(f.processBiquad(1, 0), T(0));
  f.setGainDB(0);
  EXPECT_EQ(f.outputGain, T(1));
  // Halving the rate lowers the stored corner from 15000 to about 10804.5 Hz. Going back to 44100
  // does not bring 15000 back, because the request itself is not remembered.
  f.setFrequency(15000);
  f.setSampleRate(22050);
  const T capped = static_cast<T>(static_cast<double>(0.49f) * 22050);
  EXPECT_EQ(f.frequency, capped);
  f.setSampleRate(44100);
  EXPECT_EQ(f.frequency, capped);
}

TYPED_TEST(Genfilter, ApplySettings) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    SCOPED_TRACE("6 dB peaking at 1000 Hz, Q 0.7, at the filter's own rate");
    qelcGenfilter<T, P> f;
    f.sampleRate = 48000;
    // The settings are frequency, gain in dB, Q, output level in dB and type. They carry no sample
    // rate, so the design uses the one already in the filter.
    f.applySettings({1000, 6, 0.7f, 0, 1});
    EXPECT_EQ(f.type, 1);
    EXPECT_EQ(f.frequency, T(1000));
    EXPECT_EQ(f.gainDb, T(6));
    EXPECT_EQ(f.q, T(0.7f));
    EXPECT_EQ(f.outputGain, T(1));
    EXPECT_EQ(f.sampleRate, T(48000));
    EXPECT_TRUE(f.valid);
  }
  {
    SCOPED_TRACE("type 0: pass-through at 44100 whatever the level");
    qelcGenfilter<T, P> f;
    f.sampleRate = 48000;
    // Type 0 discards more than the curve: the rate goes back to 44100 and the -12 dB level is
    // ignored.
    f.applySettings({5000, 12, 2, -12, 0});
    EXPECT_EQ(f.sampleRate, T(44100));
    EXPECT_EQ(f.outputGain, T(1));
    EXPECT_NEAR(f.processBiquad(T(0.3), 0), 0.3, 1e-6);
  }
  {
    SCOPED_TRACE("NaN frequency reads 0.5 Hz; subnormal Q reads 0");
    qelcGenfilter<T, P> f;
    // 1e-40f is below the smallest normal single and is read as 0. After that the usual limits
    // apply: q rises to 0.05, and slope stays 0 for peaking but becomes 0.5 for shelf type 2.
    f.applySettings({nan, 0, 1e-40f, 0, 1});
    EXPECT_EQ(f.frequency, T(0.5));
    EXPECT_EQ(f.q, static_cast<T>(0.05f));
    EXPECT_EQ(f.slope, T(0));
    f.applySettings({1000, 0, 1e-40f, 0, 2});
    EXPECT_EQ(f.slope, static_cast<T>(0.5f));
  }
  {
    SCOPED_TRACE("silent level");
    qelcGenfilter<T, P> f;
    f.applySettings({1000, 0, 1, -FLT_MAX, 4});
    EXPECT_EQ(f.outputGain, T(0));
  }
}

TYPED_TEST(Genfilter, ConstructionAndFlat) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcGenfilter<T, P> lp(4, 48000);
  EXPECT_EQ(lp.frequency, T(1000));
  EXPECT_EQ(lp.q, T(1));
  EXPECT_TRUE(lp.valid);
  // The starting frequency depends on the type: 12000 Hz here, against 1000 for type 4 and 600 for
  // type 1. The gain starts at 0 dB, so both sections return 0.7 for an input of 0.7.
  qelcGenfilter<T, P> hs(9, 48000);
  EXPECT_EQ(hs.frequency, T(12000));
  for (auto* f : {&hs}) {
    EXPECT_NEAR(f->processBiquad(T(0.7), 0), 0.7, 1e-6);
    EXPECT_NEAR(f->processFirstOrder(T(0.7), 1), 0.7, 1e-6);
  }
  qelcGenfilter<T, P> d;
  EXPECT_EQ(d.type, 1);
  EXPECT_EQ(d.frequency, T(600));
  EXPECT_EQ(d.sampleRate, T(44100));
  // setFlat(true) leaves the biquad silent, while setFlat(false) selects a type 2 filter at 1000
  // Hz that passes the signal unchanged.
  d.setFlat(true);
  EXPECT_EQ(d.processBiquad(1, 0), T(0));
  d.setFlat(false);
  EXPECT_EQ(d.type, 2);
  EXPECT_EQ(d.frequency, T(1000));
  EXPECT_NEAR(d.processFirstOrder(T(0.4), 1), 0.4, 1e-6);

  qelcGenfilterPair<T, P> pair;
  EXPECT_FALSE(pair.m_bFirstOn);
  EXPECT_FALSE(pair.m_bSecondOn);
  EXPECT_EQ(pair.m_first.frequency, T(600));
  EXPECT_EQ(pair.m_second.type, 1);
}

TYPED_TEST(Genfilter, AntiAliasLowpassIsRateRelative) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcGenfilter<T, P> a, b;
  a.x1[0] = T(0.25);
  // The corner is 0.375 times the rate, 18000 Hz at 48000 and 36000 at 96000. Coefficients depend
  // on that ratio alone, so the two filters must agree.
  a.setAntiAliasLowpass(48000);
  b.setAntiAliasLowpass(96000);
  EXPECT_EQ(a.frequency, T(18000));
  EXPECT_EQ(b.frequency, T(36000));
  EXPECT_EQ(a.x1[0], T(0.25));
  EXPECT_NEAR(a.c0, b.c0, 1e-7);
  EXPECT_NEAR(a.d1, b.d1, 1e-7);
  EXPECT_NEAR(a.d2, b.d2, 1e-7);
}

TYPED_TEST(Genfilter, HistoryFlushesToExactZero) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // The flush code only shows when the hardware keeps denormals (no FTZ/DAZ in unit tests).
  volatile float halfMin = FLT_MIN;
  // If the processor flushed subnormals itself, the test could pass without the filter's own flush
  // doing anything, so it stops here. volatile forces the division to happen at run time.
  ASSERT_NE(halfMin / 2.0f, 0.0f);
  // In double precision the threshold is twice the smallest normal value, about 4.45e-308, so some
  // normal numbers are flushed as well.
  const double smallest = P == 0 ? FLT_MIN : 2.0 * DBL_MIN;
  for (Section sec : {Section::Biquad, Section::FirstOrder}) {
    qelcGenfilter<T, P> f;
    f.setLowpass(48000, 200, static_cast<T>(0.7));
    T y = 0;
    y = sec == Section::Biquad ? f.processBiquad(1, 1) : f.processFirstOrder(1, 1);
    bool reachedZero = false;
    // The sample limit ends the loop if a tail circulates for ever at a tiny level, and the test
    // then fails on reachedZero.
    for (int n = 0; n < 2000000 && !reachedZero; ++n) {
      y = sec == Section::Biquad ? f.processBiquad(0, 1) : f.processFirstOrder(0, 1);
      ASSERT_TRUE(y == T(0) || std::fabs(static_cast<double>(y)) >= smallest) << n;
      // The stored outputs must be zero too. A zero output alone could be followed by a non-zero
      // one from the remaining history.
      reachedZero = f.y1[1] == T(0) && f.y2[1] == T(0) && y == T(0);
    }
    EXPECT_TRUE(reachedZero);
  }
  // Values below the threshold are flushed on the way out: the lowest normal double binade counts as tiny.
  qelcGenfilter<T, P> pass;
  // 3e-308 is a normal double but lies below the 4.45e-308 threshold, so it becomes 0, while
  // 5e-308 lies above it and must come through unchanged.
  const T tiny = P == 0 ? static_cast<T>(1e-39f) : static_cast<T>(3e-308);
  EXPECT_EQ(pass.processBiquad(tiny, 0), T(0));
  const T fine = P == 0 ? static_cast<T>(FLT_MIN) : static_cast<T>(5e-308);
  EXPECT_EQ(pass.processBiquad(fine, 1), fine);
}

TYPED_TEST(Genfilter, TickStepsMatchProcessSteps) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcGenfilter<T, P> a, b;
  a.setPeaking(44100, 700, 5, 2);
  // The copy is taken after the design and before any sample, so both filters start with the same
  // coefficients and history.
  b = a;
  for (int n = 0; n < 50; ++n) {
    const double x = std::sin(n * 0.3);
    // The tick forms take and return double but must compute in T, so the input is narrowed for
    // the reference call. The sections use separate channels so that neither disturbs the other's
    // history.
    EXPECT_EQ(a.tickBiquad(x, 0), static_cast<double>(b.processBiquad(static_cast<T>(x), 0)));
    EXPECT_EQ(a.tickFirstOrder(x, 1), static_cast<double>(b.processFirstOrder(static_cast<T>(x), 1)));
  }
}

// Runs of samples (block forms and kernels) are a speed path: they must give, bit for bit,
// the per-sample calls' outputs and leave the same history, whatever the run lengths.
namespace {
enum class RunForm { InPlace, OutOfPlace, Stereo, Kernel, BothKernel };
}  // namespace

TYPED_TEST(Genfilter, RunsOfSamplesMatchPerSampleCalls) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // Long enough for three stretches of 1000 samples: two different sine waves, silence in which
  // the tail decays to zero, and then tiny values.
  constexpr int kLength = 3000;
  // Music, a decay through the flush threshold and values below it.
  std::vector<T> in[2];
  for (int ch = 0; ch < 2; ++ch)
    for (int n = 0; n < kLength; ++n) {
      // The tiny inputs act differently by precision. In single, 1e-39 is subnormal and -3e-308
      // rounds to -0.0. In double, 1e-39 is an ordinary number and -3e-308 falls under the flush
      // threshold.
      const double x = n < 1000 ? std::sin(n * (0.05 + 0.04 * ch)) : (n < 2000 ? 0.0 : (n % 3 ? 1e-39 : -3e-308));
      in[ch].push_back(static_cast<T>(x));
    }
  // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
  auto sameBits = [](T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int type = 1; type <= 11; ++type)
    for (Section sec : {Section::Biquad, Section::FirstOrder})
      for (RunForm form : {RunForm::InPlace, RunForm::OutOfPlace, RunForm::Stereo, RunForm::Kernel, RunForm::BothKernel}) {
        qelcGenfilter<T, P> ref(type, 48000);
        ref.setGain(static_cast<T>(type % 2 ? 9 : -6));
        ref.setQ(static_cast<T>(0.8));
        // Copied once the settings are final and before the reference runs, so both start from an
        // empty history.
        qelcGenfilter<T, P> f = ref;
        std::vector<T> want[2] = {in[0], in[1]}, got[2] = {in[0], in[1]}, out[2] = {std::vector<T>(kLength), std::vector<T>(kLength)};
        for (int n = 0; n < kLength; ++n)
          for (int ch = 0; ch < 2; ++ch)
            want[ch][n] = sec == Section::Biquad ? ref.processBiquad(in[ch][n], ch) : ref.processFirstOrder(in[ch][n], ch);
        // Run lengths go 1, 10, 73, 29, 12, 87 and so on, always below 97. Odd and even lengths
        // and many restarts check that history carries over from one run to the next. The last run
        // is cut to fit by m.
        int len = 1;
        for (int start = 0; start < kLength; start += len, len = (len * 7 + 3) % 97) {
          const int m = std::min(len, kLength - start);
          T* g[2] = {got[0].data() + start, got[1].data() + start};
          const bool bq = sec == Section::Biquad;
          switch (form) {
            case RunForm::InPlace:
              for (int ch = 0; ch < 2; ++ch) bq ? f.processBiquad(g[ch], m, ch) : f.processFirstOrder(g[ch], m, ch);
              break;
            case RunForm::OutOfPlace:
              for (int ch = 0; ch < 2; ++ch) {
                // The source is the untouched input and not got, and the result is copied into got
                // so that one comparison at the end serves all the forms.
                const T* src = in[ch].data() + start;
                bq ? f.processBiquad(src, out[ch].data() + start, m, ch) : f.processFirstOrder(src, out[ch].data() + start, m, ch);
                std::copy(out[ch].begin() + start, out[ch].begin() + start + m, got[ch].begin() + start);
              }
              break;
            case RunForm::Stereo:
              bq ? f.processBiquadStereo(g[0], g[1], m) : f.processFirstOrderStereo(g[0], g[1], m);
              break;
            case RunForm::Kernel:
              for (int ch = 0; ch < 2; ++ch) {
                if (bq) {
                  // A kernel steps on its own copy of the history, so save must write it back
                  // after the run. Otherwise the next run would start from old values.
                  auto k = f.biquadKernel(ch);
                  for (int n = 0; n < m; ++n) g[ch][n] = k.step(g[ch][n]);
                  f.save(k, ch);
                } else {
                  auto k = f.firstOrderKernel(ch);
                  for (int n = 0; n < m; ++n) g[ch][n] = k.step(g[ch][n]);
                  f.save(k, ch);
                }
              }
              break;
            case RunForm::BothKernel: {
              // A generic lambda because the biquad and first-order kernels have different types.
              // Lane 0 carries channel 0 and lane 1 channel 1, and saving with qelBoth stores the
              // history of both.
              auto step = [&](auto& k) {
                for (int n = 0; n < m; ++n) {
                  const qelPair<T> y = k.step(qelPair<T>::of(g[0][n], g[1][n]));
                  g[0][n] = y.lane0();
                  g[1][n] = y.lane1();
                }
                f.save(k, qelBoth{});
              };
              if (bq) {
                auto k = f.biquadKernel(qelBoth{});
                step(k);
              } else {
                auto k = f.firstOrderKernel(qelBoth{});
                step(k);
              }
              break;
            }
          }
        }
        for (int ch = 0; ch < 2; ++ch) {
          for (int n = 0; n < kLength; ++n)
            ASSERT_TRUE(sameBits(got[ch][n], want[ch][n]))
                << "type " << type << " form " << static_cast<int>(form) << " ch " << ch << " n " << n;
          // Matching output is not enough: a wrong stored value would only show in a later run, so
          // the final history is compared as well.
          EXPECT_TRUE(sameBits(f.x1[ch], ref.x1[ch]) && sameBits(f.y1[ch], ref.y1[ch]) && sameBits(f.x2[ch], ref.x2[ch]) &&
                      sameBits(f.y2[ch], ref.y2[ch]));
        }
      }
}
