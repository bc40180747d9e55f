#pragma once

// Shows a Bode recorder's results: one auto-scaled graph per probe against the reference
// (index 0), magnitude in dB and phase in degrees over 0 .. 22050 Hz, or the comparison.

#include "convolver/measure/qelBodeFlogger.h"

#include <wx/string.h>

class wxWindow;

class qelBodeDisplay {
 public:
  // Nothing without a parent; an empty title opens the comparison dialog instead, with every
  // probe's snapshot and the recorder's simulator exports.
  static void showResults(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent, const wxString& title);
  static void compare(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent);
};
