#pragma once

#include <wx/string.h>

#include <memory>

class qelBitmap;

// A skin image read from its file; null when the file is missing or does not load, so a
// broken file counts as a missing one.
std::unique_ptr<qelBitmap> qelLoadSkinImage(const wxString& path);

// Where a skin file relative to the data folder is read: the per-user data folder's copy
// when it has one, else the one shipped in "data" beside the program, else the per-user
// path (which then names the missing file).
wxString qelSkinFilePath(const wxString& relative);
