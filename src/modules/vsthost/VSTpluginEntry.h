#pragma once

// One library file a plug-in scan found, with what its probe learnt.

#include <cstdint>
#include <string>

struct VSTpluginEntry {
  std::string sName;       // the probe's name; the base name for a file whose probe crashed
  std::string sPath;       // full path of the library file
  uint32_t iID = 0;        // VST unique id; 0xFFFFFFFF probe crashed, 0xFFFFFFFE no plug-in
  bool bEnabled = false;   // the probe succeeded: usable without asking
  std::string sReason{};   // why a plug-in that opened cannot be used; empty for every other outcome
};
