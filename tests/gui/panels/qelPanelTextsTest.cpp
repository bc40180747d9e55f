/*
 * Checks the exact wording of the tips and names for delays, file loading, VST products, filter
 * types and graphic equaliser bands. The tests pass plain values straight to the text functions
 * and compare the returned strings, so no panel or module is built. Rows of ordinary readings
 * stand beside non-finite, negative and out-of-range ones. The literal-tip test goes a stage
 * further and runs the composed text through the control formatter.
 */
#include "gui/controls/qelSafeFormat.h"
#include "gui/panels/effects/qelEffectTexts.h"
#include "gui/panels/equaliser/qelEqualiserTexts.h"
#include "gui/panels/qelLiteralTip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// BeforeFirst returns the whole text when there is no newline, so this also suits one-line tips.
std::string firstLine(const wxString& text) { return text.BeforeFirst('\n').utf8_string(); }

TEST(DelayTip, NamesMillisecondsAndTempo) {
  const struct {
    float ms;
    const char* line;
  } rows[] = {
      {500.0f, "Delay: 500 ms (120 BPM)"}, {700.0f, "Delay: 700 ms (86 BPM)"},
      {333.0f, "Delay: 333 ms (180 BPM)"}, {1000.0f, "Delay: 1000 ms (60 BPM)"},
      {1.0f, "Delay: 1 ms (60000 BPM)"},   {70.0f, "Delay: 70 ms (857 BPM)"},
      {70.6f, "Delay: 71 ms (850 BPM)"},
  };
  for (const auto& r : rows) {
    const wxString tip = qelDelayTipText(r.ms);
    EXPECT_EQ(firstLine(tip), r.line) << r.ms;
    EXPECT_EQ(tip.AfterFirst('\n').utf8_string(), "(Press and hold SHIFT for greater precision.)");
  }
}

TEST(DelayTip, NoTempoWithoutADelay) {
  // 60000 / 0 has no meaning: the tip names the delay and no BPM figure.
  const struct {
    float ms;
    const char* line;
  } rows[] = {{0.0f, "Delay: 0 ms"},
              {-5.0f, "Delay: -5 ms"},
              {std::numeric_limits<float>::quiet_NaN(), "Delay: 0 ms"},
              {-std::numeric_limits<float>::infinity(), "Delay: 0 ms"}};
  // A finite negative delay keeps its number, while NaN and minus infinity are shown as 0 ms.
  for (const auto& r : rows) EXPECT_EQ(firstLine(qelDelayTipText(r.ms)), r.line) << r.ms;
}

TEST(LiteralTip, ComposedTextShowsAsWrittenThroughTheControlFormatter) {
  // A data directory with "%d" in its name: the tip must not format the control's value into it.
  const wxString tip = qelLoadTipText(true, "/home/a%d%s%%b");
  EXPECT_EQ(qelSafeFormat(qelLiteralTip(tip), 42.0, "dB"), tip);
  EXPECT_NE(qelSafeFormat(tip, 42.0, "dB"), tip);  // what would go wrong without it
  EXPECT_EQ(qelSafeFormat(qelLiteralTip("High shelf"), 9.0), "High shelf");
}

TEST(LoadTip, JoinsHeadDataDirectoryFolderAndTail) {
  EXPECT_EQ(qelLoadTipText(false, "/opt/t").utf8_string(),
            "Load external *.wav file. (Only the file name will be stored in preset.)\n"
            "Please consider copying the file(s) or directory directly into\n\n/opt/t/reverbs\n\n"
            "instead of using \"Load\".");
  EXPECT_EQ(qelLoadTipText(true, "/opt/t").utf8_string(),
            "Load external *.wav IR file. (Only the file name will be stored in preset.)\n"
            "Please consider copying the file(s) or directory directly into\n\n/opt/t/impulses\n\n"
            "instead of using \"Load\".");
}

TEST(VstName, FallsBackToTheHostName) {
  EXPECT_EQ(qelVstProductName(""), "Tessaron VST host");
  EXPECT_EQ(qelVstProductName("Fuzz 100%d"), "Fuzz 100%d");
}

// Several type numbers share a name, 2, 8 and 10 being low shelves. Numbers on either side of 1 to
// 11 must give "Error" and not index past the names.
TEST(EqTypeName, TableOfFilterTypes) {
  const struct {
    int type;
    const char* name;
  } rows[] = {{1, "Equalizer"}, {2, "Low shelf"}, {8, "Low shelf"},  {10, "Low shelf"}, {3, "High shelf"},
              {9, "High shelf"}, {11, "High shelf"}, {4, "Low pass"}, {5, "High pass"}, {6, "Notch"},
              {7, "Band pass"}, {0, "Error"},       {12, "Error"},    {-1, "Error"},    {INT32_MIN, "Error"}};
  for (const auto& r : rows) EXPECT_EQ(qelEqTypeName(r.type), r.name) << r.type;
}

// Gain is rounded to one decimal and frequency to whole hertz, so -3.46 reads -3.5 and 115.4 reads
// 115. Non-finite values count as 0, and huge ones stop at a magnitude of 1000000000, which bounds
// the length of the tip.
TEST(GraphicEqTip, GainAndFrequency) {
  const struct {
    float gain, freq;
    const char* tip;
  } rows[] = {
      {0.0f, 115.0f, "0.0 dB (115 Hz)"},    {0.0f, 6200.0f, "0.0 dB (6200 Hz)"},
      {-3.46f, 500.0f, "-3.5 dB (500 Hz)"}, {0.04f, 115.4f, "0.0 dB (115 Hz)"},
      {std::nanf(""), INFINITY, "0.0 dB (0 Hz)"}, {1e30f, -1e30f, "1000000000.0 dB (-1000000000 Hz)"},
  };
  for (const auto& r : rows) EXPECT_EQ(qelGraphicEqTip(r.gain, r.freq).utf8_string(), r.tip);
}

}  // namespace
