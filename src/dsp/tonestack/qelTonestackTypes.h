#pragma once

// The stack types in the order the tone-stack editor lists them.

#include <cstdint>

struct qelTonestackTypeEntry {
  int32_t id;
  const char* name;
};

int getTonestackTypeCount();
// Entry at a list position; positions outside the list give nullptr.
const qelTonestackTypeEntry* getTonestackTypeEntry(int position);
