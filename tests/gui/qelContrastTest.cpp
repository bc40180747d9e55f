/*
 * Checks the contrast ratio on known pairs, then the choice of text colour built on it: text that
 * stands out enough is kept, and other text becomes black or white. The order of the two colours
 * does not matter to the ratio.
 */
#include "gui/skin/qelContrast.h"

#include <gtest/gtest.h>
#include <wx/gdicmn.h>

TEST(Contrast, RatiosOfKnownPairs) {
  // White over black is (1 + 0.05) / (0 + 0.05) = 21, the largest possible ratio.
  EXPECT_NEAR(qelContrastRatio(*wxBLACK, *wxWHITE), 21.0, 1e-9);
  EXPECT_NEAR(qelContrastRatio(*wxWHITE, *wxBLACK), 21.0, 1e-9);
  EXPECT_NEAR(qelContrastRatio(wxColour(118, 118, 118), *wxWHITE), 4.54, 0.01);
  EXPECT_NEAR(qelContrastRatio(wxColour(40, 50, 60), wxColour(40, 50, 60)), 1.0, 1e-9);
}

TEST(Contrast, AReadableColourIsKeptAnUnreadableOneReplaced) {
  const struct {
    wxColour text, background, expected;
  } rows[] = {
      {wxColour(228, 226, 214), wxColour(14, 15, 18), wxColour(228, 226, 214)},  // light on dark: kept
      {wxColour(190, 190, 190), *wxWHITE, *wxBLACK},                             // light grey on white
      {wxColour(250, 250, 250), *wxWHITE, *wxBLACK},                             // near-white on white
      {wxColour(60, 60, 60), wxColour(20, 20, 20), *wxWHITE},                    // dim grey on black
  };
  for (const auto& row : rows) {
    EXPECT_EQ(qelReadableTextColour(row.text, row.background), row.expected);
    // Holds for replaced colours as well as kept ones, so the fallback must itself reach the
    // minimum.
    EXPECT_GE(qelContrastRatio(qelReadableTextColour(row.text, row.background), row.background), kQelMinTextContrast);
  }
}
