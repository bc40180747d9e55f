#pragma once

// The size of a modelled speaker cabinet, as a module keeps it in its parameter block.

struct qelCabinetBoxSettings {
  float height;
  float width;
  float depth;
};
static_assert(sizeof(qelCabinetBoxSettings) == 12);
