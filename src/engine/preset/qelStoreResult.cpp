#include "engine/preset/qelStoreResult.h"

#include "framework/qelMessage.h"

namespace {
constexpr int32_t kStyleOkWarning = 0x104;
constexpr int32_t kStyleOkError = 0x204;
}  // namespace

void qelStoreResult::tell() const {
  if (box.empty()) return;
  qelMessage(stored() ? kStyleOkWarning : kStyleOkError, "%s", box.c_str());
}
