// The block entries: host samples into the work buffers, the double engine's 4x rate
// change, the mute, the restart ramps, the one-block fades, the anti-denormal noise,
// the chain under the engine lock, and the result back to the host.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "engine/road/qelRoadBlock.h"
#include "engine/road/qelRoadOversampler.h"
#include "framework/qelLog.h"

#include <unistd.h>

#include <algorithm>
#include <new>

namespace {

// One-block fade: gain g(0) = start, g(i + 1) = g(i) + delta.
template <typename T>
void fadeBlock(T* d, int32_t n, T start, T delta) {
  T g = start;
  for (int32_t i = 0; i < n; ++i) {
    d[i] *= g;
    g += delta;
  }
}

}  // namespace

template <typename T, int P>
void qelcGenericNative<T, P>::reserveRoad() {
  const int32_t length = kRoadHostFrames * (P == 1 ? qelRoadOversampler::kFactor : 1);
  m_work[0].grow(length);
  m_work[1].grow(length);
  growNoise(length);
  m_busA.reserve(length);
  m_busB.reserve(length);
}

template <typename T, int P>
void qelcGenericNative<T, P>::growNoise(int32_t count) {
  const int32_t old = m_noise.iLength;
  if (count <= old) return;
  m_noise.grow(count);
  for (int32_t i = old; i < count; ++i) {
    const int32_t r = static_cast<int32_t>(m_noiseRandom() % 32768u);
    m_noise.pData[i] = static_cast<T>(static_cast<float>((r % 1024) - 512) * 1e-20f);
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::noteCriticalThread() {
  if (m_iCriticalThreadId.load(std::memory_order_relaxed) != kNoCriticalThread) return;
  // Linux thread ids are small positive numbers, never the marker.
  const auto id = static_cast<uint32_t>(gettid());
  m_iCriticalThreadId = id;
  QEL_LOG(QEL_LOG_STATUS, "Our critical thread id is %d", static_cast<int32_t>(id));
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::upsampleBlock(int32_t frames) {
  const int32_t channels = std::clamp(m_iChannels, 0, 2);
  for (int32_t c = 0; c < channels; ++c) {
    if constexpr (P == 1) {
      qelRoadOversampler::upsample(m_work[c].pData, frames, m_lastInput[c],
                                   qelRoadOversampler::upState(m_oversampler, c));
    }
  }
  return frames * qelRoadOversampler::kFactor;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::downsampleBlock(int32_t frames) {
  const int32_t channels = std::clamp(m_iChannels, 0, 2);
  for (int32_t c = 0; c < channels; ++c) {
    if constexpr (P == 1) {
      qelRoadOversampler::downsample(m_work[c].pData, frames, qelRoadOversampler::downState(m_oversampler, c));
    }
  }
  return frames;
}

template <typename T, int P>
void qelcGenericNative<T, P>::runBlock(int32_t n) {
  int32_t m = n;
  if constexpr (P == 1) m = upsampleBlock(n);
  noteCriticalThread();
  if (m != m_iChunkSize) {
    m_iChunkSize = m;
    QEL_LOG(QEL_LOG_TEXTDUMP, "Chunk size is now %d samples", m);
  }
  const int32_t channels = std::clamp(m_iChannels, 0, 2);
  T* ch[2] = {m_work[0].pData, m_work[1].pData};

  // Muted: silence, ramps held at their restart values, fade requests kept, no lock.
  if (m_iSkipProcessing.load() > 0) {
    for (int32_t c = 0; c < channels; ++c) qelRoadBlock::zero(ch[c], m);
    m_inputRamp = 0;
    m_outputRamp = m_bShortRestart.load() ? T(0) : T(-1);
    if constexpr (P == 1) downsampleBlock(n);
    return;
  }

  // Input restart ramp. Stored back only if no bracket restarted it meanwhile.
  T inRamp = m_inputRamp.load();
  if (inRamp != 1) {
    const T start = inRamp;
    for (int32_t l = 0; l < m && inRamp < 1; ++l) {
      for (int32_t c = 0; c < channels; ++c) ch[c][l] *= inRamp;
      inRamp += static_cast<T>(0.001);
      if (inRamp >= 1) inRamp = 1;
    }
    T expected = start;
    m_inputRamp.compare_exchange_strong(expected, inRamp);
  }

  // One-block fades, before and after the chain; a request made during this block
  // waits for the next one.
  const bool fadeOut = m_bFadeOutRequested.exchange(false);
  const bool fadeIn = m_bFadeInRequested.exchange(false);
  const T delta = m > 0 ? T(1) / static_cast<T>(m) : T(0);
  auto fades = [&] {
    for (int32_t c = 0; c < channels; ++c) {
      if (fadeOut) fadeBlock(ch[c], m, T(1), -delta);
      if (fadeIn) fadeBlock(ch[c], m, T(0), delta);
    }
  };
  fades();

  for (int32_t c = 0; c < channels; ++c) qelRoadBlock::add(ch[c], m_noise.pData, m);

  {
    Lock lock(m_lock);
    processChain(m);
  }

  fades();

  // Output restart ramp; its steps are single-precision constants in both engines.
  T outRamp = m_outputRamp.load();
  if (outRamp != 1) {
    const T start = outRamp;
    const bool fast = m_bFastRestart.load();
    const T stepSize = fast ? static_cast<T>(0.05f) : static_cast<T>(0.0001f);
    bool finished = false;
    for (int32_t l = 0; l < m && outRamp < 1; ++l) {
      const T g = outRamp > 0 ? outRamp : T(0);
      for (int32_t c = 0; c < channels; ++c) ch[c][l] *= g;
      outRamp += stepSize;
      if (outRamp >= 1) {
        outRamp = 1;
        finished = true;
      }
    }
    T expected = start;
    if (m_outputRamp.compare_exchange_strong(expected, outRamp) && finished) {
      m_bFastRestart = false;
      m_bShortRestart = false;
    }
  }

  if constexpr (P == 1) downsampleBlock(n);
}

template <typename T, int P>
void qelcGenericNative<T, P>::silenceReplacing(float** out, int32_t frames) {
  if (!out) return;
  for (int32_t c = 0; c < std::clamp(m_iChannels, 0, 2); ++c) {
    if (out[c]) qelRoadBlock::zero(out[c], frames);
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::processReplacing(float** in, float** out, int32_t frames) {
  frames = std::max(frames, 0);
  const float* src[2] = {in ? in[0] : nullptr, in ? in[1] : nullptr};
  m_iChannels = src[1] ? 2 : (src[0] ? 1 : 0);
  try {
    // Normally done by prepareProcessing; a host that never prepared pays it here once.
    if (m_noise.iLength < kRoadHostFrames * (P == 1 ? qelRoadOversampler::kFactor : 1)) reserveRoad();
    int32_t done = 0;
    do {
      const int32_t n = std::min(frames - done, kRoadHostFrames);
      m_iChannels = src[1] ? 2 : (src[0] ? 1 : 0);
      for (int32_t c = 0; c < m_iChannels; ++c) {
        // An absent channel below a present one is silence.
        if (src[c]) {
          qelRoadBlock::fromHost(m_work[c].pData, src[c] + done, n, 1);
        } else {
          qelRoadBlock::zero(m_work[c].pData, n);
        }
      }
      runBlock(n);
      for (int32_t c = 0; c < m_iChannels; ++c) {
        if (out && out[c]) qelRoadBlock::toHost(out[c] + done, m_work[c].pData, n, 1);
      }
      done += n;
    } while (done < frames);
  } catch (...) {
    // Nothing may leave the audio callback: this block is silent.
    silenceReplacing(out, frames);
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::processInterleaved(float* io, int32_t frames, int32_t channels) {
  frames = std::max(frames, 0);
  // The engine holds two channels; further ones of the host go out silent.
  const int32_t engineChannels = io ? std::clamp(channels, 0, 2) : 0;
  const int32_t stride = std::max(channels, 1);
  m_iChannels = engineChannels;
  try {
    if (m_noise.iLength < kRoadHostFrames * (P == 1 ? qelRoadOversampler::kFactor : 1)) reserveRoad();
    int32_t done = 0;
    do {
      const int32_t n = std::min(frames - done, kRoadHostFrames);
      float* base = io ? io + static_cast<ptrdiff_t>(done) * stride : nullptr;
      m_iChannels = engineChannels;
      for (int32_t c = 0; c < engineChannels; ++c) qelRoadBlock::fromHost(m_work[c].pData, base + c, n, stride);
      runBlock(n);
      for (int32_t c = 0; c < engineChannels; ++c) qelRoadBlock::toHost(base + c, m_work[c].pData, n, stride);
      for (int32_t c = engineChannels; base && c < channels; ++c) {
        for (int32_t i = 0; i < n; ++i) base[static_cast<ptrdiff_t>(i) * stride + c] = 0.0f;
      }
      done += n;
    } while (done < frames);
  } catch (...) {
    if (io) {
      const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(std::max(channels, 0));
      std::fill(io, io + count, 0.0f);
    }
  }
}

QEL_ENGINE_MEMBER(void, processReplacing, (float**, float**, int32_t))
QEL_ENGINE_MEMBER(void, processInterleaved, (float*, int32_t, int32_t))
QEL_ENGINE_MEMBER(void, reserveRoad, ())
QEL_ENGINE_MEMBER(void, growNoise, (int32_t))
QEL_ENGINE_MEMBER(void, noteCriticalThread, ())
QEL_ENGINE_MEMBER(int32_t, upsampleBlock, (int32_t))
QEL_ENGINE_MEMBER(int32_t, downsampleBlock, (int32_t))
QEL_ENGINE_MEMBER(void, runBlock, (int32_t))
QEL_ENGINE_MEMBER(void, silenceReplacing, (float**, int32_t))
