#pragma once

// One entry of the parameter and MIDI map. Presets store the same four words.

#include <cstdint>
#include <list>

struct qelParamMapEntry {
  int32_t iModule;      // chain index of the holder; negative for an engine-level parameter
  int32_t iCode;        // stock parameter code
  int32_t iMidiKind;    // status AND 0xF0 of the assigned message, -1 none
  int32_t iMidiNumber;  // first data byte of the assigned message, -1 any

  bool operator==(const qelParamMapEntry&) const = default;

  // The kind a map entry keeps for a status byte, or for a kind stored with its channel
  // bits (as a learn once stored them): the routing compares kinds whatever the channel,
  // so an entry with channel bits would match no message. A negative kind stays as it is.
  static constexpr int32_t kindOf(int32_t status) { return status >= 0 ? status & 0xF0 : status; }
};
static_assert(sizeof(qelParamMapEntry) == 16);

using qelParamMap = std::list<qelParamMapEntry>;
