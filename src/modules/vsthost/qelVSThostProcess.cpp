// Processing, MIDI, programs and state of qelVSThost.

#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/vsthost/qelVSThost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Carries audio, MIDI, programs and saved state between the chain and the loaded plug-in.
// processReplacing cuts a block into slices, and processSlice reconfigures the plug-in if the
// format changed, sends the queued MIDI and then runs it. Messages come in through queueMidiEvent
// and cross to the processing side under m_csMidiQueue, with an atomic count beside it. suspend
// and resume bracket a reconfiguration, and m_bResumed keeps either from being sent twice in a
// row.
void qelVSThost::suspend() {
  if (m_pEffect == nullptr || !m_bResumed) return;
  QEL_SCOPE("qelVSThost::suspend");
  dispatch(effMainsChanged, 0, 0);
  m_bResumed = false;
}

void qelVSThost::resume() {
  if (m_pEffect == nullptr || m_bResumed) return;
  QEL_SCOPE("qelVSThost::resume");
  dispatch(effMainsChanged, 0, 1);
  m_bResumed = true;
}

// Needs a loaded plug-in, which processReplacing has checked. Rate and block size are set while
// the plug-in is switched off, as VST 2 expects. It ends switched on, even if it was suspended
// before.
void qelVSThost::reconfigure(int32_t frames, int32_t channelCount, float sampleRate) {
  QEL_SCOPE("qelVSThost::processReplacing");
  suspend();
  const intptr_t rateAnswer = dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  // The members still hold the old values here, for the log; they are overwritten only below.
  QEL_LOG(QEL_LOG_STATUS, "Samplerate From %f to %f. dispatcher returns %d", static_cast<double>(m_fSampleRate),
          static_cast<double>(sampleRate), static_cast<int>(rateAnswer));
  const intptr_t sizeAnswer = dispatch(effSetBlockSize, 0, frames);
  QEL_LOG(QEL_LOG_STATUS, "Blocksize From %d to %d. dispatcher returns %d", m_iBlockSize, frames,
          static_cast<int>(sizeAnswer));
  QEL_LOG(QEL_LOG_STATUS, "Channels From %d to %d", m_iChannels, channelCount);
  m_iBlockSize = frames;
  m_iChannels = channelCount;
  m_fSampleRate = sampleRate;
  // A mono chain feeds its one channel to a second port as well, unless the plug-in has exactly
  // one input.
  m_bDuplicateMono = channelCount == 1 && m_pEffect->numInputs != 1;
  resume();
}

void qelVSThost::processReplacing(float** channels, int32_t frames, int32_t channelCount, float sampleRate) {
  // Not prepared (or not loaded): the chain keeps its samples, nothing is allocated here.
  if (m_pEffect == nullptr || m_iMaxFrames <= 0 || channels == nullptr || channelCount < 1) return;
  // slice holds two pointers; channels from the third on are left as they are.
  channelCount = std::min(channelCount, 2);
  float* slice[2] = {nullptr, nullptr};
  // With m_iMaxFrames at 512, a block of 1200 frames runs as slices of 512, 512 and 176.
  for (int32_t done = 0; done < frames; done += m_iMaxFrames) {
    const int32_t n = std::min(m_iMaxFrames, frames - done);
    for (int32_t c = 0; c < channelCount; ++c) slice[c] = channels[c] + done;
    processSlice(slice, n, channelCount, sampleRate);
  }
}

void qelVSThost::processSlice(float** channels, int32_t frames, int32_t channelCount, float sampleRate) {
  // NaN compares unequal to everything, so without the isnan test it would force a reconfiguration
  // at each slice.
  const bool sameRate = sampleRate == m_fSampleRate || std::isnan(sampleRate);
  if (frames != m_iBlockSize || channelCount != m_iChannels || !sameRate)
    reconfigure(frames, channelCount, sampleRate);
  // Events apply to the processing call that follows them, so they go out first.
  processMidiEventQueue();

  // Ports beyond the chain's channels get zeroed scratch slices, never null.
  const size_t ports = m_aChannelArray.size() - 1;
  const size_t stride = static_cast<size_t>(m_iMaxFrames);
  for (size_t p = 0; p < ports; ++p) {
    // Each port owns one stride of m_aScratch: with 512 frames, port 3 starts at float 1536. The
    // slicing in processReplacing keeps frames within the stride.
    float* scratch = m_aScratch.data() + p * stride;
    std::fill_n(scratch, frames, 0.0f);
    m_aChannelArray[p] = scratch;
  }
  m_aChannelArray[0] = channels[0];
  if (channelCount >= 2) m_aChannelArray[1] = channels[1];
  if (m_bDuplicateMono) {
    // Inputs and outputs share one pointer array, so the second port needs its own buffer: given
    // channels[0] again, two outputs would write over each other. What the plug-in writes to the
    // copy is dropped.
    std::copy_n(channels[0], frames, m_aMonoCopy.data());
    m_aChannelArray[1] = m_aMonoCopy.data();
  }
  m_pEffect->processReplacing(m_pEffect, m_aChannelArray.data(), m_aChannelArray.data(), frames);
  // Advanced after the call, so that fillTimeInfo reports the slice's start while the plug-in
  // runs.
  m_dSamplePos += frames;
}

// Producers take turns under the lock. A message is dropped when the plug-in takes no MIDI or the
// queue is full; the ones already queued stay.
void qelVSThost::queueMidiEvent(uint8_t status, uint8_t data1, uint8_t data2) {
  if (m_pEffect == nullptr || !m_bAcceptsMidi) return;
  std::lock_guard<std::mutex> guard(m_csMidiQueue);
  const int32_t n = m_iMidiQueued.load(std::memory_order_relaxed);
  if (n >= kMidiQueueCapacity) {
    QEL_LOG(QEL_LOG_WARNING, "MIDI queue of %s full; message dropped", m_sName.c_str());
    return;
  }
  m_aMidiQueue[static_cast<size_t>(n)] = qelVSTMidiMessage{status, data1, data2};
  m_iMidiQueued.store(n + 1, std::memory_order_release);
}

void qelVSThost::processMidiEventQueue() {
  // The count is read without the lock, so an empty queue costs no locking.
  if (m_pEffect == nullptr || m_iMidiQueued.load(std::memory_order_acquire) == 0) return;
  // The audio thread never waits: a queue busy with a producer is sent with the next block.
  std::unique_lock<std::mutex> guard(m_csMidiQueue, std::try_to_lock);
  if (!guard.owns_lock()) return;
  QEL_SCOPE("qelVSThost::processMidiEventQueue");
  const int32_t n = m_iMidiQueued.load(std::memory_order_relaxed);
  for (int32_t i = 0; i < n; ++i) {
    const qelVSTMidiMessage& m = m_aMidiQueue[static_cast<size_t>(i)];
    // Zeroed fields leave deltaFrames at 0: each message takes effect at the first sample of the
    // slice, whenever it was queued.
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = 24;
    event.flags = kVstMidiEventIsRealtime;
    event.midiData[0] = static_cast<char>(m.status);
    event.midiData[1] = static_cast<char>(m.data1);
    event.midiData[2] = static_cast<char>(m.data2);
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&event);
    QEL_LOG(QEL_LOG_VERBOSE, "Sending midi message to vst plug-in: status = 0x%x, A = 0x%x, B = 0x%x", m.status,
            m.data1, m.data2);
    dispatch(effProcessEvents, 0, 0, &events);
  }
  // Reset while the lock is still held; otherwise a message queued after n was read would be lost.
  m_iMidiQueued.store(0, std::memory_order_release);
}

// True says that the program was sent, not that the plug-in accepted it; the number is not checked
// against a range here.
bool qelVSThost::loadPreset(int32_t program) {
  if (m_pEffect == nullptr) return false;
  QEL_SCOPE("qelVSThost::loadPreset");
  dispatch(effSetProgram, 0, program);
  return true;
}

std::string qelVSThost::getProgramName(int32_t index) {
  if (m_pEffect == nullptr) return std::string();
  char buffer[kTextBufferSize + 1] = {};
  if (dispatch(effGetProgramNameIndexed, index, 0, buffer) == 0) return std::string();
  // The extra byte ends the text even if the plug-in filled all kTextBufferSize bytes.
  buffer[kTextBufferSize] = '\0';
  return pluginText(buffer);
}

// Null means that no plug-in is loaded, and size is then left untouched. An empty or unusable
// answer gives a non-null array and size 0.
std::unique_ptr<uint8_t[]> qelVSThost::getChunk(int32_t& size) {
  if (m_pEffect == nullptr) return nullptr;
  QEL_SCOPE("qelVSThost::getChunk");
  void* data = nullptr;
  // Index 1 asks for the current program rather than the whole bank; setChunk must use the same
  // index.
  const intptr_t answer = dispatch(effGetChunk, 1, 0, &data);
  // A negative size, one beyond 32 bits, or a size without data is no chunk.
  if (answer <= 0 || answer > INT32_MAX || data == nullptr) {
    if (answer != 0) QEL_LOG(QEL_LOG_WARNING, "%s answered an unusable chunk", m_sName.c_str());
    size = 0;
    return std::make_unique<uint8_t[]>(0);
  }
  size = static_cast<int32_t>(answer);
  // The plug-in owns the memory behind data, so the caller gets a copy of its own.
  auto copy = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
  std::memcpy(copy.get(), data, static_cast<size_t>(size));
  return copy;
}

// Nothing to restore counts as success, so the size 0 that getChunk may give is accepted even with
// null data.
bool qelVSThost::setChunk(const void* data, int32_t size) {
  if (m_pEffect == nullptr || size == 0) return true;
  if (size < 0 || data == nullptr) return false;
  QEL_SCOPE("qelVSThost::setChunk");
  dispatch(effSetChunk, 1, size, const_cast<void*>(data));
  return true;
}

std::unique_ptr<float[]> qelVSThost::getParams(int32_t& count) {
  count = 0;
  if (m_pEffect == nullptr) return nullptr;
  QEL_SCOPE("qelVSThost::getParams");
  // A negative numParams counts as none, which keeps the array size valid.
  count = std::max(m_pEffect->numParams, 0);
  auto values = std::make_unique<float[]>(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) values[static_cast<size_t>(k)] = m_pEffect->getParameter(m_pEffect, k);
  QEL_LOG(QEL_LOG_VERBOSE, "qelVSThost::getParams gets %d params", count);
  return values;
}

// With 10 stored values and 8 parameters, the first 8 are set; with 5 stored, the other 3
// parameters keep their values. False means that nothing was set.
bool qelVSThost::setParams(const float* values, int32_t count) {
  if (m_pEffect == nullptr) return false;
  QEL_LOG(QEL_LOG_VERBOSE, "qelVSThost::setParams sets %d params", count);
  // Stored values beyond what the plug-in has now are not its parameters.
  const int32_t n = std::min(count, std::max(m_pEffect->numParams, 0));
  if (n <= 0 || values == nullptr) return false;
  QEL_SCOPE("qelVSThost::setParams");
  for (int32_t k = 0; k < n; ++k) m_pEffect->setParameter(m_pEffect, k, qelSafeFloat(values[k]));
  return true;
}
