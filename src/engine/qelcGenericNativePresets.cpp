// The preset chunk: capture of the whole engine state into one byte image and its
// restore. Module records are enciphered with the writer's private key and read back
// with the public key the chunk names.

#include "engine/qelcGenericNative.h"

#include "engine/preset/qelChainCapture.h"
#include "engine/preset/qelPresetChunkReader.h"
#include "engine/preset/qelRSA.h"
#include "engine/qelEngineInstantiation.h"
#include "engine/qelParamMapUpkeep.h"
#include "framework/qelChainChanges.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "platform/qelPlatformThread.h"

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kMapEntryBytes = static_cast<int32_t>(sizeof(qelParamMapEntry));
constexpr int64_t kHeaderBytes = static_cast<int64_t>(sizeof(qelPresetChunkHeader));

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Messages raised while a preset loads under the engine lock wait until the lock is
// released: a modal box runs the event loop, and MIDI arriving there must not find
// the engine half rebuilt.

template <typename T, int P>
bool qelcGenericNative<T, P>::deferWhileTweakOpen(const char* what, std::function<void()> work) {
  Lock lock(m_lock);
  if (!m_bTweakOpen.load()) return false;
  QEL_LOG(QEL_LOG_STATUS, "%s waits until the Tweak dialog has closed", what);
  m_deferredWhileTweak.push_back(std::move(work));
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::beginTweak() {
  Lock lock(m_lock);
  if (m_bTweakOpen.load()) return false;
  if (isPresetLoading()) {
    QEL_LOG(QEL_LOG_WARNING, "Tweak dialog not opened while a preset loads");
    return false;
  }
  m_bTweakOpen = true;
  return true;
}

template <typename T, int P>
void qelcGenericNative<T, P>::endTweak() {
  std::vector<std::function<void()>> deferred;
  {
    Lock lock(m_lock);
    m_bTweakOpen = false;
    deferred.swap(m_deferredWhileTweak);
    // The editors change module records in place.
    qelChainChanges::mark();
  }
  // Outside the lock, as a load from MIDI runs: the load brackets itself.
  for (auto& work : deferred) work();
}

template <typename T, int P>
void qelcGenericNative<T, P>::holdPresetMessages() {
  // Every operation that holds the boxes back changes the chain (or may): until the last
  // holder lets go, the chain is not written for the next start.
  qelChainChanges::beginChange();
  ++m_iMessageHold;
}

template <typename T, int P>
void qelcGenericNative<T, P>::releasePresetMessages() {
  const bool inner = --m_iMessageHold > 0;
  qelChainChanges::endChange();
  if (inner) return;
  std::vector<std::pair<int32_t, std::string>> shown;
  {
    Lock lock(m_lock);
    shown.swap(m_heldMessages);
  }
  if (shown.empty()) return;
  ++m_iPresetLoads;  // program changes stay dropped while a box is open
  // Two modules that met the same thing (two instances of one plug-in) say it once.
  for (size_t k = 0; k < shown.size(); ++k)
    if (std::find(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(k), shown[k]) == shown.begin() + static_cast<std::ptrdiff_t>(k))
      qelMessage(shown[k].first, "%s", shown[k].second.c_str());
  --m_iPresetLoads;
}

template <typename T, int P>
void qelcGenericNative<T, P>::queuePresetMessage(int32_t style, const char* format, ...) {
  if (m_bPassedOverToCaller.load()) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Lock lock(m_lock);
  m_heldMessages.emplace_back(style, text);
}

template <typename T, int P>
void qelcGenericNative<T, P>::postMessage(int32_t style, const std::string& text) {
  {
    Lock lock(m_lock);
    m_heldMessages.emplace_back(style, text);
  }
  // Nobody holds: this is the last holder's moment.
  if (m_iMessageHold.load() == 0) {
    holdPresetMessages();
    releasePresetMessages();
  }
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setPreset(const void* chunk, int32_t size, bool fromBank) {
  if (m_bTweakOpen.load()) {
    const auto* bytes = static_cast<const uint8_t*>(chunk);
    std::vector<uint8_t> copy(bytes, bytes + (bytes != nullptr && size > 0 ? size : 0));
    if (deferWhileTweakOpen("A preset", [this, copy = std::move(copy), fromBank]() {
          setPreset(copy.empty() ? nullptr : copy.data(), static_cast<int32_t>(copy.size()), fromBank);
        }))
      return true;
  }
  ++m_iPresetLoads;
  holdPresetMessages();
  doSkipProcessing(true, false);
  const bool result = OnSetPreset(chunk, size, fromBank);
  if (result && !fromBank) {
    QEL_LOG(QEL_LOG_STATUS,
            "The loaded program did not originate from our internal bank. Resetting m_programBank.iCurrentProgram");
    m_programBank.iCurrentProgram = -1;
  }
  dontSkipProcessing();
  releasePresetMessages();
  --m_iPresetLoads;
  return result;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::restoreLastChain(const void* chunk, int32_t size) {
  // The caller's one box names all that loading passed over: loading's boxes would say it
  // a second time.
  m_bPassedOverToCaller = true;
  const bool taken = setPreset(chunk, size, false);
  m_bPassedOverToCaller = false;
  return taken;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getPreset(std::vector<uint8_t>& chunk) {
  qelChainCapture capture;
  return capturePreset(capture) && capture.seal(chunk);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::capturePreset(qelChainCapture& capture) {
  const uint32_t self = qelPlatformThreadId();
  const uint32_t critical = m_iCriticalThreadId.load();
  if (self == critical) {
    QEL_LOG(QEL_LOG_VERBOSE, "Thread is critical (%d). Will skip processing during getPreset",
            static_cast<int32_t>(critical));
    doSkipProcessing(false, false);
    const bool result = OnCapturePreset(capture, true);
    dontSkipProcessing();
    return result;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Thread (%d) is not critical (%d). Will not skip processing.",
          static_cast<int32_t>(self), static_cast<int32_t>(critical));
  return OnCapturePreset(capture, false);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnCapturePreset(qelChainCapture& capture, bool mute) {
  std::shared_ptr<const qelRsaKey> key = m_presetKeys.findPrivateKey(QEL_PRESET_WRITER_KEY);
  if (!key) return false;
  if (mute) doSkipProcessing(false, false);

  // The slow parts of the records (a plug-in's own state) are made before the lock, so the
  // lock is held only while the records are copied. Only the thread that changes the chain
  // may walk it unlocked: nothing removes a module meanwhile. Enciphering follows the lock
  // too, in seal(), on whichever thread the caller chooses.
  if (qelPlatformThreadId() == m_iChainThreadId)
    for (Module* m : m_chain) m->stageCapture();
  {
    Lock lock(m_lock);
    verifyParamMap();
    std::vector<uint8_t> head;
    head.reserve(static_cast<size_t>(kHeaderBytes + static_cast<int64_t>(m_midiMap.size()) * kMapEntryBytes));
    qelPresetChunkHeader header{};
    std::memcpy(header.id, getPresetChunkId(), 4);
    header.version = QEL_PRESET_CHUNK_VERSION;
    header.keyNumber = QEL_PRESET_WRITER_KEY;
    header.inputLevelDb = static_cast<float>(m_inputLevelDb);
    header.outputLevelDb = static_cast<float>(m_outputLevelDb);
    qelSetOn(header.forceMono, m_bForceMono.load());
    header.one = 1;
    header.mapEntryCount = static_cast<int32_t>(m_midiMap.size());
    const auto* h = reinterpret_cast<const uint8_t*>(&header);
    head.insert(head.end(), h, h + sizeof header);
    for (const qelParamMapEntry& e : m_midiMap) {
      const auto* p = reinterpret_cast<const uint8_t*>(&e);
      head.insert(head.end(), p, p + sizeof e);
    }
    capture.begin(std::move(key), std::move(head));
    for (Module* m : m_chain) {
      const char* name = m->getTypeName();
      capture.addRecord(name ? name : "", m->getPreset(QEL_PRESET_CHUNK_VERSION));
    }
  }
  if (mute) dontSkipProcessing();
  return true;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::OnSetPreset(const void* data, int32_t size, bool) {
  holdPresetMessages();
  doSkipProcessing(true, false);
  bool result = false;
  {
    Lock lock(m_lock);
    qelChainChanges::mark();
    deleteCurrentModules();
    m_lastPresetLoad = {};
    if (!data) {
      setLevelDb(0.0f, false, true);
      setLevelDb(0.0f, true, true);
      prepareProcessing();
      if (qelGuiNotifier* gui = notifier()) gui->requestModuleRefresh();
      result = true;
    } else {
      result = restoreChunk(static_cast<const uint8_t*>(data), size);
    }
    dontSkipProcessing();
  }
  releasePresetMessages();
  return result;
}

template <typename T, int P>
qelPresetChunkReader::Engine qelcGenericNative<T, P>::presetChunkEngine() {
  return {[this](const char* id) { return isPresetChunkId(id); },
          [this](int32_t keyNumber) { return findPresetKey(keyNumber); }, kStockParameterCount};
}

template <typename T, int P>
bool qelcGenericNative<T, P>::restoreChunk(const uint8_t* data, int32_t size) {
  qelPresetChunkReader reader(data, size, presetChunkEngine());
  bool unknownModule = false;
  bool result = false;
  switch (reader.opening()) {
    case qelPresetChunkReader::Opening::NotAPreset:
      QEL_LOG(QEL_LOG_WARNING, "This is not a preset we can read! Is it a bank?");
      QEL_LOG(QEL_LOG_WARNING, "Preset chunk: %s", reader.refusal().c_str());
      break;
    case qelPresetChunkReader::Opening::Outdated:
      queuePresetMessage(kQelBoxOkError, "%s", reader.refusal().c_str());
      break;
    case qelPresetChunkReader::Opening::Read: {
      const qelPresetChunkHeader& header = reader.header();
      setLevelDb(qelSafeFloat(header.inputLevelDb), true, true);
      setLevelDb(qelSafeFloat(header.outputLevelDb), false, true);
      m_bForceMono = false;
      for (const qelParamMapEntry& e : reader.mapEntries()) m_midiMap.push_back(e);
      unknownModule = readModuleRecords(reader);
      // What the walk met, in the words the import check uses, for whoever reads the log.
      for (const std::string& text : reader.notes())
        QEL_LOG(QEL_LOG_WARNING, "Preset chunk note: %s", text.c_str());
      for (const std::string& text : reader.damage())
        QEL_LOG(QEL_LOG_WARNING, "Preset chunk: %s", text.c_str());
      result = true;
      break;
    }
  }
  m_lastPresetLoad = reader.passedOver();
  if (qelGuiNotifier* gui = notifier()) gui->requestModuleRefresh();
  if (unknownModule) {
    // The chunk's map counts chain positions of modules that are not there.
    clearParamMap(-1);
    makeModuleMappable(-1);
    verifyParamMap();
  }
  return result;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::readModuleRecords(qelPresetChunkReader& reader) {
  const int32_t version = reader.header().version;
  bool unknownModule = false;
  int32_t number = 1;
  qelPresetChunkReader::Record record;
  while (reader.next(record)) {
    if (record.damage == qelPresetChunkReader::Damage::HeadCut) {
      QEL_LOG(QEL_LOG_BUG, "Preset may be screwed.");
      break;
    }
    Module* module = createNewModule(record.typeName.c_str());
    if (!module) {
      unknownModule = true;
      reader.passOver(record, qelPresetPassedOver::Cause::UnknownType, true);
      continue;
    }
    if (record.damage != qelPresetChunkReader::Damage::None) {
      QEL_LOG(QEL_LOG_BUG, "Preset may be screwed.");
      queuePresetMessage(kQelBoxOk,
                         "Preset information may be corrupt.\nThe settings for module number %d\nhave been reset to "
                         "default values.",
                         number);
      module->resetPreset();
    } else if (!module->isChunkSizeAccepted(static_cast<int32_t>(
                   std::max<int64_t>(int64_t{record.plainLength} - reader.recordHeaderBytes(), INT32_MIN)))) {
      QEL_LOG(QEL_LOG_BUG, "Preset may be newer than program. Module %d expected %d bytes. Got %d bytes", number,
              module->getPresetSize(version), record.plainLength);
      queuePresetMessage(kQelBoxOk,
                         "Preset information may belong to a newer version of this program.\nThe settings for "
                         "module number %d have been reset to default values.",
                         number);
      reader.passOver(record, qelPresetPassedOver::Cause::Newer, false);
      module->resetPreset();
    } else if (record.plain.empty()) {
      module->resetPreset();
    } else {
      module->setPreset(record.plain.data(), static_cast<int32_t>(record.plain.size()), version);
    }
    // Appended as is: the chunk's own map already names every chain position.
    module->prepare();
    m_chain.push_back(module);
    ++number;
  }
  return unknownModule;
}

template <typename T, int P>
int64_t qelcGenericNative<T, P>::startPresetTimer() {
  m_presetTimerStart = nowMs();
  return m_presetTimerStart;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::testPresetTimerTooClose(int32_t ms) {
  const int64_t elapsed = nowMs() - m_presetTimerStart;
  if (elapsed < ms) {
    QEL_LOG(QEL_LOG_WARNING, "testPresetTimerTooClose too close (%d ms.). Did we just reset the timer?",
            static_cast<int32_t>(elapsed));
    return true;
  }
  if (m_presetTimerStart != 0) {
    QEL_LOG(QEL_LOG_STATUS, "testPresetTimerTooClose says (%d ms.)", static_cast<int32_t>(elapsed));
  }
  return false;
}

QEL_ENGINE_MEMBER(bool, deferWhileTweakOpen, (const char*, std::function<void()>))
QEL_ENGINE_MEMBER(bool, beginTweak, ())
QEL_ENGINE_MEMBER(void, endTweak, ())
QEL_ENGINE_MEMBER(void, holdPresetMessages, ())
QEL_ENGINE_MEMBER(void, releasePresetMessages, ())
QEL_ENGINE_MEMBER(void, queuePresetMessage, (int32_t, const char*, ...))
QEL_ENGINE_MEMBER(void, postMessage, (int32_t, const std::string&))
QEL_ENGINE_MEMBER(bool, setPreset, (const void*, int32_t, bool))
QEL_ENGINE_MEMBER(bool, restoreLastChain, (const void*, int32_t))
QEL_ENGINE_MEMBER(bool, getPreset, (std::vector<uint8_t>&))
QEL_ENGINE_MEMBER(bool, OnSetPreset, (const void*, int32_t, bool))
QEL_ENGINE_MEMBER(bool, capturePreset, (qelChainCapture&))
QEL_ENGINE_MEMBER(bool, OnCapturePreset, (qelChainCapture&, bool))
QEL_ENGINE_MEMBER(qelPresetChunkReader::Engine, presetChunkEngine, ())
QEL_ENGINE_MEMBER(bool, restoreChunk, (const uint8_t*, int32_t))
QEL_ENGINE_MEMBER(bool, readModuleRecords, (qelPresetChunkReader&))
QEL_ENGINE_MEMBER(int64_t, startPresetTimer, ())
QEL_ENGINE_MEMBER(bool, testPresetTimerTooClose, (int32_t))
