#pragma once

// zlib packing of plug-in chunks for the stored block. GUI thread only (allocates).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class qelVSTStateCodec {
 public:
  // An inflated chunk larger than this is taken as damaged.
  static constexpr size_t kMaxInflatedBytes = 16u * 1024u * 1024u;

  // The zlib stream (with header, default level) of the bytes; empty when compression failed.
  static std::vector<uint8_t> compress(const uint8_t* data, size_t size);
  // Inflates a zlib or gzip stream. A stream damaged part way gives what inflated before
  // the damage; one that inflates beyond the cap gives nothing (nullopt).
  static std::optional<std::vector<uint8_t>> inflate(const uint8_t* data, size_t size,
                                                     size_t cap = kMaxInflatedBytes);
};
