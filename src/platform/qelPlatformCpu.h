#pragma once

#include <string>

// Stand-in for the registry key "Hardware\Description\System\CentralProcessor\0".
struct qelProcessorDescription {
  std::string nameString;  // "ProcessorNameString": the model name
  std::string identifier;  // "Identifier": family, model and stepping
};

// Reads /proc/cpuinfo; fields stay empty when it cannot be read.
qelProcessorDescription qelPlatformProcessorDescription();

// Parses the text of /proc/cpuinfo (first processor only).
qelProcessorDescription qelParseCpuInfo(const std::string& cpuinfo);
