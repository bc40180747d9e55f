#pragma once

// The stored block of the parametric equalisers: the enable words of all bands, then
// their second-order words, then one filter record per band, then a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

template <int Bands, int ReservedBytes>
struct qelParametricEqBlock {
  int32_t enable[Bands];       // 2006 = band on
  int32_t secondOrder[Bands];  // 2006 = the band runs its second-order section
  qelFilterSettingsSlot band[Bands];
  uint8_t reserved[ReservedBytes];
};

using qelFx01Block = qelParametricEqBlock<3, 64>;
static_assert(sizeof(qelFx01Block) == 196);
static_assert(offsetof(qelFx01Block, secondOrder) == 12);
static_assert(offsetof(qelFx01Block, band) == 24);
static_assert(offsetof(qelFx01Block, reserved) == 132);

using qelEq8Block = qelParametricEqBlock<8, 24>;
static_assert(sizeof(qelEq8Block) == 376);
static_assert(offsetof(qelEq8Block, secondOrder) == 32);
static_assert(offsetof(qelEq8Block, band) == 64);
static_assert(offsetof(qelEq8Block, reserved) == 352);
