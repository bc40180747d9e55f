#pragma once

// Checks a model's recorded Tweak pages against a table: kind, label, record offset in
// the model's block (-1: none), column; pictures by their file (no label: the arrow);
// tube pages with the pentode icon exactly where the label is "Output stage".

#include "dsp/tube/qelTubeStageParams.h"
#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct qelExpectedTweakPage {
  int32_t kind;
  const char* label;
  int64_t offset;
  int32_t column;
};

template <size_t N>
void qelExpectTweakPages(const qelTweakPageRecorder& rec, const void* block, size_t size,
                         const qelExpectedTweakPage (&expected)[N]) {
  ASSERT_EQ(rec.pages.size(), N);
  for (size_t i = 0; i < N; ++i) {
    const qelRecordedTweakPage& p = rec.pages[i];
    EXPECT_EQ(p.kind, expected[i].kind) << i;
    EXPECT_EQ(p.label, expected[i].label) << i;
    EXPECT_EQ(p.offsetIn(block, size), expected[i].offset) << i;
    EXPECT_EQ(p.column, expected[i].column) << i;
    if (p.kind == TWEAK_PAGE_BITMAP) {
      const std::string want = p.label.empty()               ? "tweak_arrow_right.png"
                               : p.label == "Channel merge" ? "tweak_add_2.png"
                                                            : "tweak_gain.png";
      EXPECT_EQ(p.file, want) << i;
    }
    if (p.kind == TWEAK_PAGE_TUBE) {
      EXPECT_EQ(static_cast<const qelTubeStageParams*>(p.object)->iCircuit != 0, p.label == "Output stage") << i;
    }
  }
}
