#pragma once

// How a measurement runs a module of the chain offline on the GUI thread: the caller holds
// the module's skip bracket (qelSkipBracket) around the run and its analysis; each run here
// processes a settled private copy of the module (qelMeasurementCopy; the module itself
// when its type cannot be copied), takes the engine lock for the copy and the processing
// only, runs 1024 silent frames before the test signal and lets it ring out on 1024 after.

#include "framework/II_miscCoreAccess.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <vector>

template <typename T, int P>
class qelcTube3;

class qelOfflineRun {
 public:
  static constexpr int32_t kLength = 8192;
  static constexpr int32_t kImpulseFrame = 4096;
  static constexpr float kImpulseLevel = 0.01f;
  static constexpr int32_t kBlock = 1024;
  static constexpr int32_t kStageWarmUp = 44100;

  // The impulse run: 0.01 at frame 4096 of 8192 stereo frames, processed in 8 blocks of
  // 1024; returns the response folded to mono.
  static qelAlignedBuffer<float> impulse(II_miscCoreAccess& core);
  // A stereo test signal of any length processed in one call (the distortion tone); left
  // receives the mono fold.
  static void stereo(II_miscCoreAccess& core, float* left, float* right, int32_t frames);
  // A mono burst processed in place, through the module or, when stage is set, through that
  // private stage after its warm-up (no lock then: the stage belongs to the caller).
  static void burst(II_miscCoreAccess& core, qelcTube3<float, 0>* stage, float* buffer, int32_t frames);
  // The impulse-file run: about one second of silence, then the same length with 1.0 at
  // frame 100, in blocks of 1024; opens its own bracket. Returns the interleaved stereo
  // response, frames receiving its length.
  static std::vector<float> renderImpulse(II_miscCoreAccess& core, int32_t& frames);

 private:
  static void silence(II_miscCoreAccess& core, int32_t channels);
  static void blocks(II_miscCoreAccess& core, float* left, float* right, int32_t frames);
};
