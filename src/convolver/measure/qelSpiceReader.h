#pragma once

// Reads an AC-analysis text export in polar notation: one curve per block of data lines
// ("frequency<TAB>(magnitudedB,phase°)"), a step line ("Step Information: ... (Run: n/m)")
// naming the next block. The file is read as bytes and numbers in the C convention (a point
// as decimal separator) whatever the locale; a 16-bit text yields nothing.

#include "convolver/measure/qelSpiceCurve.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class qelSpiceReader {
 public:
  using Curves = std::vector<std::unique_ptr<qelSpiceCurve>>;

  // Nothing for a file that cannot be opened.
  static Curves readFile(const wxString& path);
  // baseName names unstepped curves and prefixes stepped ones.
  static Curves parse(std::string_view bytes, const wxString& baseName);
  // The decimal number at the start of text after blanks; 0 when there is none.
  static double leadingNumber(std::string_view text);
};
