#pragma once

// One library file a plug-in scan found, with what its probe learnt.

#include <cstdint>
#include <string>

struct VSTpluginEntry {
  std::string sName;       // the probe's name; the base name for a file whose probe crashed
  std::string sPath;       // full path of the library file
  uint32_t iID = 0;        // VST unique id; 0xFFFFFFFF probe crashed, 0xFFFFFFFE no plug-in
  bool bEnabled = false;   // the probe succeeded: usable without asking
  std::string sReason{};   // why the file cannot be used (a refused plug-in, no plug-in, or a crash while it opened)
  bool bOpenCrashed{false}; // the program ended while it opened this plug-in: no chain loads it until it is chosen
  // The file as it was probed (size, modification time, device and inode); empty where
  // unknown (a list written before these were kept). A file that differs is probed again.
  std::string sFileFacts{};

  bool operator==(const VSTpluginEntry&) const = default;
};
