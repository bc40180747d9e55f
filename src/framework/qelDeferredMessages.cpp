/*
 * Keeps pending messages in one process-wide list behind one mutex, filled from different threads
 * and emptied by the GUI thread in a single swap.
 */
#include "framework/qelDeferredMessages.h"

#include "framework/qelMessage.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex& queueLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::pair<int32_t, std::string>>& queue() {
  static std::vector<std::pair<int32_t, std::string>> q;
  return q;
}

}  // namespace

void qelDeferMessage(int32_t style, const std::string& text) {
  std::lock_guard<std::mutex> guard(queueLock());
  for (const auto& waiting : queue())
    if (waiting.first == style && waiting.second == text) return;
  queue().emplace_back(style, text);
}

int32_t qelShowDeferredMessages() {
  std::vector<std::pair<int32_t, std::string>> shown;
  {
    // Only the swap happens under the mutex, so a message deferred while a box is open does not
    // block; it waits for the next call.
    std::lock_guard<std::mutex> guard(queueLock());
    shown.swap(queue());
  }
  for (const auto& [style, text] : shown) qelMessage(style, "%s", text.c_str());
  return static_cast<int32_t>(shown.size());
}

int32_t qelDeferredMessageCount() {
  std::lock_guard<std::mutex> guard(queueLock());
  return static_cast<int32_t>(queue().size());
}
