#pragma once

// The libraries an ELF shared library names as needed (its dynamic section's DT_NEEDED
// entries), read from the file without loading it: 32 and 64 bit, either byte order.
// Only the headers, the dynamic segment and the names are read; every offset and count
// the file gives is checked against the file first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class qelElfNeeded {
 public:
  // Entries read at most; far above any real library's.
  static constexpr uint64_t kMaxDynamicEntries = 65536;
  // Longest name taken; a longer one is no library name.
  static constexpr uint64_t kMaxNameBytes = 4096;

  // The needed names in the file's order; none when the file is no ELF library this
  // reader understands (not ELF, cut short, offsets outside the file).
  static std::optional<std::vector<std::string>> read(const std::string& path);
  // The same for an ELF image held in memory.
  static std::optional<std::vector<std::string>> parse(const uint8_t* data, uint64_t size);
};
