#pragma once

#include <portaudio.h>

#include <functional>

// The audio library's stream calls that the host makes, one place for tests to
// replace them (a stream whose server has gone, a stop that never returns).
struct qelAudioStreamCalls {
  std::function<PaError(PaStream**, const PaStreamParameters*, const PaStreamParameters*, double, unsigned long,
                        PaStreamFlags, PaStreamCallback*, void*)>
      open = &Pa_OpenStream;
  std::function<PaError(PaStream*)> start = &Pa_StartStream;
  std::function<PaError(PaStream*)> stop = &Pa_StopStream;
  std::function<PaError(PaStream*)> close = &Pa_CloseStream;
  // 1 while the stream runs; 0 or an error once it has ended on its own.
  std::function<PaError(PaStream*)> isActive = &Pa_IsStreamActive;
  // The back end the stream runs on (paJACK, paALSA); a negative error for no stream.
  std::function<PaHostApiTypeId(PaStream*)> hostApiType = &Pa_GetStreamHostApiType;
};
