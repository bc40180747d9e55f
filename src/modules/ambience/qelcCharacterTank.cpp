/*
 * Turns a stored tank head into working parts: line lengths from milliseconds, wet and dry factors
 * from percent, and filters from their settings. It also ties each character filter to its page or
 * editor. prepare has to run first, because the length and predelay setters skip tanks and lines
 * that do not exist. releasePredelay frees just the predelay lines, and prepare makes new ones.
 */
#include "modules/ambience/qelcCharacterTank.h"

#include "framework/II_miscFilterEditor.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kCharacterLabels[3] = {"Character 1 control", "Character 2 control", "Character 3 control"};

}  // namespace

template <typename T, int P>
int32_t qelcCharacterTank<T, P>::lineSamples(float ms, float maxMs, T rate) {
  // Limited before it becomes a length: a stored time of any size gives a sane line.
  const float t = std::clamp(qelSafeFloat(ms), 0.0f, maxMs);
  // A predelay of 25 ms at 48000 Hz gives 1200 samples. The product is formed in single precision
  // for both engines, so float and double get the same length.
  return static_cast<int32_t>(std::fabs(std::trunc(static_cast<float>(rate) * t * 0.001f)));
}

template <typename T, int P>
void qelcCharacterTank<T, P>::prepare(T rate, const qelTankHead& head) {
  for (int k = 0; k < 3; ++k) {
    // The rate is set first because applySettings is not given one.
    character[k].sampleRate = rate;
    character[k].applySettings(head.character[k].settings);
  }
  const T decay = static_cast<T>(qelSafeFloat(head.length) * 0.001f);
  for (int c = 0; c < 2; ++c) {
    reverb[c].setupTank(rate, decay, static_cast<T>(c));
    predelay[c] = std::make_unique<qelcDelayline<T, P>>(lineSamples(head.predelay, kMaxPredelayMs, rate));
  }
  setWet(head.wet);
}

template <typename T, int P>
void qelcCharacterTank<T, P>::releasePredelay() {
  for (auto& line : predelay) line.reset();
}

template <typename T, int P>
void qelcCharacterTank<T, P>::setLength(float ms) {
  // Tanks that have no combs yet are left alone; prepare gives them the stored length.
  const T decay = qelcReverbchannel<T, P>::decayFromLength(qelSafeFloat(ms));
  for (auto& r : reverb)
    if (r.comb[0]) r.setDecay(decay);
}

template <typename T, int P>
void qelcCharacterTank<T, P>::setPredelay(float ms, T rate) {
  for (auto& line : predelay)
    if (line) line->setLength(lineSamples(ms, kMaxPredelayMs, rate));
}

template <typename T, int P>
void qelcCharacterTank<T, P>::setWet(float percent) {
  wet = static_cast<T>(qelSafeFloat(percent) * 0.01f);
  // Dry is the remainder, so the two factors add up to one: 5 percent gives 0.05 and 0.95.
  dry = T(1) - wet;
}

template <typename T, int P>
void qelcCharacterTank<T, P>::applyKnob(qelTankKnob knob, float value, T rate) {
  switch (knob) {
    case kTankLength: setLength(value); break;
    case kTankWet: setWet(value); break;
    case kTankPredelay: setPredelay(value, rate); break;
    // Not a knob but the number from which a module counts its own actions, as fx_02 does with its
    // echo rows.
    case kTankKnobs: break;
  }
}

template <typename T, int P>
void qelcCharacterTank<T, P>::addPages(II_miscTweakPages* pages, qelTankHead& head) {
  pages->nextColumn();
  pages->addBitmap("tweak_taps.png", "Allpass taps", -1, -1);
  pages->addBitmap("tweak_taps.png", "Comb taps", -1, -1);
  pages->nextColumn();
  pages->addBitmap("tweak_arrow_right.png", "", -1, -1);
  pages->nextColumn();
  for (int k = 0; k < 3; ++k) pages->addGenfilter(&head.character[k].settings, &character[k], 1, kCharacterLabels[k], 0);
}

template <typename T, int P>
void qelcCharacterTank<T, P>::bindEditor(II_miscFilterEditor* editor, int32_t index, qelTankHead& head) {
  // A null editor or an index outside 0 to 2 leaves everything as it is, which also keeps the
  // array accesses below in bounds.
  if (editor == nullptr || index < 0 || index > 2) return;
  editor->set(&head.character[index].settings, &character[index], 1, 0);
}

template class qelcCharacterTank<float, 0>;
template class qelcCharacterTank<double, 1>;
