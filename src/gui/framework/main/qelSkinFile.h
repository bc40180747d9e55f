#pragma once

#include <wx/string.h>

#include <string>

// A skin file such as "/skins/splash.jpg": from the data directory when it is
// there, otherwise from the shipped data beside the program.
wxString qelSkinFile(const std::string& name);
