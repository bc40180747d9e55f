#pragma once

#include <wx/string.h>

#include <memory>

class qelBitmap;

// A skin image read from its file; null when the file is missing or does not load, so a
// broken file counts as a missing one.
std::unique_ptr<qelBitmap> qelLoadSkinImage(const wxString& path);

// The data directory followed by "/" and the relative path.
wxString qelSkinFilePath(const wxString& relative);
