#pragma once

// The carries of a module part that runs at half the module rate across blocks of any
// length: 2:1 reduction pairs consecutive samples of the continuous stream (an odd
// block leaves its last sample for the next one) and 1:2 expansion gives every reduced
// sample exactly two output positions (an odd block ends after the first copy).
// Between blocks a channel's up-split is the negation of its down-carry.

#include "framework/qelcAllpassSection.h"
#include "framework/qelcHalfbandFilter.h"

#include <cstdint>

template <typename T, int P>
class qelcHalfRateState {
 public:
  // The state after a prepare: a zero sample pending on the down side, no split.
  void reset() {
    for (int32_t c = 0; c < 2; ++c) {
      m_downCarry[c] = T(0);
      m_bDownCarry[c] = true;
      m_upSaved[c] = T(0);
      m_bUpSplit[c] = false;
    }
  }

  // Halves buffer[0 .. frames-1] of channel c in place through hb; returns the number
  // of reduced samples written to the start of the buffer.
  int32_t downsample(qelcHalfbandFilter<T, P>& hb, T* buffer, int32_t frames, int32_t c) {
    int32_t read = 0;
    int32_t written = 0;
    if (frames <= 0) return 0;
    if (m_bDownCarry[c]) {
      const T u = hb.processSample(m_downCarry[c], c);
      const T v = hb.processSample(buffer[0], c);
      buffer[written++] = (u + v) * T(0.5);
      read = 1;
    }
    for (; read + 1 < frames; read += 2) {
      const T u = hb.processSample(buffer[read], c);
      const T v = hb.processSample(buffer[read + 1], c);
      buffer[written++] = (u + v) * T(0.5);
    }
    m_bDownCarry[c] = read < frames;
    if (m_bDownCarry[c]) m_downCarry[c] = buffer[read];
    return written;
  }

  // Expands count reduced samples at the start of buffer to frames samples of channel c
  // in place, then runs every sample through hb.
  void upsample(qelcHalfbandFilter<T, P>& hb, T* buffer, int32_t frames, int32_t count, int32_t c) {
    if (frames <= 0) return;
    const int32_t s = m_bUpSplit[c] ? 1 : 0;
    const T last = count >= 1 ? buffer[count - 1] : m_upSaved[c];
    // From the end, so no reduced sample is overwritten before it is copied.
    for (int32_t k = count - 1; k >= 0; --k) {
      const T y = buffer[k];
      const int32_t p = s + 2 * k;
      if (p + 1 < frames) buffer[p + 1] = y;
      if (p < frames) buffer[p] = y;
    }
    if (s == 1) buffer[0] = m_upSaved[c];
    m_bUpSplit[c] = frames - s == 2 * count - 1;
    m_upSaved[c] = last;
    for (int32_t i = 0; i < frames; ++i) buffer[i] = hb.processSample(buffer[i], c);
  }

  bool downCarryPending(int32_t c) const { return m_bDownCarry[c]; }
  bool upSplit(int32_t c) const { return m_bUpSplit[c]; }

 private:
  T m_downCarry[2] = {T(0), T(0)};   // raw input sample held back by the down side
  bool m_bDownCarry[2] = {true, true};
  T m_upSaved[2] = {T(0), T(0)};     // last reduced sample the up side emitted
  bool m_bUpSplit[2] = {false, false};  // the last block ended after its first copy
};
