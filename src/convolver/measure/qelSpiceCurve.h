#pragma once

// One curve read from a circuit simulator's text export: frequency (Hz) and magnitude (dB)
// per point, in file order, at most kCapacity points.

#include "framework/qelAlignedBuffer.h"

#include <wx/string.h>

#include <cstdint>

struct qelSpiceCurve {
  static constexpr int32_t kCapacity = 2000;

  qelSpiceCurve() {
    frequencies.allocate(kCapacity);
    magnitudesDb.allocate(kCapacity);
  }

  qelAlignedBuffer<double> frequencies;
  qelAlignedBuffer<double> magnitudesDb;
  wxString name;
  int32_t count = 0;
};
