#pragma once

// Passive bass, mid and treble network: the recipe of the selected stack type gives up to eight RC
// sections, each realised as one or two first-order filters, summed in parallel or used as a band
// split with weighted bands.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/filter/qelcGenfilterPair.h"
#include "dsp/tonestack/qelTonestackDesign.h"
#include "dsp/tonestack/qelTonestackSettings.h"

#include <cstdint>

template <typename T, int P>
class qelcTonestack {
 public:
  static constexpr int kMaxSections = qelTonestackDesign::kMaxSections;

  qelcTonestack();
  virtual ~qelcTonestack() = default;

  // Stores the rate and the record, clears the variant switch and computes.
  void prepare(T sampleRate, const qelTonestackSettings& settings);
  void setControl1(float value);  // bass
  void setControl2(float value);  // mid
  void setControl3(float value);  // treble
  // Rebuilds the sections from the settings, the variant switch and the load and designs the
  // filters; the filter histories run on. Never allocates.
  void compute();
  // Realises one section on a filter pair.
  static void applySection(qelcGenfilterPair<T, P>& pair, T sampleRate, const qelTonestackSection& section);

  T process(T x, int c) {
    if (m_bParallel) {
      T sum = T(0);
      for (int i = 0; i < m_iSections; ++i) sum += step(m_sections[i], x, c);
      return sum;
    }
    T rest = x;
    T sum = T(0);
    for (int i = 0; i < m_iSections; ++i) {
      const T o = step(m_sections[i], rest, c);
      sum += m_weights[i] * o;
      rest -= o;
    }
    return sum + m_weights[4] * rest;
  }

  int32_t m_iSections = 0;
  qelcGenfilterPair<T, P> m_sections[kMaxSections];
  qelTonestackSection m_sectionData[kMaxSections] = {};
  T m_weights[5] = {};  // band split: sections 0..3, then the remainder
  bool m_bVariant = false;  // owner input read by some types
  T m_sampleRate = T(44100);
  qelTonestackSettings m_settings;
  bool m_bParallel = true;
  T m_loadResistance = T(0);  // owner input read by one type; 0 or less means 500 k

 private:
  // The second (low-pass) filter always runs before the first (high-pass).
  static T step(qelcGenfilterPair<T, P>& pair, T v, int c) {
    if (pair.m_bSecondOn) v = pair.m_second.processFirstOrder(v, c);
    if (pair.m_bFirstOn) v = pair.m_first.processFirstOrder(v, c);
    return v;
  }
};

extern template class qelcTonestack<float, 0>;
extern template class qelcTonestack<double, 1>;
