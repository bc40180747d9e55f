#include "modules/qelPrepareHolds.h"

#include <cstdint>
#include <cstring>

namespace {

thread_local qelPrepareHolds* t_innermost = nullptr;

}  // namespace

qelPrepareHolds::qelPrepareHolds(const void* view, void* lastHeld, size_t size)
    : m_view(static_cast<const unsigned char*>(view)),
      m_lastHeld(static_cast<unsigned char*>(lastHeld)),
      m_size(size),
      m_outer(t_innermost) {
  t_innermost = this;
}

qelPrepareHolds::~qelPrepareHolds() {
  // A prepare left by an exception may close out of order: unlink this one wherever it is.
  for (qelPrepareHolds** p = &t_innermost; *p != nullptr; p = &(*p)->m_outer)
    if (*p == this) {
      *p = m_outer;
      return;
    }
}

void qelPrepareHolds::held(const void* at, size_t bytes) {
  const qelPrepareHolds* open = t_innermost;
  if (open == nullptr) return;
  const auto* b = static_cast<const unsigned char*>(at);
  // Compared as addresses: a record elsewhere (a copy on the stack) is no part of the view.
  const auto first = reinterpret_cast<std::uintptr_t>(open->m_view);
  const auto from = reinterpret_cast<std::uintptr_t>(b);
  if (from < first || bytes > open->m_size || from - first > open->m_size - bytes) return;
  std::memcpy(open->m_lastHeld + (from - first), b, bytes);
}
