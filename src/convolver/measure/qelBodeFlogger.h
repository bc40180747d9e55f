#pragma once

// Measures the frequency response of a path its caller runs offline one sample at a time:
// it makes the excitation (an exponential sine sweep from about 1 Hz to 22050 Hz at 44100 Hz,
// after 8192 silent samples, its level set by the last cycle's peaks), records every probe
// the caller hands back, and compares any probe with the reference by a real FFT.
// The display lives with the GUI (qelBodeDisplay).

#include "framework/qelAlignedBuffer.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct qelBodeProbe {
  int32_t id = 0;  // -1 the reference (the excitation)
  wxString name;
  qelAlignedBuffer<double> recording;
  qelAlignedBuffer<double> snapshot;  // the last complete recording
  int32_t position = 0;               // negative: warm-up samples still to come
};

struct qelBodeResult {
  std::unique_ptr<double[]> magnitudeDb;  // length / 2 values, null for a missing probe
  std::unique_ptr<double[]> phase;
};

template <typename T, int P>
class qelBodeFlogger {
 public:
  static constexpr int32_t kWarmUp = 8192;

  qelBodeFlogger();
  virtual ~qelBodeFlogger() = default;
  qelBodeFlogger(const qelBodeFlogger&) = delete;
  qelBodeFlogger& operator=(const qelBodeFlogger&) = delete;

  // The reference (id -1) writes the next excitation sample into *sample; every probe records
  // *sample. Call the reference first in every sample, then the probes in a fixed order.
  void flog(double* sample, bool enabled, int32_t id, const char* name);
  // Probe index against probe ref; {null, null} when either does not exist.
  qelBodeResult computeBode(int32_t index, int32_t ref) const;

  std::vector<std::unique_ptr<qelBodeProbe>> probes;
  std::vector<wxString> spiceFiles;
  int32_t length = 32768;
  double sweepPhase = 0.0;
  double phaseIncrement = 6.283 / 44100.0;
  double incrementRatio;
  double amplitude = 0.001;

 private:
  void levelControl();
};

extern template class qelBodeFlogger<double, 1>;
