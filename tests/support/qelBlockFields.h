#pragma once

// A stored block checked field by field at the byte offsets of its stored format, from
// a table of {field, offset, value}: what presets and banks carry, whatever the record's
// struct calls its members.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>
#include <vector>

struct qelBlockField {
  const char* name;
  size_t offset;
  std::variant<int32_t, float> value;  // a 32-bit word or an IEEE single, little-endian
};

// Bytes that hold zero.
struct qelBlockZeros {
  const char* name;
  size_t offset, size;
};

inline void qelExpectBlockFields(const std::vector<uint8_t>& block, std::span<const qelBlockField> fields) {
  for (const qelBlockField& f : fields) {
    ASSERT_LE(f.offset + 4, block.size()) << f.name;
    if (const int32_t* word = std::get_if<int32_t>(&f.value)) {
      int32_t stored;
      std::memcpy(&stored, &block[f.offset], 4);
      EXPECT_EQ(stored, *word) << f.name << " at " << f.offset;
    } else {
      float stored;
      std::memcpy(&stored, &block[f.offset], 4);
      EXPECT_EQ(stored, std::get<float>(f.value)) << f.name << " at " << f.offset;
    }
  }
}

inline void qelExpectBlockZeros(const std::vector<uint8_t>& block, std::span<const qelBlockZeros> ranges) {
  for (const qelBlockZeros& z : ranges) {
    ASSERT_LE(z.offset + z.size, block.size()) << z.name;
    size_t nonZero = 0;
    for (size_t i = z.offset; i < z.offset + z.size; ++i) nonZero += block[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonZero, 0u) << z.name << " at " << z.offset << ", " << z.size << " bytes";
  }
}

// One shaping slot of the signal in/out record.
struct qelSignalIOSlot {
  float frequency, gain, Q, level;
  int32_t type;
};

// The slots as the signal in/out defaults write them: three input slots, then three
// output slots, all gains and levels 0 dB.
inline constexpr std::array<qelSignalIOSlot, 6> kDefaultSignalIOSlots = {{{160.0f, 0.0f, 0.5f, 0.0f, 2},
                                                                          {550.0f, 0.0f, 0.4f, 0.0f, 1},
                                                                          {4250.0f, 0.0f, 0.5f, 0.0f, 3},
                                                                          {50.0f, 0.0f, 0.5f, 0.0f, 2},
                                                                          {750.0f, 0.0f, 0.4f, 0.0f, 1},
                                                                          {4250.0f, 0.0f, 0.5f, 0.0f, 3}}};

// The 244-byte signal in/out record at `offset`: the input level, the six slots (36 bytes
// apart from byte 4) and their six switch words from byte 220, all off.
inline std::vector<qelBlockField> qelSignalIOFields(size_t offset, float inputLevel,
                                                    const std::array<qelSignalIOSlot, 6>& slots) {
  std::vector<qelBlockField> fields = {{"signal input level", offset, inputLevel}};
  for (size_t k = 0; k < slots.size(); ++k) {
    const size_t at = offset + 4 + 36 * k;
    fields.push_back({"signal slot frequency", at, slots[k].frequency});
    fields.push_back({"signal slot gain", at + 4, slots[k].gain});
    fields.push_back({"signal slot Q", at + 8, slots[k].Q});
    fields.push_back({"signal slot level", at + 12, slots[k].level});
    fields.push_back({"signal slot type", at + 16, slots[k].type});
    fields.push_back({"signal slot switch", offset + 220 + 4 * k, 0});
  }
  return fields;
}

// The power supply record as the amps' defaults write it, at base.
inline std::vector<qelBlockField> qelPowerSupplyDefaultFields(size_t base) {
  return {{"supply template", base, 4},
          {"supply start charged", base + 4, 0},
          {"supply drain", base + 8, 0.02f},
          {"supply charge speed", base + 12, 0.0008f},
          {"supply capacitor", base + 16, 5.0f},
          {"supply influence marker", base + 20, 2006},
          {"supply influence", base + 24, 0.1f}};
}
