/*
 * Sets the fallbacks first, then replaces name and identifier only where the platform gave a text,
 * so an empty field leaves "Error" or the empty text standing.
 */
#include "framework/qelProcessorInfo.h"

#include "platform/qelPlatformCpu.h"

namespace {
constexpr size_t kMaxField = 250;  // the longest value the description ever carried
}

void qelGetProcessorInfo(std::string& name, std::string& identifier, std::string& extra) {
  name = "Error";
  identifier.clear();
  extra = "Linux";
  const qelProcessorDescription found = qelPlatformProcessorDescription();
  if (!found.nameString.empty()) name = found.nameString.substr(0, kMaxField);
  if (!found.identifier.empty()) identifier = found.identifier.substr(0, kMaxField);
}
