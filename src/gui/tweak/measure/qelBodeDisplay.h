#pragma once

// Shows a Bode recorder's results: one auto-scaled graph per probe against the reference
// (index 0), magnitude in dB and phase in radians over 0 .. 22050 Hz.

#include "convolver/measure/qelBodeFlogger.h"

#include <wx/string.h>

class wxWindow;

class qelBodeDisplay {
 public:
  // Nothing without a parent. The comparison dialog that an empty title asks for is not
  // part of this program yet: an empty title shows the graphs under the caption "Bode".
  static void showResults(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent, const wxString& title);
};
