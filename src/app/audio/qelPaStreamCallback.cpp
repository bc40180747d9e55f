/*
 * Runs the real-time side of a PortAudio stream and offers the small calls around it. Each
 * callback takes its block from userData, works out which stream channels to use, and ends in
 * silence, in the wrapper's processing, or in paAbort once the block is marked abandoned. The stop
 * and close helpers take the library call as a function, so that a caller can wrap it, and turn
 * its error code into a log line and a bool.
 */
#include "app/audio/qelPaStreamCallback.h"

#include "app/audio/qelAudioCallbackBlock.h"
#include "app/host/qelFormatWrapper.h"
#include "framework/qelLog.h"
#include "app/audio/qelDenormalMode.h"

#include <cstring>
#include <new>

namespace {

// The buffers hold one array per channel, so each is cleared by itself: first 6 and count 2 clear
// out[6] and out[7] and leave the rest alone.
void zeroOutputs(float* const* out, int32_t first, int32_t count, unsigned long frames) {
  for (int32_t c = first; c < first + count; ++c) std::memset(out[c], 0, frames * sizeof(float));
}

}  // namespace

int qelPaStreamCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* userData) {
  auto* block = static_cast<qelAudioCallbackBlock*>(userData);
  // The exchange hands back the old flag, so only the first callback to get here makes the call,
  // and makes it on the thread that processes the audio.
  if (!block->denormalModeSet.exchange(true, std::memory_order_relaxed)) qelSetFlushDenormals();

  const int32_t channels = block->processChannels;
  // An abandoned stream touches nothing but its own output, and ends itself.
  const bool abandoned = block->abandoned.load(std::memory_order_relaxed);
  if (channels <= 0 || !output) return abandoned ? paAbort : paContinue;
  // With 8 input channels and 2 process channels the offset is 6, so channels 6 and 7 are used.
  int32_t inOffset = block->streamInputChannels - channels;
  int32_t outOffset = block->streamOutputChannels - channels;
  if (inOffset < 0) inOffset = 0;
  if (outOffset < 0) outOffset = 0;
  auto* const* out = static_cast<float* const*>(output);
  const auto* const* in = static_cast<const float* const*>(input);

  if (!in || abandoned) {
    zeroOutputs(out, outOffset, channels, frames);
    return abandoned ? paAbort : paContinue;
  }
  // The load comes as a fraction: 0.96 becomes 96 and is silenced, while exactly 95 is still
  // processed.
  const double load = block->cpuLoadOf(block->streamCopy) * 100.0;
  if (load > 95.0) {
    QEL_LOG(QEL_LOG_TEXTDUMP, "CPU usage: %f %%. Zeroing %d samples", load, static_cast<int>(frames));
    zeroOutputs(out, outOffset, channels, frames);
    return paContinue;
  }

  // At most two entries are filled; with one process channel the second stays null as well.
  float* inputs[3] = {nullptr, nullptr, nullptr};
  float* outputs[3] = {nullptr, nullptr, nullptr};
  for (int32_t c = 0; c < channels && c < 2; ++c) {
    inputs[c] = const_cast<float*>(in[inOffset + c]);
    outputs[c] = out[outOffset + c];
  }
  // Nothing may unwind into the audio library's thread: a failing block is silence.
  try {
    block->wrapper->processReplacing(inputs, outputs, static_cast<int32_t>(frames));
  } catch (...) {
    // Clears what the block may have written before it threw; the stream itself goes on.
    zeroOutputs(out, outOffset, channels, frames);
  }
  return paContinue;
}

int32_t qelDecodeChannelSelection(int32_t channelCode, int32_t* selectors) {
  if (channelCode < 0 || !selectors) return 0;
  if (channelCode == 0 || channelCode == 65535) {
    selectors[0] = 0;
    selectors[1] = 1;
    return 2;
  }
  // From 1 on, codes run in threes per channel pair: left, right, both. Code 4 gives t = 1 and
  // channel 2, code 5 channel 3, code 6 channels 2 and 3. Without the test above, 65535 would
  // decode to channels 43688 and 43689.
  const int32_t t = (channelCode - 1) / 3;
  switch ((channelCode - 1) % 3) {
    case 0:
      selectors[0] = 2 * t;
      return 1;
    case 1:
      selectors[0] = 2 * t + 1;
      return 1;
    default:
      selectors[0] = 2 * t;
      selectors[1] = 2 * t + 1;
      return 2;
  }
}

bool qelPaStopStream(PaStream* stream, const std::function<PaError(PaStream*)>& stop) {
  const PaError err = stop(stream);
  // A stream that was already stopped counts as success.
  if (err == paNoError || err == paStreamIsStopped) {
    QEL_LOG(QEL_LOG_STATUS, "Stream stopped");
    return true;
  }
  QEL_LOG(QEL_LOG_ERROR, "Pa_StopStream fails to stop audio.");
  QEL_LOG(QEL_LOG_ERROR, "Pa_StopStream returns %s", Pa_GetErrorText(err));
  return false;
}

bool qelPaCloseStream(PaStream** stream, const std::function<PaError(PaStream*)>& close) {
  const PaError err = close(*stream);
  *stream = nullptr;
  if (err == paNoError) {
    QEL_LOG(QEL_LOG_STATUS, "Stream closed");
    return true;
  }
  QEL_LOG(QEL_LOG_ERROR, "Pa_CloseStream fails to close device.");
  QEL_LOG(QEL_LOG_ERROR, "Pa_CloseStream returns %s", Pa_GetErrorText(err));
  return false;
}
