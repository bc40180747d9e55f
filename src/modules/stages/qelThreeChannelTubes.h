#pragma once

// The nine tube stages of the maker's three-channel amplifiers, in the order of their
// records, with the labels of their Tweak pages.

#include <cstdint>

enum qelThreeChannelTube : int32_t {
  kTubeV1A,
  kTubeV1B,
  kTubeV2A,
  kTubeV2B,
  kTubeV3A,
  kTubeV3B,
  kTubeLtpPositive,
  kTubeLtpNegative,
  kTubeOutput,
  kThreeChannelTubes
};

inline constexpr const char* kThreeChannelTubeLabels[kThreeChannelTubes] = {
    "Triode (V1A)", "Triode (V1B)",         "Triode (V2A)",         "Triode (V2B)", "Triode (V3A)",
    "Triode (V3B)", "LTP (Positive input)", "LTP (Negative input)", "Output stage"};
