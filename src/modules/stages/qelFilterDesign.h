#pragma once

// A model's fixed and voicing filter designs as data: one row per filter, {index,
// shape, corner, shelf gain, output gain}, applied in table order. Every design gets
// the caller's rate and the slope or Q 0.5; an output gain of 0 dB leaves the design's
// own. Flat is the neutral filter.

#include "dsp/filter/qelcGenfilter.h"

#include <cstddef>

enum class qelFilterShape { Lowpass, Highpass, LowShelf, HighShelf, LowShelfCentred, HighShelfCentred, Flat };

struct qelFilterDesign {
  int index;         // in the model's filter set
  qelFilterShape shape;
  float frequency;   // Hz
  float gainDb;      // shelves only
  float outputGain;  // dB after the design; 0 leaves it
};

template <typename T, int P>
void qelDesignFilter(qelcGenfilter<T, P>& f, T fs, const qelFilterDesign& d) {
  const T half = static_cast<T>(0.5);
  const T freq = static_cast<T>(d.frequency);
  const T gain = static_cast<T>(d.gainDb);
  switch (d.shape) {
    case qelFilterShape::Lowpass: f.setLowpass(fs, freq, half); break;
    case qelFilterShape::Highpass: f.setHighpass(fs, freq, half); break;
    case qelFilterShape::LowShelf: f.setLowShelf(fs, freq, gain, half); break;
    case qelFilterShape::HighShelf: f.setHighShelf(fs, freq, gain, half); break;
    case qelFilterShape::LowShelfCentred: f.setLowShelfCentred(fs, freq, gain, half); break;
    case qelFilterShape::HighShelfCentred: f.setHighShelfCentred(fs, freq, gain, half); break;
    case qelFilterShape::Flat: f.setFlat(false); break;
  }
  if (d.outputGain != 0.0f) f.setGainDB(static_cast<T>(d.outputGain));
}

// Designs filters[row.index] for every row, in order.
template <typename T, int P, size_t N>
void qelDesignFilters(qelcGenfilter<T, P>* filters, T fs, const qelFilterDesign (&rows)[N]) {
  for (const qelFilterDesign& d : rows) qelDesignFilter(filters[d.index], fs, d);
}
