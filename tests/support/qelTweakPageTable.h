#pragma once

// Checks a module's recorded Tweak pages against a table: kind, label, the record's
// offset in the module's block (-1: none), column and, where given, the picture file.
// Every tube, supply and shaping page reaches a running stage; pictures and tone stacks
// take the dialog's automatic position.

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
void qelExpectTweakPages(const qelTweakPageRecorder& pages, const qelTweakPageRow (&rows)[N], const void* block,
                         size_t size) {
  ASSERT_EQ(pages.pages.size(), N);
  for (size_t i = 0; i < N; ++i) {
    const qelRecordedTweakPage& p = pages.pages[i];
    SCOPED_TRACE(testing::Message() << "page " << i << " " << rows[i].label);
    EXPECT_EQ(p.kind, rows[i].kind);
    EXPECT_EQ(p.label, rows[i].label);
    EXPECT_EQ(p.offsetIn(block, size), rows[i].offset);
    EXPECT_EQ(p.column, rows[i].column);
    if (rows[i].file != nullptr) {
      EXPECT_EQ(p.file, rows[i].file);
    }
    if (p.kind == TWEAK_PAGE_TUBE || p.kind == TWEAK_PAGE_POWER_SUPPLY || p.kind == TWEAK_PAGE_SIGNAL_IO) {
      EXPECT_NE(p.stage, nullptr);
    }
    if (p.kind == TWEAK_PAGE_BITMAP || p.kind == TWEAK_PAGE_TONESTACK) {
      EXPECT_EQ(p.x, -1);
      EXPECT_EQ(p.y, -1);
    }
  }
}
