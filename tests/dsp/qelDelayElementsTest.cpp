/*
 * Drives the delay line, the comb and allpass element and the sine table in float and double, and
 * compares their output with values worked out by hand. Ramps and impulses make each output sample
 * show which input it came from and how often it was fed back. Every test builds its own objects
 * and also reads their public indices, so renaming or reordering the ring indices breaks it.
 */
#include "dsp/delay/qelcAllpass.h"
#include "dsp/delay/qelcDelayline.h"
#include "dsp/delay/qelcZine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

template <typename P>
class DelayElements : public ::testing::Test {};

struct FloatEngine {
  using T = float;
  static constexpr int P = 0;
};
struct DoubleEngine {
  using T = double;
  static constexpr int P = 1;
};
using Engines = ::testing::Types<FloatEngine, DoubleEngine>;
TYPED_TEST_SUITE(DelayElements, Engines);

// Feeds 1, 2, 3 and so on, so that an output value names the input sample it came from.
template <typename T, int P>
std::vector<T> run(qelcDelayline<T, P>& line, int count) {
  std::vector<T> out;
  for (int n = 0; n < count; ++n) out.push_back(line.process(static_cast<T>(n + 1)));
  return out;
}

TYPED_TEST(DelayElements, DelayLineLengths) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    int32_t arg;
    int32_t length;
  };
  // A negative length counts by its magnitude, and length 0 passes the input straight through.
  for (const Row& row : {Row{"negative", -5, 5}, Row{"two", 2, 2}, Row{"zero", 0, 0}}) {
    qelcDelayline<T, P> line(row.arg);
    EXPECT_EQ(line.length, row.length) << row.name;
    EXPECT_EQ(line.readIndex, 0) << row.name;
    const auto out = run(line, 12);
    for (int n = 0; n < 12; ++n) {
      const T expected = row.length == 0 ? T(n + 1) : (n < row.length ? T(0) : T(n + 1 - row.length));
      EXPECT_EQ(out[n], expected) << row.name << " n=" << n;
    }
  }
}

TYPED_TEST(DelayElements, DelayLineSetDelayKeepsContents) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcDelayline<T, P> full(48000);
  // A delay of the whole ring puts both indices on one slot, which holds the oldest sample until
  // it is overwritten.
  full.setDelay(48000);
  EXPECT_EQ(full.readIndex, full.writeIndex);

  qelcDelayline<T, P> line(10);
  for (int n = 0; n < 10; ++n) line.process(T(n + 1));  // ring holds 1..10
  // The newest stored sample, 10, is one step back, so three steps back is 8, then 9.
  line.setDelay(3);
  EXPECT_EQ(line.process(T(0)), T(8));
  EXPECT_EQ(line.process(T(0)), T(9));

  // Unlike setDelay(), a new length drops the contents: the next output is 0, not an old sample.
  line.setLength(4);
  EXPECT_EQ(line.length, 4);
  EXPECT_EQ(line.process(T(5)), T(0));
}

// Impulse through an element: one row per mode.
TYPED_TEST(DelayElements, AllpassElementImpulses) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAllpass<T, P> comb(1146);
  EXPECT_EQ(comb.size, 1156);
  EXPECT_EQ(comb.inputRead, 10);
  EXPECT_EQ(comb.outputRead, 10);
  comb.setDelay(1116);
  for (int n = 0; n < 4000; ++n) {
    // The default feedback of 0.5 halves the echo on each round of 1116 samples.
    const T y = comb.processComb(n == 0 ? T(1) : T(0));
    const T expected = n == 1116 ? T(1) : n == 2232 ? T(0.5) : n == 3348 ? T(0.25) : T(0);
    ASSERT_EQ(y, expected) << n;
  }

  constexpr int D = 7;
  qelcAllpass<T, P> ap(D);
  for (int n = 0; n <= 2 * D; ++n) {
    const T y = ap.processAllpass(n == 0 ? T(1) : T(0));
    // All expected values are fractions over powers of two, so exact comparison works in both
    // precisions.
    const T expected = n == 0 ? T(-0.5) : n == D ? T(9.0 / 16) : n == 2 * D ? T(27.0 / 128) : T(0);
    EXPECT_EQ(y, expected) << n;
  }
}

TYPED_TEST(DelayElements, AllpassDelayStaysInsideRing) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAllpass<T, P> el(20);  // ring of 30
  struct Row {
    int32_t d;
    int32_t applied;
  };
  // The ring is 20 + 10 = 30 long. Longer delays, 0 and negative ones all end up at 30.
  for (const Row& row : {Row{1, 1}, Row{30, 30}, Row{31, 30}, Row{5000, 30}, Row{0, 30}, Row{-4, 30}}) {
    el.setDelay(row.d);
    // At a full-ring delay the indices coincide and the remainder is 0, which stands for size.
    const int32_t delay = (el.inputWrite - el.inputRead + el.size) % el.size;
    EXPECT_EQ(delay == 0 ? el.size : delay, row.applied) << row.d;
    EXPECT_GE(el.inputRead, 0);
    EXPECT_LT(el.inputRead, el.size);
    EXPECT_EQ(el.inputRead, el.outputRead);
  }
}

TYPED_TEST(DelayElements, AllpassFlushesTinyValues) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAllpass<T, P> el(1);
  el.setCoefficient(T(0.5));
  el.processComb(T(1e-30));
  T y = T(1);
  for (int n = 0; n < 2500; ++n) y = el.processComb(T(0));
  EXPECT_EQ(y, T(0));
  // The float value is subnormal, but 3e-308 is still a normal double, so the flush limit lies
  // above the smallest normal number.
  const T tiny = P == 0 ? T(FLT_MIN / 4) : T(3e-308);
  qelcAllpass<T, P> el2(1);
  el2.setDelay(1);
  el2.processComb(tiny);
  EXPECT_EQ(el2.processComb(T(0)), T(0));
}

TYPED_TEST(DelayElements, SineTable) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcZine<256, T, P> zine;
  EXPECT_EQ(zine.table[0], T(0));
  if constexpr (P == 0) {
    EXPECT_EQ(zine.table[64], 1.0f);
  } else {
    EXPECT_LT(zine.table[64], 1.0);
    EXPECT_NEAR(zine.table[64], 1.0, 1e-14);
  }
  // Entry 128 is the sine of pi rounded to float, in the double engine too, so it is not 0.
  EXPECT_NEAR(zine.table[128], T(-8.742278e-8), T(1e-13));
  EXPECT_NE(zine.table[128], T(0));
  // Position 255.5 interpolates across the wrap, between the last entry and entry 0.
  EXPECT_EQ(zine.valueAt(T(255.5)), (zine.table[255] + zine.table[0]) / T(2));
  zine.fill(T(3), T(2));
  EXPECT_EQ(zine.table[0], T(2));
  EXPECT_NEAR(zine.table[64], T(5), T(1e-6));
}

}  // namespace
