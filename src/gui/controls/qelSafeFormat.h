#pragma once

// The one formatter for format strings that come from skin files or composed text.
// It accepts at most one numeric conversion (d i o u x X e E f F g G a A, with flags,
// a width and a precision of at most two digits each, length letters ignored), which
// shows the value, at most one "%s", which shows the unit, and "%%". Every other
// conversion, and any conversion beyond those, is shown as written.

#include <wx/string.h>

wxString qelSafeFormat(const wxString& format, double value, const wxString& unit = wxString());
