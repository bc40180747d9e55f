#pragma once

// Reading a reverb tank's taps: the delay of an element (its read position behind its
// write position) and the check that no tap reaches past its ring.

#include "dsp/reverb/qelcReverbchannel.h"
#include "modules/modulation/qelModulationTestKit.h"

#include <vector>

template <typename E>
int32_t qelElementDelay(const E& e) {
  const int32_t d = (e.inputWrite - e.inputRead + e.size) % e.size;
  return d == 0 ? e.size : d;
}

// The delay of a line: its read position behind its write position.
template <typename L>
int32_t qelLineDelay(const L& line) {
  const int32_t d = (line.writeIndex - line.readIndex + line.length) % line.length;
  return d == 0 ? line.length : d;
}

// The delays of the first combs and allpasses of a tank.
template <typename T, int P>
std::vector<int32_t> qelTankTaps(const qelcReverbchannel<T, P>& tank, int combs, int allpasses) {
  std::vector<int32_t> taps;
  for (int i = 0; i < combs; ++i) taps.push_back(qelElementDelay(*tank.comb[i]));
  for (int j = 0; j < allpasses; ++j) taps.push_back(qelElementDelay(*tank.allpass[j]));
  return taps;
}

// Every element's tap lies inside its ring and its output and input rings agree.
template <typename T, int P>
void qelExpectTapsInsideRings(const qelcReverbchannel<T, P>& tank, double rate) {
  const double offset = tank.spread * std::sqrt(rate / 44100.0);
  for (int i = 0; i < 8; ++i) {
    const auto& e = *tank.comb[i];
    EXPECT_LE(qelElementDelay(e), e.size) << "comb " << i;
    EXPECT_EQ(e.outputWrite - e.outputRead, e.inputWrite - e.inputRead);
    EXPECT_NEAR(qelElementDelay(e), tank.combLength[i] + (i % 2 == 0 ? offset : -offset), 1.0) << "comb " << i;
  }
  for (int j = 0; j < 4; ++j) EXPECT_LE(qelElementDelay(*tank.allpass[j]), tank.allpass[j]->size) << "allpass " << j;
}
