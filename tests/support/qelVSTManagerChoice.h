#pragma once

// The user chooses a file in the plug-in manager of a plug-in host module's panel: the
// manager answers that path, and the module loads it.

#include "engine/qelParamCodes.h"
#include "modules/vsthost/vsthost.h"

#include <string>

inline void qelChooseInManager(vsthost<float, 0>& module, const std::string& path) {
  qelVSThost::setManagerRunner([path](qelWindowHandle, bool*) { return path; });
  module.setBool(qelParamCode::kPluginManage, true);
  qelVSThost::setManagerRunner(nullptr);
}
