#pragma once

// What the two character reverbs share: per channel a predelay line and a reverb tank,
// three character filters on the tank's output, the wet and dry gains, the length law,
// the predelay, the character pages of the Tweak dialog and the character editors.
// The owner runs the sample loop: predelay, its own input stage, tankStep.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/reverb/qelcReverbchannel.h"
#include "modules/ambience/qelTankHead.h"

#include <cstdint>
#include <memory>

class II_miscTweakPages;
class II_miscFilterEditor;

// The head's knobs, as actions of the owners' parameter tables; an owner's own actions
// follow kTankKnobs.
enum qelTankKnob : int32_t { kTankLength, kTankWet, kTankPredelay, kTankKnobs };

template <typename T, int P>
class qelcCharacterTank {
 public:
  static constexpr float kMaxPredelayMs = 100.0f;

  // Designs the character filters, rebuilds both tanks (empty) and predelay lines, sets the mix.
  void prepare(T rate, const qelTankHead& head);
  // Releases the predelay lines; the tanks and filters stay.
  void releasePredelay();

  // The length law on every tank that holds elements.
  void setLength(float ms);
  // Rebuilds existing predelay lines, emptied, for a time limited to 0..100 ms.
  void setPredelay(float ms, T rate);
  void setWet(float percent);

  // A head knob's value, made safe, applied to the tank (the owner's table stores it).
  void applyKnob(qelTankKnob knob, float value, T rate);

  void addPages(II_miscTweakPages* pages, qelTankHead& head);
  void bindEditor(II_miscFilterEditor* editor, int32_t index, qelTankHead& head);

  // Samples of a line for a time in ms limited to 0..maxMs: |trunc(rate * ms * 0.001)|.
  static int32_t lineSamples(float ms, float maxMs, T rate);

  // One sample of channel c after its predelay: tank (combs, allpasses, voice), then the
  // three character filters.
  [[gnu::always_inline]] T tankStep(int c, T p, int combs, int allpasses, bool voice) {
    T r = reverb[c].process(p, combs, allpasses, voice);
    for (auto& f : character) r = f.processBiquad(r, c);
    return r;
  }
  T mix(T x, T r) const { return x * dry + r * wet; }

  std::unique_ptr<qelcDelayline<T, P>> predelay[2];
  qelcReverbchannel<T, P> reverb[2];
  qelcGenfilter<T, P> character[3];
  T wet = T(0);
  T dry = T(1);
};

extern template class qelcCharacterTank<float, 0>;
extern template class qelcCharacterTank<double, 1>;
