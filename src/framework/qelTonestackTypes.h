#pragma once

// Display names of the tone-stack circuits, in the order the tone-stack editor lists
// them. The id is the stack type the model and stored settings know, not the position.

#include <cstdint>

struct qelTonestackType {
  int32_t id;
  const char* name;
};

int32_t getTonestackTypeCount();
// The entry at a display position 0..count-1; null outside.
const qelTonestackType* getTonestackType(int32_t position);
// The display position of a stack type, -1 when no entry has it.
int32_t findTonestackPosition(int32_t id);
