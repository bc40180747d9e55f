#pragma once

#include <portaudio.h>

#include <atomic>
#include <cstdint>

class qelFormatWrapper;

// What the stream callback receives as its user data. The GUI thread writes the
// fields before the stream opens; the callback only reads them.
struct qelAudioCallbackBlock {
  qelFormatWrapper* wrapper = nullptr;
  int32_t processChannels = 0;       // 1 or 2; -1 while a stream is being set up
  int32_t streamInputChannels = 0;
  int32_t streamOutputChannels = 0;
  int32_t sampleRate = 44100;
  int32_t processingChunk = 1024;
  int32_t deviceIn = -1;             // device values (qelDeviceValue)
  int32_t deviceOut = -1;
  int32_t bufferMultiplier = 4;
  PaStream* streamCopy = nullptr;
  // The stream's CPU load as a fraction; the audio library's reading unless a test injects one.
  double (*cpuLoadOf)(PaStream*) = &Pa_GetStreamCpuLoad;
  // Cleared before each stream starts; the callback's thread sets its denormal mode once.
  std::atomic<bool> denormalModeSet{false};
  // Set when the host gave up waiting for the stream to close: the callback then
  // leaves the engines alone, which may be deleted while the stream lingers.
  std::atomic<bool> abandoned{false};
};
