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
    SCOPED_TRACE(i);
    EXPECT_EQ(pages.pages[i].kind, rows[i].kind);
    EXPECT_EQ(pages.pages[i].label, rows[i].label);
    EXPECT_EQ(pages.pages[i].offsetIn(block, size), rows[i].offset);
    EXPECT_EQ(pages.pages[i].column, rows[i].column);
    if (rows[i].file != nullptr) {
      EXPECT_EQ(pages.pages[i].file, rows[i].file);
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
