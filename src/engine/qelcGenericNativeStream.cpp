// Stream preparation, the sample rate, and the mute bracket that control code puts
// around changes made while audio runs.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "engine/qelEngineScope.h"
#include "framework/qelLog.h"

#include <new>

template <typename T, int P>
bool qelcGenericNative<T, P>::prepareProcessing() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "prepareProcessing");
  // Stream facts never told are repaired one by one: a rate the host has set stays,
  // also when it never set the channel count.
  if (m_iChannels < 1) m_iChannels = 2;
  if (!(m_fSampleRate > 0.0f)) setExternalSampleRate(44100.0f);
  try {
    reserveRoad();
  } catch (const std::bad_alloc&) {
    // The first block tries again; until it succeeds the blocks come out silent.
    QEL_LOG(QEL_LOG_ERROR, "Out of memory while sizing the processing buffers");
  }
  return OnPrepareProcessing();
}

template <typename T, int P>
bool qelcGenericNative<T, P>::unprepareProcessing() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "unprepareProcessing");
  return OnUnprepareProcessing();
}

template <typename T, int P>
void qelcGenericNative<T, P>::setExternalSampleRate(float hz) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "setExternalSampleRate");
  if (!(hz != m_fSampleRate)) return;  // equal, or not comparable
  QEL_LOG(QEL_LOG_TEXTDUMP, "Switching samplerate from %f Hz to %f Hz", static_cast<double>(m_fSampleRate),
          static_cast<double>(hz));
  m_fSampleRate = hz;
  unprepareProcessing();
  prepareProcessing();
}

template <typename T, int P>
void qelcGenericNative<T, P>::doSkipProcessing(bool fastRestart, bool shortRestart) {
  if (fastRestart) m_bFastRestart = true;
  if (shortRestart) m_bShortRestart = true;
  const int32_t count = ++m_iSkipProcessing;
  m_inputRamp = 0;
  // An earlier bracket's short restart still holds until its ramp has finished.
  m_outputRamp = m_bShortRestart.load() ? T(0) : T(-1);
  QEL_LOG(QEL_LOG_VERBOSE, "doSkipProcessing = %d", count);
}

template <typename T, int P>
void qelcGenericNative<T, P>::dontSkipProcessing() {
  const int32_t count = --m_iSkipProcessing;
  QEL_LOG(QEL_LOG_VERBOSE, "dontSkipProcessing = %d", count);
}

template <typename T, int P>
void qelcGenericNative<T, P>::requestBlockFade(bool fadeIn) {
  if (fadeIn) {
    m_bFadeInRequested = true;
  } else {
    m_bFadeOutRequested = true;
  }
}

QEL_ENGINE_MEMBER(bool, prepareProcessing, ())
QEL_ENGINE_MEMBER(bool, unprepareProcessing, ())
QEL_ENGINE_MEMBER(void, setExternalSampleRate, (float))
QEL_ENGINE_MEMBER(void, doSkipProcessing, (bool, bool))
QEL_ENGINE_MEMBER(void, dontSkipProcessing, ())
QEL_ENGINE_MEMBER(void, requestBlockFade, (bool))
