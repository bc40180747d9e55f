#pragma once

// The frame traits that every power amp and every preamp of the maker's model lines
// share (see qelcModelFrame.h): mono, no cabinet of their own, listed under their
// category. A model's traits derive from one of these and add their type name.

#include <cstdint>

template <typename S, int32_t Category>
struct qelLineModelTraits {
  using State = S;
  static constexpr int32_t kCategory = Category;
  static constexpr int32_t kRegistryCategory = Category;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
};

template <typename S>
using qelPowerAmpTraits = qelLineModelTraits<S, 2>;
template <typename S>
using qelPreampTraits = qelLineModelTraits<S, 0>;
