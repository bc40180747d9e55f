#pragma once

// Input and output shaping of a maker model: the input scaled by the nominal input
// level, then up to three switchable second-order sections; at the output up to
// three more. Only the sections' second-order parts run.

#include "dsp/filter/qelcGenfilter.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelSignalIOSettings.h"

template <typename T, int P>
class qelcSignalIO final : public II_qelcSignalIO {
 public:
  qelcSignalIO() = default;

  // Stores the rate, then applies the record.
  void prepare(T fs, const qelSignalIOSettings& settings);
  // Level, the six designs at the stored rate and the six switches; histories run on.
  void applySettings(const qelSignalIOSettings& settings) override;

  T processInput(T x, int c) {
    T y = x * m_inputLevel;
    for (int k = 0; k < 3; ++k)
      if (m_on[k]) y = m_section[k].processBiquad(y, c);
    return y;
  }
  T processOutput(T x, int c) {
    T y = x;
    for (int k = 3; k < 6; ++k)
      if (m_on[k]) y = m_section[k].processBiquad(y, c);
    return y;
  }

  // Fills a record with the defaults: level exp(-2.3105359077453613), the six slots'
  // designs, every section off. The reserved bytes of the slots keep what they held.
  static void setDefaultSignalIOSettings(qelSignalIOSettings* out);

  T inputLevel() const { return m_inputLevel; }
  bool sectionOn(int k) const { return m_on[k]; }

 private:
  T m_inputLevel = 0;
  qelcGenfilter<T, P> m_section[6];  // 0..2 input, 3..5 output
  bool m_on[6] = {};
  float m_sampleRate = 44100.0f;
};

// Record constructors: every byte zero.
qelSignalIOSettings* clearSignalIOSettings(qelSignalIOSettings* record);

extern template class qelcSignalIO<float, 0>;
extern template class qelcSignalIO<double, 1>;
