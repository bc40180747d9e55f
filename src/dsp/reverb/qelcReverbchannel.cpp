#include "dsp/reverb/qelcReverbchannel.h"

#include <algorithm>
#include <cmath>

namespace {

// Delays at 44100 Hz, scaled to the sample rate.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[4] = {556, 441, 341, 225};

}  // namespace

template <typename T, int P>
qelcReverbchannel<T, P>::qelcReverbchannel() : lowpass(1, T(44100)) {}

template <typename T, int P>
T qelcReverbchannel<T, P>::decayFromLength(float v) {
  // No length is below 0: from -3 ms down the logarithm would see a non-positive number, and
  // a coefficient that is not a number would pass the decay's limits for good.
  const double length = v > 0.0f ? static_cast<double>(v) : 0.0;
  return static_cast<T>(static_cast<double>(3.33f) * std::log(1.0 + 1000.0 * (length / 3000.0)) / std::log(1001.0));
}

template <typename T, int P>
void qelcReverbchannel<T, P>::setupTank(T fs, T decay, T spreadIndex) {
  sampleRate = fs;
  for (auto& c : comb) c.reset();
  for (auto& a : allpass) a.reset();
  lowpass.sampleRate = fs;
  const T cap = T(0.49f) * fs;
  lowpass.frequency = cap <= T(15000) ? cap : T(15000);
  lowpass.q = T(0.7f);
  lowpass.slope = T(0.7f);
  lowpass.gainDb = T(0);
  lowpass.outputGain = T(1);
  lowpass.type = 4;
  lowpass.redesign();

  const T r = fs / T(44100);
  spread = T(20) * spreadIndex;
  // The stereo offset lengthens every other tap; above four times 44.1 kHz the usual 40-sample
  // margin no longer holds it, so such a ring grows to its longest tap.
  const T offset = std::abs(spread) * std::sqrt(fs / T(44100));
  auto ringDelay = [offset](T length) {
    const auto nominal = static_cast<int32_t>(length + T(30));
    const auto longestTap = static_cast<int32_t>(offset + length);
    return std::max(nominal, longestTap - 10);
  };
  for (int i = 0; i < kCombs; ++i) {
    combLength[i] = static_cast<T>(kCombTuning[i]) * r;
    comb[i] = std::make_unique<qelcAllpass<T, P>>(ringDelay(combLength[i]));
  }
  for (int j = 0; j < kAllpasses; ++j) {
    allpassLength[j] = static_cast<T>(kAllpassTuning[j]) * r;
    allpass[j] = std::make_unique<qelcAllpass<T, P>>(ringDelay(allpassLength[j]));
  }
  setDecay(decay);
}

template <typename T, int P>
void qelcReverbchannel<T, P>::setDecay(T decay) {
  T f = T(0.3f) * decay;
  if (f >= T(0.95f)) f = T(0.95f);
  if (f <= T(0.05f)) f = T(0.05f);
  feedback = f;
  const T s = std::sqrt(sampleRate / T(44100));
  T sign = T(1);
  auto place = [&](qelcAllpass<T, P>& el, T length) {
    el.setDelay(static_cast<int32_t>(((spread * sign) * s) + length));
    el.setCoefficient(feedback);
    sign = -sign;
  };
  for (int i = 0; i < kCombs; ++i)
    if (comb[i]) place(*comb[i], combLength[i]);
  for (int j = 0; j < kAllpasses; ++j)
    if (allpass[j]) place(*allpass[j], allpassLength[j]);
}

template class qelcReverbchannel<float, 0>;
template class qelcReverbchannel<double, 1>;
