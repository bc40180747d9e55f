#pragma once

// One band of the parametric equalisers: a filter design and two switches. With the
// band off the signal passes untouched; with it on exactly one section of the design
// runs: the second-order section, or (second-order switch off) the first-order one.
// Filters = 1: one filter serves both channels with its two histories; Filters = 2:
// one filter per channel, each on its first history.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelcGenfilter.h"

#include <cstdint>

template <typename T, int P, int Filters>
class qelcEqBand {
 public:
  static_assert(Filters == 1 || Filters == 2);

  bool enabled = false;
  bool secondOrder = false;
  qelcGenfilter<T, P> filter[Filters];

  // Switches from the stored words; every filter designed from the record at the rate.
  void prepare(int32_t enableWord, int32_t secondOrderWord, const qelFilterSettings& s, T rate) {
    secondOrder = secondOrderWord == 2006;
    enabled = enableWord == 2006;
    // The level, the one field of the band no knob sets, comes held in the view.
    for (auto& f : filter) {
      f.sampleRate = rate;
      f.applySettings(s);
    }
  }

  void setFrequency(T v) {
    for (auto& f : filter) f.setFrequency(v);
  }
  void setGain(T v) {
    for (auto& f : filter) f.setGain(v);
  }
  void setQ(T v) {
    for (auto& f : filter) f.setQ(v);
  }
  void setType(int filterType) {
    for (auto& f : filter) f.setType(filterType);
  }

  // A run of one channel, in place. Over a whole run band after band gives what sample
  // after sample does: each band's history sees only its own input sequence.
  void process(T* x, int count, int ch) {
    if (!enabled) return;
    auto& f = filter[Filters == 1 ? 0 : ch];
    const int h = Filters == 1 ? ch : 0;
    if (secondOrder) f.processBiquad(x, count, h);
    else f.processFirstOrder(x, count, h);
  }
};
