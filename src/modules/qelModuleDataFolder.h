#pragma once

// Where a module finds the files its presets name by a relative path (impulses,
// reverbs): a folder such as "/reverbs/" under the data directory when the data
// directory holds it, else under the shipped data beside the program. The result
// ends with '/'; it is empty only when neither directory is known.

#include <string>

std::string qelModuleDataFolder(const std::string& folder);
