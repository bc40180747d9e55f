#pragma once

// Impulse and reverb names come from presets: a name is used only when it fits its
// field and has no ".." component; the path to open is composed from the data folder
// (or taken as is for a full path) and must name a regular file.

#include <cstddef>
#include <string>

class II_miscEngineServices;

// Characters (code points) UTF-8 text takes in a UTF-32 record field: every ill-formed
// byte, a stray continuation byte for instance, counts as the U+FFFD stored for it.
size_t qelUtf8Length(const std::string& text);
// True when a '/'-separated component of name is exactly "..".
bool qelHasParentComponent(const std::string& name);
// The file a name stands for: the data directory, folder ("/impulses/") and name when
// relative, else the name itself; empty when the data directory is unknown.
std::string qelComposeImpulsePath(const std::string& name, const char* folder, bool relative);
// True for an existing regular file (a FIFO, device or directory does not count).
bool qelIsRegularFile(const std::string& path);
// True when a reverb impulse read from a record may be opened: the name fits its field
// (fieldSize bytes, terminator included), has no ".." component and path is a regular
// file. Otherwise posts why (style 0x204) and "Could not load file <path>" to the engine.
bool qelReverbImpulseUsable(const std::string& name, size_t fieldSize, const std::string& path,
                            II_miscEngineServices& engine);
