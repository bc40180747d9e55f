/*
 * Feeds test signals through a module and hands back its response. Each run that processes the
 * module takes the lock first and makes the copy second, so the copy is destroyed before the lock
 * is released. Signals are overwritten in place by the response, and the impulse and tone runs
 * then fold both channels into the left buffer. A burst given its own stage bypasses the module
 * altogether.
 */
#include "convolver/measure/qelOfflineRun.h"

#include "convolver/measure/qelCoreLock.h"
#include "convolver/measure/qelMeasurementCopy.h"
#include "convolver/measure/qelSkipBracket.h"
#include "dsp/tube/qelcTube3.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

void qelOfflineRun::silence(II_miscCoreAccess& core, int32_t channels) {
  qelAlignedBuffer<float> left, right;
  left.allocate(kBlock);
  right.allocate(kBlock);
  float* ch[2] = {left.pData, right.pData};
  core.processFloat(ch, kBlock, channels);
}

void qelOfflineRun::blocks(II_miscCoreAccess& core, float* left, float* right, int32_t frames) {
  // The last block may be short: 2500 frames run as 1024, 1024 and 452.
  for (int32_t start = 0; start < frames; start += kBlock) {
    float* ch[2] = {left + start, right + start};
    core.processFloat(ch, frames - start < kBlock ? frames - start : kBlock, 2);
  }
}

qelAlignedBuffer<float> qelOfflineRun::impulse(II_miscCoreAccess& measured) {
  qelAlignedBuffer<float> left, right;
  left.allocate(kLength);
  right.allocate(kLength);
  // Only this one sample per channel is written, so the rest of the signal relies on allocate
  // handing out zeroed memory.
  left.pData[kImpulseFrame] = kImpulseLevel;
  right.pData[kImpulseFrame] = kImpulseLevel;
  {
    qelCoreLock lock(measured);
    qelMeasurementCopy target(measured);
    II_miscCoreAccess& core = target.module();
    silence(core, 2);
    blocks(core, left.pData, right.pData, kLength);
    for (int32_t i = 0; i < kLength; ++i) left.pData[i] = (left.pData[i] + right.pData[i]) * 0.5f;
    // The response is already folded, so this changes nothing in left; it matters when target is
    // the live module, which would otherwise keep the end of the test signal in its state.
    silence(core, 2);
  }
  return left;
}

void qelOfflineRun::stereo(II_miscCoreAccess& measured, float* left, float* right, int32_t frames) {
  qelCoreLock lock(measured);
  qelMeasurementCopy target(measured);
  II_miscCoreAccess& core = target.module();
  silence(core, 2);
  float* ch[2] = {left, right};
  core.processFloat(ch, frames, 2);
  for (int32_t i = 0; i < frames; ++i) left[i] = (left[i] + right[i]) * 0.5f;
  silence(core, 2);
}

void qelOfflineRun::burst(II_miscCoreAccess& measured, qelcTube3<float, 0>* stage, float* buffer, int32_t frames) {
  if (stage) {
    // The warm-up brings the stage to its operating state before the burst; its output is not
    // kept.
    stage->processOffline(nullptr, kStageWarmUp);
    stage->processOffline(buffer, frames);
    return;
  }
  qelCoreLock lock(measured);
  qelMeasurementCopy target(measured);
  II_miscCoreAccess& core = target.module();
  silence(core, 1);
  float* ch[1] = {buffer};
  core.processFloat(ch, frames, 1);
  silence(core, 1);
}

std::vector<float> qelOfflineRun::renderImpulse(II_miscCoreAccess& measured, int32_t& frames) {
  const int32_t rate = static_cast<int32_t>(measured.getSampleRate());
  // The factor is 1/1024: a rate of 48000 gives 46.875, rounded up to 47 blocks or 48128 frames. A
  // rate of zero or less gives no frames and an empty result.
  const int32_t blockCount = rate > 0 ? static_cast<int32_t>(std::ceil(static_cast<float>(rate) * 0.0009765625f)) : 0;
  frames = blockCount * kBlock;
  std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  {
    qelSkipBracket bracket(measured);
    qelCoreLock lock(measured);
    qelMeasurementCopy target(measured);
    II_miscCoreAccess& core = target.module();
    blocks(core, left.data(), right.data(), frames);
    // The settling pass left the module's output in both buffers, so they are cleared before the
    // impulse is placed.
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    if (frames > 100) left[100] = right[100] = 1.0f;
    blocks(core, left.data(), right.data(), frames);
  }
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int32_t i = 0; i < frames; ++i) {
    out[2 * static_cast<size_t>(i)] = left[i];
    out[2 * static_cast<size_t>(i) + 1] = right[i];
  }
  return out;
}
