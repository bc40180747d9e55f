/*
 * Draws the tuner's dial, its strobe and the separate strobe row into small in-memory bitmaps,
 * then checks pixels, colours, offsets and the note names asked for. The Tuner helper plays one
 * timer tick: begin takes the reading, the two draw calls paint it and end closes the frame. The
 * display carries state from tick to tick, so most tests here feed several readings in a fixed
 * order. Static helpers for wrapping, colour, readout and note steps are checked directly with
 * plain numbers.
 */
#include "gui/panels/utility/qelStrobeRow.h"
#include "gui/panels/utility/qelTunerDisplay.h"
#include "gui/panels/utility/qelTunerNotes.h"

#include "../qelSkinTestUtil.h"
#include "../qelWxTestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Blue, green, red, alpha as the store holds them.
Px rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

// The note names are drawn with the toolkit's fonts.
struct Tuner {
  // Tests skip themselves when the toolkit could not be started, as drawing names needs its fonts.
  Tuner() { started = qelStartWxForTests(); }
  bool started = false;
  qelTunerDisplay display;
  // All four bitmaps start plain white, so a pixel that differs from 255 has been drawn.
  qelBitmap dial = solid(200, 100, grey(255));
  qelBitmap dialBack = solid(200, 100, grey(255));
  qelBitmap strobe = solid(300, 70, grey(255));
  qelBitmap strobeBack = solid(300, 70, grey(255));
  // Notes whose names were requested, in order. An empty list proves that no name was looked up,
  // not merely that none was visible.
  std::vector<int> asked;
  // Starts at -1, which is outside the opacities expected below, so a tick that never stored a
  // result would show.
  float opacity = -1.0f;

  // Both drawings fall between begin and end and share one name callback, so a tick that shows
  // both names records the note twice.
  void tick(int note, float cents, float clarity) {
    auto name = [this](int32_t n) {
      asked.push_back(n);
      return wxString("E 2");
    };
    display.begin(note, cents, clarity);
    opacity = display.drawDial(dial, &dialBack, name);
    display.drawStrobe(strobe, &strobeBack, name);
    display.end();
  }
};

// The phase lives in -120 to 0 and a step outside is moved by 60: -121 becomes -61 and 5 becomes
// -55. Both ends are legal and stay put. Values too far out for one step, and non-finite ones,
// must still land in the range.
TEST(TunerDisplay, StrobePhaseWrapsOncePerTickAndStaysBounded) {
  EXPECT_FLOAT_EQ(qelTunerDisplay::wrapStrobe(-121.0f), -61.0f);
  EXPECT_FLOAT_EQ(qelTunerDisplay::wrapStrobe(5.0f), -55.0f);
  EXPECT_FLOAT_EQ(qelTunerDisplay::wrapStrobe(-120.0f), -120.0f);
  EXPECT_FLOAT_EQ(qelTunerDisplay::wrapStrobe(0.0f), 0.0f);
  for (float v : {1e30f, -1e30f, 12345.6f, -9999.0f, kNan, kInf, -kInf}) {
    const float w = qelTunerDisplay::wrapStrobe(v);
    EXPECT_TRUE(w >= -120.0f && w <= 0.0f) << v << " gave " << w;
  }
}

TEST(TunerDisplay, FirstTickDrawsAnInvisibleNeedleAndNoName) {
  Tuner t;
  if (!t.started) GTEST_SKIP();
  // The clarity is high here, so the missing name comes from this being the first tick and not
  // from a weak signal.
  t.tick(24, 0.0f, 5.0f);
  EXPECT_FLOAT_EQ(t.opacity, 0.0f);
  EXPECT_FALSE(t.display.dialNameShown());
  EXPECT_FALSE(t.display.strobeNameShown());
  EXPECT_TRUE(t.asked.empty());
}

TEST(TunerDisplay, RestingNeedleAndStillDimBarsBeforeAnyDetection) {
  Tuner t;
  if (!t.started) GTEST_SKIP();
  t.tick(0, 0.0f, 0.0f);
  t.tick(0, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(t.opacity, 0.5f);
  EXPECT_FALSE(t.display.dialNameShown());
  EXPECT_EQ(t.display.strobeColour(), wxColour(150, 70, 70));
  EXPECT_FLOAT_EQ(t.display.strobeOffset(), 0.0f);
  // The needle points straight up from the pivot (100, 95): a dark pixel at radius 50.
  EXPECT_LT(at(t.dial, 100, 45)[0], 200);
  // Bars at x = 0, 60, 120 ... rows 50 to 59, clipped 3 pixels inside the edges.
  EXPECT_EQ(at(t.strobe, 3, 55), rgb(150, 70, 70));
  EXPECT_EQ(at(t.strobe, 2, 55), grey(255));
  EXPECT_EQ(at(t.strobe, 14, 50), rgb(150, 70, 70));
  EXPECT_EQ(at(t.strobe, 15, 55), grey(255));
  EXPECT_EQ(at(t.strobe, 60, 59), rgb(150, 70, 70));
  EXPECT_EQ(at(t.strobe, 60, 60), grey(255));
}

TEST(TunerDisplay, SteadyClearReadingShowsNamesAndDrifts) {
  Tuner t;
  if (!t.started) GTEST_SKIP();
  t.tick(24, 10.0f, 2.0f);  // clear now, not before: no name
  EXPECT_TRUE(t.asked.empty());
  t.tick(24, 10.0f, 2.0f);
  EXPECT_TRUE(t.display.dialNameShown());
  EXPECT_TRUE(t.display.strobeNameShown());
  // One request comes from the dial and one from the strobe.
  EXPECT_EQ(t.asked, (std::vector<int>{24, 24}));
  EXPECT_EQ(t.display.strobeColour(), wxColour(255, 66, 66));
  const float before = t.display.strobeOffset();
  t.tick(24, 10.0f, 2.0f);
  // A deviation of 10 cents moves the bars by 5 a tick. If that passes 0, the wrap takes 60 off,
  // so the expected value has two forms.
  EXPECT_FLOAT_EQ(t.display.strobeOffset(), before + 5.0f > 0.0f ? before + 5.0f - 60.0f : before + 5.0f);
}

// Pitch is compared with the previous tick as 100 * note + cents. The ticks run 2400, 2400, 2355,
// 2520, 2580, and the last change of 60 is small enough for the dial's name but too large for the
// strobe's.
TEST(TunerDisplay, ChangeBetween50And90NamesOnTheDialOnly) {
  Tuner t;
  if (!t.started) GTEST_SKIP();
  t.tick(24, 0.0f, 2.0f);
  t.tick(24, 0.0f, 2.0f);
  t.asked.clear();
  t.tick(24, -45.0f, 2.0f);
  t.tick(25, 20.0f, 2.0f);  // 100 * 25 + 20 - (100 * 24 - 45) = 165: no name
  EXPECT_FALSE(t.display.dialNameShown());
  t.tick(25, 80.0f, 2.0f);  // change 60
  EXPECT_TRUE(t.display.dialNameShown());
  EXPECT_FALSE(t.display.strobeNameShown());
}

TEST(TunerDisplay, NoteOutsideTheTableNamesNothing) {
  // -1 and 96 are the first numbers outside the table. Four steady, clear ticks rule out the other
  // reasons for withholding a name.
  for (int note : {-1, 96, 500, INT32_MIN, INT32_MAX}) {
    Tuner t;
    if (!t.started) GTEST_SKIP();
    for (int i = 0; i < 4; ++i) t.tick(note, 0.0f, 10.0f);
    EXPECT_TRUE(t.asked.empty()) << note;
  }
}

TEST(TunerDisplay, WildReadingsKeepTheFrameDefined) {
  Tuner t;
  if (!t.started) GTEST_SKIP();
  // The same display is kept for all the values, so a NaN that got into the needle or the phase
  // would still be there on later ticks.
  for (float c : {kNan, kInf, -kInf, 1e30f, -1e30f}) {
    t.tick(24, c, kNan);
    t.tick(24, c, 1e30f);
    EXPECT_TRUE(std::isfinite(t.display.needle()));
    EXPECT_GE(t.display.strobeOffset(), -120.0f);
    EXPECT_LE(t.display.strobeOffset(), 0.0f);
  }
}

// Valid notes are 0 to 95. A start outside is brought back to the nearest end, and the INT32_MAX
// and INT32_MIN rows require that the step does not overflow.
TEST(TunerNotes, StepsStayInTheTable) {
  EXPECT_EQ(qelStepTunerNote(19, 1), 20);
  EXPECT_EQ(qelStepTunerNote(19, -1), 18);
  EXPECT_EQ(qelStepTunerNote(0, -1), 0);
  EXPECT_EQ(qelStepTunerNote(95, 1), 95);
  EXPECT_EQ(qelStepTunerNote(96, 1), 95);
  EXPECT_EQ(qelStepTunerNote(INT32_MAX, 1), 95);
  EXPECT_EQ(qelStepTunerNote(INT32_MIN, -1), 0);
  EXPECT_FALSE(qelIsTunerNote(96));
  EXPECT_TRUE(qelIsTunerNote(0));
}

// Each tick adds the cents, then moves by 30 if the result leaves -60 to 0. For 12 cents: 0 + 12 =
// 12 wraps to -18, then -6, then 6 wraps to -24. For -12 cents, -60 is still allowed and the next
// step, -72, wraps to -42.
TEST(StrobeRow, PhaseFollowsTheDeviation) {
  const struct {
    float cents;
    std::vector<float> offsets;
  } rows[] = {
      {12.0f, {-18.0f, -6.0f, -24.0f, -12.0f, 0.0f, -18.0f}},
      {-12.0f, {-12.0f, -24.0f, -36.0f, -48.0f, -60.0f, -42.0f}},
      {0.0f, {0.0f, 0.0f}},
  };
  for (const auto& r : rows) {
    float p = 0.0f;
    for (float expected : r.offsets) {
      p = qelStrobeRow::nextOffset(p, r.cents);
      EXPECT_FLOAT_EQ(p, expected) << r.cents;
    }
  }
}

TEST(StrobeRow, PhaseBoundedForAnyReading) {
  for (float c : {1e30f, -1e30f, 77.0f, -3001.5f, kNan, kInf, -kInf}) {
    float p = 0.0f;
    for (int i = 0; i < 5; ++i) {
      p = qelStrobeRow::nextOffset(p, c);
      EXPECT_TRUE(p >= -60.0f && p <= 0.0f) << c << " gave " << p;
    }
  }
}

// Brightness rises with clarity and stays at (255, 66, 66) once full; negative and NaN clarity
// give black. The readout drops the fraction towards zero, so -3.7 reads (-3), stops at 1000, and
// is empty when the clarity is 0.
TEST(StrobeRow, ColourAndReadoutFollowTheClarity) {
  EXPECT_EQ(qelStrobeRow::colourOf(0.0f), wxColour(0, 0, 0));
  EXPECT_EQ(qelStrobeRow::colourOf(10.0f), wxColour(76, 19, 19));
  EXPECT_EQ(qelStrobeRow::colourOf(33.4f), wxColour(255, 66, 66));
  EXPECT_EQ(qelStrobeRow::colourOf(1e30f), wxColour(255, 66, 66));
  EXPECT_EQ(qelStrobeRow::colourOf(kNan), wxColour(0, 0, 0));
  EXPECT_EQ(qelStrobeRow::colourOf(-5.0f), wxColour(0, 0, 0));
  EXPECT_EQ(qelStrobeRow::readout(-3.7f, 10.0f), "(-3)");
  EXPECT_EQ(qelStrobeRow::readout(0.4f, 10.0f), "(0)");
  EXPECT_EQ(qelStrobeRow::readout(12.0f, 0.0f), "");
  EXPECT_EQ(qelStrobeRow::readout(1e30f, 10.0f), "(1000)");
  EXPECT_EQ(qelStrobeRow::readout(kNan, 10.0f), "(0)");
}

TEST(StrobeRow, BarsAtTheEdgeAreClippedToTheInnerArea) {
  qelStrobeRow row;
  row.setOffset(-60.0f);
  qelBitmap s = solid(300, 26, grey(255));
  row.draw(s, nullptr, 0.0f, 10.0f);
  // Bars start at -60, -30, 0, 30: the third from column 3 to 14, rows 6 to 19.
  EXPECT_EQ(at(s, 3, 6), rgb(76, 19, 19));
  // A bar is 15 columns wide. The one starting at 0 covers columns 0 to 14, and clipping removes
  // its first three.
  EXPECT_EQ(at(s, 14, 19), rgb(76, 19, 19));
  EXPECT_EQ(at(s, 2, 6), grey(255));
  EXPECT_EQ(at(s, 15, 6), grey(255));
  EXPECT_EQ(at(s, 3, 20), grey(255));
  EXPECT_EQ(at(s, 30, 10), rgb(76, 19, 19));
}

TEST(StrobeRow, FadesTheLastFrameWithTheBackground) {
  qelStrobeRow row;
  qelBitmap s = solid(300, 26, grey(0));
  const qelBitmap back = solid(300, 26, grey(200));
  // The bitmap still holds the last frame, black here, and drawing blends the background over it
  // rather than replacing it.
  row.draw(s, &back, 0.0f, 0.0f);
  EXPECT_EQ(at(s, 20, 22), grey(150));  // 0.75 x 200 + 0.25 x 0, outside the bars
}

}  // namespace
