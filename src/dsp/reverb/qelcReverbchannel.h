#pragma once

// One channel of the algorithmic reverbs: input low-pass, the modulated voice, eight feedback
// combs in parallel and four allpass-type sections in series.

#include "dsp/delay/qelcAllpass.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/reverb/qelcReverbchannelCore.h"

#include <memory>

template <typename T, int P>
class qelcReverbchannel {
 public:
  static constexpr int kCombs = 8;
  static constexpr int kAllpasses = 4;

  qelcReverbchannel();
  virtual ~qelcReverbchannel() = default;

  // Rebuilds the tank for a sample rate; every element starts from silence. Allocates.
  void setupTank(T sampleRate, T decay, T spreadIndex);
  // New coefficient and taps at once; the rings keep their contents. Never allocates.
  void setDecay(T decay);

  // Decay of the modules' "Reverb length" value v (0..3000): 3.33 ln(1 + v / 3) / ln 1001;
  // a length below 0 (or not a number) counts as 0.
  static T decayFromLength(float v);

  T process(T x, int combCount, int allpassCount, bool withVoice) {
    T u = lowpass.processBiquad(x, 0);
    if (withVoice) u = voice.processSample(0, u);
    T s = T(0);
    for (int i = 0; i < combCount; ++i) s = s + comb[i]->processComb(u);
    for (int j = 0; j < allpassCount; ++j) s = allpass[j]->processAllpass(s);
    return s;
  }

  qelcReverbchannelCore<T, P> voice;
  T feedback = T(0);  // coefficient of all twelve elements
  qelcGenfilter<T, P> lowpass;
  T combLength[kCombs] = {};  // comb delays at the current rate, with fraction
  std::unique_ptr<qelcAllpass<T, P>> comb[kCombs];
  T allpassLength[kAllpasses] = {};
  std::unique_ptr<qelcAllpass<T, P>> allpass[kAllpasses];
  T sampleRate = T(0);
  T spread = T(0);  // stereo offset in samples at 44.1 kHz
};

extern template class qelcReverbchannel<float, 0>;
extern template class qelcReverbchannel<double, 1>;
