#pragma once

// What owners see of an FFT convolver of any size: the block path, the per-sample path,
// impulse loading, the mix and reset. Built by createFFTConvolver and deleted through
// this interface.

#include "convolver/qelcFFTConvolverSettings.h"

#include <wx/string.h>

#include <cstdint>
#include <string>

template <typename T, int P>
class II_fftconv {
 public:
  virtual ~II_fftconv() = default;

  // blocks: channelCount (1 or 2) pointers to count samples each, replaced in place by
  // wet * convolution + dry * input. Never allocates; long blocks run in slices.
  virtual void processBlock(T** blocks, int32_t count, int32_t channelCount) = 0;
  // The next wet sample of channel (0 or 1); 0 while disabled or before the first load.
  virtual T processSample(T sample, int32_t channel, int32_t channelCount) = 0;
  // Takes the settings and loads their impulse file, relative to directory when the
  // relative-path switch is on. Reads the file and allocates: never on the audio thread.
  // A failed load keeps the previous impulse and is recorded, not shown: see
  // showLoadFailure. An owner that must not hold its lock for the file read loads a
  // fresh convolver from createFFTConvolver outside the lock and swaps the pointers under it.
  virtual void loadImpulseFile(float sampleRate, const qelcFFTConvolverSettings* settings,
                               const wxString& directory) = 0;
  // Wet gain 0.1 * mix, dry gain 1 - 0.1 * mix.
  virtual void setMix(float mix) = 0;
  // Silences what rings in the convolver; keeps the impulse and the latency.
  virtual void reset() = 0;

  // Shows the message boxes of the last failed load (why the file would not open, when
  // that was the reason, then the failure), if one is pending, and clears it.
  // Call it once the engine lock is released. Returns whether a box was shown.
  virtual bool showLoadFailure() = 0;
  // The last load failed and showLoadFailure has not shown it yet.
  virtual bool loadFailurePending() const = 0;
  // Why the last load failed, as lines to add below "Could not load file ...", each
  // starting with "\n"; empty when there is nothing to add.
  virtual const std::string& loadFailureDetail() const = 0;
  // The per-sample path works only while enabled (the built-in reverbs switch it).
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // log2 of the FFT size this convolver was built with.
  virtual int32_t log2Size() const = 0;
};
