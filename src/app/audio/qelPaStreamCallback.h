#pragma once

#include <portaudio.h>

#include <cstdint>
#include <functional>

// Processes one buffer: silence when the stream's CPU load is above 95 %,
// otherwise the wrapper's processReplacing on the process channels, which sit
// at the top of the stream's channels. Never lets an exception out.
int qelPaStreamCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                        PaStreamCallbackFlags flags, void* userData);

// Channel code of a device value -> the device channels it selects (counted from
// 0) and their count; 0 for a negative code or no array.
int32_t qelDecodeChannelSelection(int32_t channelCode, int32_t* selectors);

// Stop and close with logging, through the audio library's calls or a test's;
// close clears the caller's pointer in every case.
bool qelPaStopStream(PaStream* stream, const std::function<PaError(PaStream*)>& stop = &Pa_StopStream);
bool qelPaCloseStream(PaStream** stream, const std::function<PaError(PaStream*)>& close = &Pa_CloseStream);
