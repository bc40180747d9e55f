#pragma once

// The name field and relative-path switch a module's playing impulse was loaded from. A
// refused load keeps the impulse that plays, so it puts these back into the module's
// block: the panel shows, and the chain saves, the impulse that plays, never the refused
// one (which would leave the module without an impulse at the next start). Load time only.

#include <cstddef>
#include <cstdint>
#include <vector>

class qelPlayingImpulse {
 public:
  // The load from this field (size bytes) and switch succeeded: its impulse plays.
  void loaded(const void* field, size_t size, int32_t relative);
  // No impulse plays (a new convolver, or a failed load that had nothing to keep).
  void none();
  // Writes back the field and switch of the impulse that plays; false, writing nothing,
  // when none plays or the block has changed in neither.
  bool restore(void* field, size_t size, int32_t& relative) const;

 private:
  std::vector<uint8_t> m_field;
  int32_t m_iRelative = 0;
  bool m_bPlaying = false;
};
