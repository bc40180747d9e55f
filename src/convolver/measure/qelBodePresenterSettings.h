#pragma once

// The Bode comparison's settings, kept from one opening to the next while the program runs
// and never written to a file.

#include <cstdint>

struct qelBodePresenterSettings {
  bool smoothDisplay = false;
  int32_t displayMode = 0;  // 0 both curves, 1 probe 1 / probe 2, 2 probe 2 / probe 1 (filter design)
  int32_t referenceSelection = 0;
  int32_t probe1Selection = 0;
  int32_t probe2Selection = 0;
  float filter1Type = 0, filter2Type = 0, filter3Type = 0;  // choice indices
  float filter1Frequency = 1000, filter2Frequency = 1000, filter3Frequency = 1000;
  float filter1CoarseDb = 0, filter1FineDb = 0;
  float filter2Db = 0, filter2FineDb = 0;
  float filter3CoarseDb = 0, filter3FineDb = 0;
  float filter2Q = 0.7f;
  float coarseGain = 0, fineGain = 0;

  float filter1Gain() const { return filter1CoarseDb + filter1FineDb; }
  float filter2Gain() const { return filter2Db + filter2FineDb; }
  float filter3Gain() const { return filter3CoarseDb + filter3FineDb; }
  float totalGain() const { return coarseGain + fineGain; }

  // The one set of the process.
  static qelBodePresenterSettings& shared();
};
