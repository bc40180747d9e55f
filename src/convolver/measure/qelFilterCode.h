#pragma once

// Source text for a model's corrective filters, from the Bode comparison's settings: a
// one-shot block with fixed values and a block of tables over a potentiometer position,
// one entry per "Enter". The names in the text belong to the model it is pasted into.

#include "convolver/measure/qelBodePresenterSettings.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct qelFilterArrayEntry {
  double position = 0;
  float frequency[3] = {};
  float gain[3] = {};
  float q2 = 0;
  int32_t type[3] = {};
  float totalGain = 0;
};

class qelFilterCode {
 public:
  enum class Field { kFrequency, kGain, kTotalGain, kQ };

  static wxString oneShot(const qelBodePresenterSettings& s);
  // An entry at the position text's leading number (0 when there is none).
  static qelFilterArrayEntry entry(const wxString& positionText, const qelBodePresenterSettings& s);
  // The tables; the filter types of the first entry decide which are written.
  static wxString arrayCode(const std::vector<qelFilterArrayEntry>& entries);
  static wxString formatArray(const std::vector<qelFilterArrayEntry>& entries, const char* name, Field field, int32_t filter);

  // The entries of the whole run of the program, in the order of the presses.
  static std::vector<qelFilterArrayEntry>& sharedEntries();
};
