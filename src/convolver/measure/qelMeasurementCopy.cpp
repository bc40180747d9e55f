/*
 * Obtains a private copy of a module and runs it on silence until it has settled, all within the
 * constructor; when no copy is made, nothing is processed and module() yields the original.
 */
#include "convolver/measure/qelMeasurementCopy.h"

#include "framework/qelAlignedBuffer.h"

#include <algorithm>
#include <cmath>

int32_t qelMeasurementCopy::settleFrames(float rate) {
  // The negated comparison also catches NaN, so an unusable rate settles for one block.
  if (!(rate > 0.0f) || !std::isfinite(rate)) return kBlock;
  const double blocks = std::ceil(static_cast<double>(rate) / kBlock);
  // A rate of 44100 spans 43.07 blocks, so 44 run, 45056 frames.
  return static_cast<int32_t>(std::fmin(blocks, 1024.0)) * kBlock;
}

qelMeasurementCopy::qelMeasurementCopy(II_miscCoreAccess& core) : m_core(core) {
  m_copy = core.createMeasurementCopy();
  if (!m_copy) return;
  qelAlignedBuffer<float> left, right;
  left.allocate(kBlock);
  right.allocate(kBlock);
  const int32_t frames = settleFrames(m_copy->getSampleRate());
  for (int32_t done = 0; done < frames; done += kBlock) {
    // Processing is in place, so the previous block's output must be cleared first.
    std::fill(left.pData, left.pData + kBlock, 0.0f);
    std::fill(right.pData, right.pData + kBlock, 0.0f);
    float* ch[2] = {left.pData, right.pData};
    m_copy->processFloat(ch, kBlock, 2);
  }
}
