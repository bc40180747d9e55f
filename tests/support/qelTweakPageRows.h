#pragma once

// A module's expected Tweak list as a table: kind, label, record offset in the module's
// block (-1 for none) and column, checked against what the recorder saw.

#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

struct qelTweakPageRow {
  int32_t kind;
  const char* label;
  int64_t offset;
  int32_t column;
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
  }
}
