#pragma once

// The stored block of the parametric equalisers: the enable words of all bands, then
// their second-order words, then one filter record per band, then a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

template <int Bands, int ReservedBytes>
struct qelParametricEqState {
  int32_t enable[Bands];       // 2006 = band on
  int32_t secondOrder[Bands];  // 2006 = the band runs its second-order section
  qelFilterSettingsSlot band[Bands];
  uint8_t reserved[ReservedBytes];
};

using qelFx01State = qelParametricEqState<3, 64>;
static_assert(sizeof(qelFx01State) == 196);
static_assert(offsetof(qelFx01State, secondOrder) == 12);
static_assert(offsetof(qelFx01State, band) == 24);
static_assert(offsetof(qelFx01State, reserved) == 132);

using qelEq8State = qelParametricEqState<8, 24>;
static_assert(sizeof(qelEq8State) == 376);
static_assert(offsetof(qelEq8State, secondOrder) == 32);
static_assert(offsetof(qelEq8State, band) == 64);
static_assert(offsetof(qelEq8State, reserved) == 352);
