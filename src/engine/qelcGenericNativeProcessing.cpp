// The processing entries in their minimal form: while processing is muted the host
// gets silence, otherwise its input passes unchanged. The chain walk comes with the
// processing road.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"

#include <cstring>

template <typename T, int P>
void qelcGenericNative<T, P>::processReplacing(float** in, float** out, int32_t frames) {
  if (!out || frames <= 0) return;
  const int32_t channels = m_iChannels == 1 ? 1 : 2;
  const bool muted = m_iSkipProcessing.load() > 0;
  for (int32_t c = 0; c < channels; ++c) {
    if (!out[c]) continue;
    const float* src = (!muted && in) ? in[c] : nullptr;
    if (src) {
      std::memmove(out[c], src, static_cast<size_t>(frames) * sizeof(float));
    } else {
      std::memset(out[c], 0, static_cast<size_t>(frames) * sizeof(float));
    }
  }
}

template <typename T, int P>
void qelcGenericNative<T, P>::processInterleaved(float* io, int32_t frames, int32_t channels) {
  if (!io || frames <= 0 || channels <= 0) return;
  if (m_iSkipProcessing.load() > 0) std::memset(io, 0, static_cast<size_t>(frames) * channels * sizeof(float));
}

template <typename T, int P>
void qelcGenericNative<T, P>::processChain(int32_t) {}

QEL_ENGINE_MEMBER(void, processReplacing, (float**, float**, int32_t))
QEL_ENGINE_MEMBER(void, processInterleaved, (float*, int32_t, int32_t))
QEL_ENGINE_MEMBER(void, processChain, (int32_t))
