#pragma once

// A model's fixed and voicing filter designs as data: which filter of the model's set,
// which design at which corner and gain, and the output gain applied after it (every
// design resets the output gain to unity). Shelves are centred with slope 0.5, high-
// and low-passes have Q 0.5; Flat is the neutral filter.

#include "dsp/filter/qelcGenfilter.h"

#include <cstddef>

enum class qelDesign { HighShelf, LowShelf, Highpass, Lowpass, Flat };

struct qelFilterDesign {
  int index;         // in the model's filter set
  qelDesign design;
  float frequency;   // Hz
  float gainDb;      // shelves only
  float outputGain;  // system dB after the design; 0 leaves it at unity
};

template <typename T, int P>
void qelApplyDesign(qelcGenfilter<T, P>& f, T fs, const qelFilterDesign& d) {
  const T half = static_cast<T>(0.5);
  const T freq = static_cast<T>(d.frequency);
  const T gain = static_cast<T>(d.gainDb);
  switch (d.design) {
    case qelDesign::HighShelf: f.setHighShelfCentred(fs, freq, gain, half); break;
    case qelDesign::LowShelf: f.setLowShelfCentred(fs, freq, gain, half); break;
    case qelDesign::Highpass: f.setHighpass(fs, freq, half); break;
    case qelDesign::Lowpass: f.setLowpass(fs, freq, half); break;
    case qelDesign::Flat: f.setFlat(false); break;
  }
  if (d.outputGain != 0.0f) f.setGainDB(static_cast<T>(d.outputGain));
}

// Applies the rows in order to filters[row.index].
template <typename T, int P, size_t N>
void qelApplyDesigns(qelcGenfilter<T, P>* filters, T fs, const qelFilterDesign (&rows)[N]) {
  for (const qelFilterDesign& d : rows) qelApplyDesign(filters[d.index], fs, d);
}
