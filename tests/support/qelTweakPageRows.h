#pragma once

// A module's expected Tweak list as a table: kind, label, record offset in the module's
// block (-1 for none), column and, where given, the picture file, checked against what
// the recorder saw. What a table does not hold (stages, options, counts) the test checks
// beside it.

#include "dsp/tube/qelTubeStageParams.h"
#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

// The pictures the model pages show between their stages.
inline constexpr const char* kTweakArrowPicture = "tweak_arrow_right.png";
inline constexpr const char* kTweakGainPicture = "tweak_gain.png";

struct qelTweakPageRow {
  int32_t kind;
  const char* label;
  int64_t offset;
  int32_t column;
  const char* file = nullptr;  // unchecked when null
};

template <size_t N>
void qelExpectTweakPages(const qelTweakPageRecorder& pages, const void* block, size_t size,
                         const qelTweakPageRow (&rows)[N]) {
  ASSERT_EQ(pages.pages.size(), N);
  for (size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(testing::Message() << "page " << i << " " << rows[i].label);
    EXPECT_EQ(pages.pages[i].kind, rows[i].kind);
    EXPECT_EQ(pages.pages[i].label, rows[i].label);
    EXPECT_EQ(pages.pages[i].offsetIn(block, size), rows[i].offset);
    EXPECT_EQ(pages.pages[i].column, rows[i].column);
    if (rows[i].file != nullptr) {
      EXPECT_EQ(pages.pages[i].file, rows[i].file);
    }
  }
}

// A model's pages: the table as above; every tube, supply and signal page reaches a
// running stage, and pictures and tone stacks take the dialog's automatic position.
template <size_t N>
void qelExpectModelTweakPages(const qelTweakPageRecorder& pages, const void* block, size_t size,
                              const qelTweakPageRow (&rows)[N]) {
  qelExpectTweakPages(pages, block, size, rows);
  for (size_t i = 0; i < pages.pages.size(); ++i) {
    const qelRecordedTweakPage& p = pages.pages[i];
    SCOPED_TRACE(testing::Message() << "page " << i << " " << p.label);
    if (p.kind == TWEAK_PAGE_TUBE || p.kind == TWEAK_PAGE_POWER_SUPPLY || p.kind == TWEAK_PAGE_SIGNAL_IO) {
      EXPECT_NE(p.stage, nullptr);
    }
    if (p.kind == TWEAK_PAGE_BITMAP || p.kind == TWEAK_PAGE_TONESTACK) {
      EXPECT_EQ(p.x, -1);
      EXPECT_EQ(p.y, -1);
    }
  }
}

// Model pages: a tube page shows the pentode icon exactly where its label is "Output stage".
inline void qelExpectPentodeOnlyOnTheOutputStage(const qelTweakPageRecorder& pages) {
  for (size_t i = 0; i < pages.pages.size(); ++i) {
    const qelRecordedTweakPage& p = pages.pages[i];
    if (p.kind != TWEAK_PAGE_TUBE) continue;
    EXPECT_EQ(static_cast<const qelTubeStageParams*>(p.object)->iCircuit != 0, p.label == "Output stage") << i;
  }
}
