#pragma once

// The frame traits that every power amp and every preamp of the maker's model lines
// share (see qelcModelFrame.h): mono, no cabinet of their own. A model's traits derive
// from one of these and add their type name.

#include <cstdint>

template <typename S>
struct qelPowerAmpTraits {
  using State = S;
  static constexpr int32_t kCategory = 2;
  static constexpr int32_t kRegistryCategory = 2;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
};

template <typename S>
struct qelPreampTraits {
  using State = S;
  static constexpr int32_t kCategory = 0;
  static constexpr int32_t kRegistryCategory = 0;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
};
