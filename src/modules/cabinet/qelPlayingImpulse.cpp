/*
 * Keeps a byte copy of the last loaded name field, which restore compares with the caller's block
 * and writes back.
 */
#include "modules/cabinet/qelPlayingImpulse.h"

#include <cstring>

void qelPlayingImpulse::loaded(const void* field, size_t size, int32_t relative) {
  const auto* bytes = static_cast<const uint8_t*>(field);
  m_field.assign(bytes, bytes + size);
  m_iRelative = relative;
  m_bPlaying = true;
}

void qelPlayingImpulse::none() {
  m_field.clear();
  m_bPlaying = false;
}

bool qelPlayingImpulse::restore(void* field, size_t size, int32_t& relative) const {
  // Equal sizes keep the compare and copy below within m_field.
  if (!m_bPlaying || size != m_field.size()) return false;
  // Bytes after the name's terminator count as a change too.
  if (relative == m_iRelative && std::memcmp(field, m_field.data(), size) == 0) return false;
  std::memcpy(field, m_field.data(), size);
  relative = m_iRelative;
  return true;
}
