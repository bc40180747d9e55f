#pragma once

// A composed text (a folder name, a plug-in's name, a figure already formatted) handed to
// a control as its tip format must show as written: the controls' one formatter would
// take a "%d" inside it for a conversion. Doubling every '%' makes it literal.

#include <wx/string.h>

inline wxString qelLiteralTip(const wxString& text) {
  wxString out(text);
  out.Replace("%", "%%");
  return out;
}
