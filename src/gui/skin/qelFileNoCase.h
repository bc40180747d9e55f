#pragma once

#include <wx/string.h>

// The path itself when it names an existing file; otherwise the path whose last
// component is the first entry of the same folder that equals it ignoring case;
// otherwise the path unchanged. Touches files.
wxString qelFindFileNoCase(const wxString& path);
