/*
 * Checks how a tone stack type and its three controls become resistors, capacitors, gains and
 * weights, before a filter is involved. D::forType() yields either parallel sections, each with an
 * optional high-pass and low-pass, or a band split with four corners and five weights. The tests
 * turn the part values back into corner frequencies and compare them with worked numbers. The
 * remaining tests cover the tapers, the breakpoint interpolation and the list of types that feed
 * or select these recipes.
 */
#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "dsp/tonestack/qelTonestackDesign.h"
#include "framework/qelTonestackTypes.h"
#include "framework/qelNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

using D = qelTonestackDesign;

// Corner frequency 1 / (2 pi R C), so 10 kilohms with 100 nF gives about 159 Hz. A capacitor of
// zero or less marks a part that is not there and returns 0, which is what the expected tables
// hold for it. The floor on R avoids a division by zero.
double corner(float R, float C) {
  if (C <= 0) return 0;
  return 1.0 / (6.283185 * std::max(R, 1e-12f) * std::max(C, 1e-12f));
}

// Section gains are stored without the makeup, so a test has to multiply by this factor to get the
// level that is heard.
double makeup(const D& d) { return qelDbToLinear(d.makeupDb); }

// Puts all three controls at the same position and converts from the 0 to 10 knob scale to the 0
// to 1 scale of forType().
D design(int32_t id, float control, bool variant = false, float load = 0) {
  return D::forType(id, control / 10, control / 10, control / 10, variant, load);
}

// Worked parallel-network settings: corner of the high-pass and low-pass part and the gain
// after makeup, per section.
struct SectionExpect {
  double highHz, lowHz, gain;
};
struct ParallelCase {
  const char* name;
  int32_t id;
  float control;
  int count;
  SectionExpect s[3];
};

class ParallelRecipes : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelRecipes, WorkedValues) {
  const ParallelCase& c = GetParam();
  const D d = design(c.id, c.control);
  ASSERT_EQ(d.count, c.count);
  EXPECT_TRUE(d.parallel);
  for (int i = 0; i < c.count; ++i) {
    const qelTonestackSection& s = d.sections[i];
    // The tolerance is a fixed 0.05 Hz plus a share of the expected value, about 0.13 Hz at 1539.2
    // Hz, because the expected corners are rounded to a few digits.
    EXPECT_NEAR(corner(s.fR1, s.fC1), c.s[i].highHz, 0.05 + 5e-5 * c.s[i].highHz) << "section " << i;
    EXPECT_NEAR(corner(s.fR2, s.fC2), c.s[i].lowHz, 0.05 + 5e-5 * c.s[i].lowHz) << "section " << i;
    EXPECT_NEAR(s.fGain * makeup(d), c.s[i].gain, 6e-5) << "section " << i;
  }
}

// The names become part of the test names, so they must be unique and contain only characters that
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Tonestack, ParallelRecipes,
    ::testing::Values(
        ParallelCase{"British", 0, 5, 3, {{1539.2, 0, 0.2806}, {64.2, 219.2, 0.5612}, {219.2, 0, 0.1210}}},
        ParallelCase{"Tarn", 11, 5, 3, {{1675.3, 0, 0.3703}, {24.1, 153.9, 0.1868}, {153.9, 0, 0.1556}}},
        ParallelCase{"NoTonestack", 9, 5, 1, {{7.234, 0, 1.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BandSplitCase {
  const char* name;
  int32_t id;
  float control;
  double corners[4];
  double weights[5];
};

class BandSplitRecipes : public ::testing::TestWithParam<BandSplitCase> {};

TEST_P(BandSplitRecipes, WorkedValues) {
  const BandSplitCase& c = GetParam();
  const D d = design(c.id, c.control);
  ASSERT_EQ(d.count, 4);
  EXPECT_FALSE(d.parallel);
  // In a band split the level lives in the weights alone: the makeup is 0 dB, each section gain is
  // 1 and the low-pass capacitor is 0. Four corners cut the signal into five bands, hence one
  // weight more than there are sections.
  EXPECT_EQ(d.makeupDb, 0.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corner(d.sections[i].fR1, d.sections[i].fC1), c.corners[i], 0.05 + 2e-5 * c.corners[i]) << i;
    EXPECT_EQ(d.sections[i].fC2, 0.0f) << i;
    EXPECT_EQ(d.sections[i].fGain, 1.0f) << i;
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(d.weights[i], c.weights[i], 5e-5) << i;
    EXPECT_LT(d.weights[i], 1.0) << i;
  }
}

// With the knobs at zero the weights are levels in dB put through exp(dB / 8.656); -38 dB gives
// about 0.0124. The divisor has to match the one in the recipe for the comparison to hold.
INSTANTIATE_TEST_SUITE_P(
    Tonestack, BandSplitRecipes,
    ::testing::Values(BandSplitCase{"KeshCrunchFull", 16, 10, {15950, 12775, 576.2, 526.8},
                                    {0.5793, 0.5604, 0.6495, 0.6329, 0.6263}},
                      BandSplitCase{"KeshCrunchZero", 16, 0, {7000, 3600, 370, 350},
                                    {std::exp(-38 / 8.656), std::exp(-39.5 / 8.656), std::exp(-36.1 / 8.656),
                                     std::exp(-34.8 / 8.656), std::exp(-51 / 8.656)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrays are compared byte by byte, so entries beyond count must be filled the same way in
// both designs. It is stricter than ==: 0 and -0 count as different.
bool sameDesign(const D& a, const D& b) {
  return a.count == b.count && a.parallel == b.parallel && a.makeupDb == b.makeupDb &&
         std::memcmp(a.sections, b.sections, sizeof a.sections) == 0 &&
         std::memcmp(a.weights, b.weights, sizeof a.weights) == 0;
}

TEST(TonestackRecipes, IdsWithoutRecipeGiveNoSections) {
  // 21 is a gap inside the range of ids, so a range check alone would not catch it.
  for (int32_t id : {21, -1, 23, 1000}) EXPECT_EQ(design(id, 5).count, 0) << id;
}

TEST(TonestackRecipes, InputsReadOnlyByTheirTypes) {
  for (int32_t id = 0; id <= 22; ++id) {
    // The three controls differ from each other, so a recipe that mixed them up or ignored one
    // would be noticed when one input changes. For id 21 the designs are empty and compare equal,
    // which agrees with both flags being false.
    const D plain = D::forType(id, 0.3f, 0.6f, 0.8f, false, 0);
    const bool readsVariant = id == 7 || id == 12;
    EXPECT_EQ(!sameDesign(plain, D::forType(id, 0.3f, 0.6f, 0.8f, true, 0)), readsVariant) << id;
    const bool readsLoad = id == 19;
    EXPECT_EQ(!sameDesign(plain, D::forType(id, 0.3f, 0.6f, 0.8f, false, 100e3f)), readsLoad) << id;
    // These two types do not read the middle control: moving it from 0.6 to 0.1 changes nothing.
    if (id == 7 || id == 8) {
      EXPECT_TRUE(sameDesign(plain, D::forType(id, 0.3f, 0.1f, 0.8f, false, 0))) << id;
    }
  }
  // A load of 0 means the default of 500 kilohms. The next check fixes that types 15 and 20 share
  // one recipe.
  EXPECT_TRUE(sameDesign(D::forType(19, 0.3f, 0.6f, 0.8f, false, 0), D::forType(19, 0.3f, 0.6f, 0.8f, false, 500e3f)));
  EXPECT_TRUE(sameDesign(design(15, 3), design(20, 3)));
}

TEST(TonestackRecipes, LorimerVariantLoad) {
  const D d = D::forType(12, 0.5f, 0.5f, 0.5f, true, 0);
  // Treble section: high(RL || Rt, 47 nF) with RL = 220 k || 500 k.
  EXPECT_NEAR(d.sections[0].fR1, qelParallel(152777.8f, 250e3f), 1.0);
  EXPECT_EQ(d.sections[0].fC1, 47e-9f);
  // Mid gain carries the level correction of -3.97 dB.
  const double k = (152777.8 - 500e3) * 4 / 350e3;
  EXPECT_NEAR(k, -3.97, 0.005);
  // The correction is about 0.632 and the divider 12.5 / 80.5 about 0.155, so the gain comes to
  // roughly 0.098.
  EXPECT_NEAR(d.sections[2].fGain, std::exp(k / 8.656) * 12.5e3 / (12.5e3 + 68e3), 1e-5);
}

TEST(TonestackTapers, Values) {
  struct Row {
    const char* name;
    float (*taper)(float);
    float x;
    float expected;
  };
  // The input is limited to 0 to 1 before the curve is applied. The log tapers reach 0 at the
  // bottom, but the power tapers do not: power03 follows 0.09 to the power (1 - x), which is 0.09
  // at 0 and 0.3 at one half.
  const Row rows[] = {
      {"log5 0", D::taperLog5, 0, 0},          {"log5 half", D::taperLog5, 0.5f, 0.3008f},
      {"log5 1", D::taperLog5, 1, 1},          {"log1000 0", D::taperLog1000, 0, 0},
      {"log1000 half", D::taperLog1000, 0.5f, 0.1002f}, {"log1000 1", D::taperLog1000, 1, 1},
      {"power03 0", D::taperPower03, 0, 0.09f}, {"power03 half", D::taperPower03, 0.5f, 0.3f},
      {"power01 1", D::taperPower01, 1, 1},     {"log5 past end", D::taperLog5, 1.5f, 1},
      {"log1000 past end", D::taperLog1000, 1.01f, 1}, {"log5 below", D::taperLog5, -0.5f, 0},
      {"power below", D::taperPower03, -2, 0.09f},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.taper(r.x), r.expected, 5e-5) << r.name;
}

TEST(TonestackRecipes, ControlsFarOutsideRangeStayFinite) {
  for (int32_t id = 0; id <= 22; ++id) {
    // These become -3, 1.3 and 100000 on the 0 to 1 scale. forType() is called directly here,
    // without the limiting that the tone stack applies to its knobs.
    for (float c : {-30.0f, 13.0f, 1e6f}) {
      const D d = design(id, c);
      for (int i = 0; i < d.count; ++i) {
        EXPECT_TRUE(std::isfinite(d.sections[i].fGain)) << id << " " << c;
        EXPECT_TRUE(std::isfinite(d.sections[i].fR1) && std::isfinite(d.sections[i].fR2)) << id << " " << c;
      }
    }
  }
}

TEST(Breakpoints, BothDirections) {
  const qelBreakpoint up[] = {{0, 10}, {1, 20}, {3, 0}};
  const qelBreakpoint down[] = {{3, 0}, {1, 20}, {0, 10}};
  struct Row {
    float x, expected;
  };
  // Points may be listed in rising or falling x, and beyond either end the end value holds. At x =
  // 2, halfway between (1, 20) and (3, 0), the result is 10.
  for (const Row& r : {Row{-1, 10}, Row{0, 10}, Row{0.5f, 15}, Row{1, 20}, Row{2, 10}, Row{3, 0}, Row{9, 0}}) {
    EXPECT_FLOAT_EQ(qelInterpolateBreakpoints(up, r.x), r.expected) << r.x;
    EXPECT_FLOAT_EQ(qelInterpolateBreakpoints(down, r.x), r.expected) << r.x;
  }
}

TEST(TonestackTypes, ListOrder) {
  ASSERT_EQ(getTonestackTypeCount(), 22);
  // The position in the list is not the id: position 0 holds id 9, and id 22 sits at position 21.
  // Code that stores a selection must therefore store the id, since the list may be reordered for
  // display.
  const int32_t order[] = {9, 0, 1, 7, 8, 5, 6, 4, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22};
  std::set<std::string> names;
  for (int i = 0; i < 22; ++i) {
    ASSERT_NE(getTonestackType(i), nullptr);
    EXPECT_EQ(getTonestackType(i)->id, order[i]);
    names.insert(getTonestackType(i)->name);
    // Every listed type must have a recipe, otherwise choosing it would give silence.
    EXPECT_GT(design(order[i], 5).count, 0) << order[i];
  }
  EXPECT_EQ(names.size(), 22u);
  EXPECT_STREQ(getTonestackType(5)->name, "Flathill \"Orange\"");
  EXPECT_EQ(getTonestackType(22), nullptr);
  EXPECT_EQ(getTonestackType(-1), nullptr);
}

}  // namespace
