#pragma once

// The processor description that the module benchmark writes beside its results.

#include <string>

// name and identifier come from the platform's processor description; "Error" and
// an empty text when it cannot be read. extra names the platform.
void qelGetProcessorInfo(std::string& name, std::string& identifier, std::string& extra);
