/*
 * Streams a known signal through a real PortAudio full-duplex stream between two file-backed ALSA
 * devices and checks what comes out. The device object is built before Pa_Initialize, because
 * PortAudio lists devices at that point and findDevice then looks them up by name. copyCallback
 * runs on PortAudio's side and shares a CopyState with the test, which waits for the stream to
 * end, closes it and only then compares the recording with the input.
 */
#include "support/qelAlsaTestDevices.h"

#include <gtest/gtest.h>
#include <portaudio.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct CopyState {
  // Atomic because the callback increments it while the test may read it from its own thread;
  // limit is set before the stream opens and only read afterwards.
  std::atomic<int> callbacks{0};
  int limit = 0;
};

int copyCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* user) {
  auto* state = static_cast<CopyState*>(user);
  // With paNonInterleaved both buffers are arrays of channel pointers, so each channel is copied
  // separately.
  const auto* const* in = static_cast<const float* const*>(input);
  auto* const* out = static_cast<float* const*>(output);
  for (int c = 0; c < 2; ++c) std::memcpy(out[c], in[c], frames * sizeof(float));
  // With a limit of 40, the 40th call returns paComplete, which lets the stream go inactive and
  // ends the wait loop.
  return ++state->callbacks >= state->limit ? paComplete : paContinue;
}

PaDeviceIndex findDevice(const std::string& name) {
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info && name == info->name) return i;
  }
  return paNoDevice;
}

// A signal no silent or mangled device can produce by chance.
std::vector<int16_t> testSignal(size_t frames) {
  std::vector<int16_t> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    // Frame 0 is (100, -100) and frame 1 is (137, -153). No sample is ever zero, so the check can
    // skip all-zero frames as silence.
    s[2 * i] = static_cast<int16_t>((i * 37) % 20000 + 100);
    s[2 * i + 1] = static_cast<int16_t>(-static_cast<int>((i * 53) % 20000) - 100);
  }
  return s;
}

TEST(PortAudioSmoke, FullDuplexStreamOnFileDevicesPassesInputThrough) {
  const auto input = testSignal(48000);
  qelAlsaTestDevices devices(input);
  ASSERT_EQ(Pa_Initialize(), paNoError);

  const PaDeviceIndex in = findDevice(qelAlsaTestDevices::kCaptureName);
  const PaDeviceIndex out = findDevice(qelAlsaTestDevices::kPlaybackName);
  ASSERT_NE(in, paNoDevice);
  ASSERT_NE(out, paNoDevice);

  PaStreamParameters ip{in, 2, paFloat32 | paNonInterleaved, Pa_GetDeviceInfo(in)->defaultLowInputLatency, nullptr};
  PaStreamParameters op{out, 2, paFloat32 | paNonInterleaved, Pa_GetDeviceInfo(out)->defaultLowOutputLatency, nullptr};
  CopyState state;
  state.limit = 40;
  PaStream* stream = nullptr;
  // The check compares samples exactly, so dither must stay off.
  ASSERT_EQ(Pa_OpenStream(&stream, &ip, &op, qelAlsaTestDevices::kRate, 256, paClipOff | paDitherOff, copyCallback,
                          &state),
            paNoError);
  ASSERT_EQ(Pa_StartStream(stream), paNoError);
  // The devices run unpaced; the deadline only guards against a hung driver.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Pa_IsStreamActive(stream) == 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(state.callbacks.load(), state.limit);
  Pa_StopStream(stream);
  Pa_CloseStream(stream);
  Pa_Terminate();

  // Unpaced capture and playback are not locked to each other, so a device
  // may skip frames; what comes out must still be the input, in order.
  const auto output = devices.readOutput();
  ASSERT_GE(output.size(), 2u * 256u * 10u);
  size_t next = 0, matched = 0, run = 0, longestRun = 0;
  for (size_t o = 0; o + 1 < output.size(); o += 2) {
    if (output[o] == 0 && output[o + 1] == 0) continue;  // silence before the first input arrives
    const size_t before = next;
    while (next + 1 < input.size() && (input[next] != output[o] || input[next + 1] != output[o + 1])) next += 2;
    ASSERT_LT(next + 1, input.size()) << "output frame " << o / 2 << " is not from the input";
    run = (next == before) ? run + 1 : 1;
    longestRun = std::max(longestRun, run);
    ++matched;
    next += 2;
  }
  EXPECT_GE(matched, 256u * 20u);
  // 512 frames are two buffers in a row without a gap.
  EXPECT_GE(longestRun, 512u);
}

}  // namespace
