#pragma once

// Impulse and reverb names come from presets: a name is used only when it fits its
// field and has no ".." component; the path to open is composed from the data folder
// (or taken as is for a full path) and must name a regular file.

#include "convolver/qelcFFTConvolverSettings.h"

#include <cstddef>
#include <string>
#include <vector>

// Characters (code points) UTF-8 text takes in a UTF-32 record field: every ill-formed
// byte, a stray continuation byte for instance, counts as the U+FFFD stored for it.
size_t qelUtf8Length(const std::string& text);
// True when a '/'-separated component of name is exactly "..".
bool qelHasParentComponent(const std::string& name);
// The file a name stands for: when relative, folder ("/impulses/") and name found by the
// shipped-file lookup (the user's data folder first, then the data beside the program),
// else the name itself; empty when neither folder is known.
std::string qelComposeImpulsePath(const std::string& name, const char* folder, bool relative);

// What a reverb record's 8-bit name field points at, read once for both the check on disk
// and the load: the name as UTF-8, the file it stands for (below "/reverbs/" when
// relative) and the folder the convolver puts in front of the name to open that file.
struct qelReverbImpulseTarget {
  std::string name;
  std::string path;
  std::string folder;
  // The record the convolver loads: the owner's, with the name field holding name.
  qelcFFTConvolverSettings settings;
};
qelReverbImpulseTarget qelLocateReverbImpulse(const qelcFFTConvolverSettings& record);
// True for an existing regular file (a FIFO, device or directory does not count).
bool qelIsRegularFile(const std::string& path);
// Why a reverb impulse read from a record may not be opened, for the user: empty when the
// name fits its field (fieldSize bytes, terminator included), has no ".." component and
// path is a regular file; else the reason, if any, and "Could not load file <path>"
// (one text for a FIFO, device or socket: "Could not load file <path>" and what it is).
std::vector<std::string> qelReverbImpulseProblems(const std::string& name, size_t fieldSize,
                                                  const std::string& path);
