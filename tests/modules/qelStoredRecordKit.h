#pragma once

// What the tests of stored records need: a record played as a program load plays it (a
// fresh module takes the stored bytes, is prepared and plays from its first sample), a
// float written into a record's bytes as a damaged or foreign bank holds it, and how loud
// and how whole the output came out.

#include "dsp/tube/qelTubeRandom.h"
#include "qelModuleSuiteKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

inline constexpr float kQelStoredRate = 44100.0f;

// The record with v in the 4 bytes at at.
inline std::vector<uint8_t> qelRecordWith(std::vector<uint8_t> record, size_t at, float v) {
  std::memcpy(record.data() + at, &v, 4);
  return record;
}

inline float qelFloatIn(const std::vector<uint8_t>& record, size_t at) {
  float v;
  std::memcpy(&v, record.data() + at, 4);
  return v;
}

inline int32_t qelWordIn(const std::vector<uint8_t>& record, size_t at) {
  int32_t v;
  std::memcpy(&v, record.data() + at, 4);
  return v;
}

// True for a 4-byte slot that holds a float or zero; a slot holding a small integer (a
// switch word, a type number) reads as a subnormal float and is none.
inline bool qelSlotHoldsAFloat(const std::vector<uint8_t>& record, size_t at) {
  uint32_t bits;
  std::memcpy(&bits, record.data() + at, 4);
  return bits == 0 || (bits & 0x7f800000u) != 0;
}

// The type's record as a fresh module writes it.
inline std::vector<uint8_t> qelDefaultRecord(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<float, 0> r(type, kQelStoredRate);
  return r.module->OnGetPreset();
}

// The record loaded into a fresh module, prepared, and the DI played through it in blocks
// of 256 from the first sample on: what the chain hears right after a program load. Every
// run draws the same tube corners, so two records differ by what they hold alone.
template <typename T, int P>
qelSuiteSignal<T> qelPlayRecord(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, int32_t frames) {
  qelTubeRandomSeed(1);
  qelSuiteRunner<T, P> r(type, kQelStoredRate);
  EXPECT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1) << type.sname;
  r.module->prepare();
  return r.run(qelSuiteDI<T>(r.channels(), frames, kQelStoredRate), {256});
}

// How loud an output is, over all its channels: its peak, its RMS over the first
// burstFrames (where a load's burst falls) and over the rest; and how many samples were no
// number or infinite (left out of the rest).
struct qelLoudness {
  double peak = 0;
  double burstRms = 0;
  double restRms = 0;
  size_t notFinite = 0;
  size_t samples = 0;
};

inline void PrintTo(const qelLoudness& l, std::ostream* os) {
  *os << "peak " << l.peak << ", burst RMS " << l.burstRms << ", RMS after " << l.restRms;
  if (l.notFinite > 0) *os << ", " << l.notFinite << " of " << l.samples << " samples not finite";
}

template <typename T>
qelLoudness qelLoudnessOf(const qelSuiteSignal<T>& s, size_t burstFrames) {
  qelLoudness l;
  double burst = 0, rest = 0;
  size_t nBurst = 0, nRest = 0;
  for (const std::vector<T>& ch : s)
    for (size_t i = 0; i < ch.size(); ++i) {
      const double v = static_cast<double>(ch[i]);
      ++l.samples;
      if (!std::isfinite(v)) {
        ++l.notFinite;
        continue;
      }
      l.peak = std::max(l.peak, std::fabs(v));
      (i < burstFrames ? burst : rest) += v * v;
      ++(i < burstFrames ? nBurst : nRest);
    }
  l.burstRms = nBurst > 0 ? std::sqrt(burst / static_cast<double>(nBurst)) : 0.0;
  l.restRms = nRest > 0 ? std::sqrt(rest / static_cast<double>(nRest)) : 0.0;
  return l;
}

// The louder of two in each measure.
inline qelLoudness qelLouderOf(const qelLoudness& a, const qelLoudness& b) {
  qelLoudness l;
  l.peak = std::max(a.peak, b.peak);
  l.burstRms = std::max(a.burstRms, b.burstRms);
  l.restRms = std::max(a.restRms, b.restRms);
  return l;
}

inline const char* qelEngineName(int P) { return P == 0 ? "float engine" : "double engine"; }
