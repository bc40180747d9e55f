#pragma once

// Two filter stages in series, each with a switch telling whether it runs.

#include "dsp/filter/qelcGenfilter.h"

template <typename T, int P>
class qelcGenfilterPair {
 public:
  qelcGenfilter<T, P> m_first;
  qelcGenfilter<T, P> m_second;
  bool m_bFirstOn = false;   // m_first is designed and runs
  bool m_bSecondOn = false;  // m_second is designed and runs

  qelcGenfilterPair() : m_first(1, static_cast<T>(44100)), m_second(1, static_cast<T>(44100)) {}
  virtual ~qelcGenfilterPair() = default;
};
