// The host callback and the in-process probe of qelVSThost.

#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "modules/vsthost/qelVSThost.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Answers the requests a plug-in sends to its host, and opens a plug-in file in this process to
// learn its id, its name and whether it can be used. HostCallback is static in effect: it finds
// the qelVSThost through the resvd1 field of the calling effect, and a request without one gets
// only the answers that need no host. queryFileTry hands the same callback to the entry of the
// file it tests, but stores no host in the effect it gets back.
constexpr char kVendor[] = "Orvane Labs";
constexpr char kProduct[] = "qelVSThost";
constexpr const char* kCapabilities[] = {"sendVstEvents", "sendVstMidiEvents", "supplyIdle", "sizeWindow",
                                         "sendVstMidiEventFlagIsRealtime"};

// Requests answered with 0 without a log record; every other one is logged as unhandled.
bool answeredSilently(int32_t opcode) {
  switch (opcode) {
    case audioMasterBeginEdit:
    case audioMasterIdle:
    case audioMasterWantMidi:
    case audioMasterTempoAt:
    case audioMasterNeedIdle:
    case audioMasterGetSampleRate:
    case audioMasterGetCurrentProcessLevel:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The plug-in reads the result in place: the next call rewrites the same member. processSlice
// advances m_dSamplePos after the plug-in has run, so a request made during processing gets the
// position of the slice's first sample.
const VstTimeInfo* qelVSThost::fillTimeInfo() {
  m_TimeInfo = VstTimeInfo{};
  m_TimeInfo.samplePos = m_dSamplePos;
  m_TimeInfo.sampleRate = m_fSampleRate;
  m_TimeInfo.tempo = 120.0;
  m_TimeInfo.timeSigNumerator = 4;
  m_TimeInfo.timeSigDenominator = 4;
  m_TimeInfo.flags = kVstTransportPlaying | kVstTempoValid | kVstTimeSigValid;
  // Before the first block there is no rate to divide by: no time in seconds or beats then.
  if (m_fSampleRate > 0.0f) {
    // Tempo is fixed at 120, two quarter notes a second. At position 88200 and rate 44100 this
    // gives 2000000000 nanoseconds and a ppqPos of 4.0.
    m_TimeInfo.nanoSeconds = m_TimeInfo.samplePos * 1000000000.0 / m_TimeInfo.sampleRate;
    m_TimeInfo.ppqPos = m_TimeInfo.samplePos / m_TimeInfo.sampleRate * 2.0;
    m_TimeInfo.flags |= kVstNanosValid | kVstPpqPosValid;
  }
  return &m_TimeInfo;
}

intptr_t qelVSThost::HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
  // A null effect passes, since a plug-in may call from inside its entry, before it has an effect
  // to name.
  if (effect != nullptr && effect->magic != kEffectMagic) return 0;
  qelVSThost* host = effect != nullptr ? reinterpret_cast<qelVSThost*>(effect->resvd1) : nullptr;
  switch (opcode) {
    case audioMasterAutomate:
    case audioMasterUpdateDisplay:
    case audioMasterEndEdit:
      // The plug-in changed a parameter or its state (its own editor, its own MIDI): the
      // chain it belongs to is written for the next start. From any thread, the audio
      // thread included: this only counts.
      if (host != nullptr) qelChainChanges::mark();
      return 0;
    case audioMasterVersion:
      return 2400;
    case audioMasterGetTime:
      return host != nullptr ? reinterpret_cast<intptr_t>(host->fillTimeInfo()) : 0;
    case audioMasterGetVendorString:
    case audioMasterGetProductString: {
      const char* text = opcode == audioMasterGetVendorString ? kVendor : kProduct;
      // The terminating NUL is copied too, so the vendor text takes 12 bytes.
      if (ptr != nullptr) std::memcpy(ptr, text, std::strlen(text) + 1);
      return reinterpret_cast<intptr_t>(text);
    }
    case audioMasterGetVendorVersion:
      return 2;
    // value is pointer-wide while the height is 32 bits: 5000000000 is clamped to 2147483647,
    // where a plain cast would give 705032704. Without a host or an open editor the request is
    // logged and refused.
    case audioMasterSizeWindow:
      // A plug-in asks for the editor size it needs; index is the width, value the height.
      if (host != nullptr && host->isEditorOpen())
        return host->resizeEditor(index, static_cast<int32_t>(std::clamp<intptr_t>(value, INT32_MIN, INT32_MAX))) ? 1 : 0;
      QEL_LOG(QEL_LOG_VERBOSE, "HostCallback: Unhandled opcode = %d", opcode);
      return 0;
    case audioMasterCanDo: {
      if (ptr == nullptr) {
        QEL_LOG(QEL_LOG_ERROR, "Plug-in sent NULL pointer as string");
        return 0;
      }
      const char* text = static_cast<const char*>(ptr);
      QEL_LOG(QEL_LOG_STATUS, "VST plug-in ask if host can do: %s", text);
      // The match is exact and case-sensitive; a text not in the table is answered with 0.
      for (const char* can : kCapabilities)
        if (std::strcmp(text, can) == 0) return 1;
      return 0;
    }
    default:
      if (!answeredSilently(opcode)) QEL_LOG(QEL_LOG_VERBOSE, "HostCallback: Unhandled opcode = %d", opcode);
      return 0;
  }
}

// Returns true only when no reason against the plug-in was found. An effect that opens but cannot
// be used still fills uniqueID and name beside the reason; an entry that gives no effect leaves
// the id 0 and the name empty.
bool qelVSThost::queryFileTry(const std::string& path, uint32_t& uniqueID, std::string& name, std::string* reason) {
  QEL_SCOPE("qelVSThost::queryFileTry");
  uniqueID = 0;
  name.clear();
  if (reason != nullptr) reason->clear();
  QEL_LOG(QEL_LOG_TEXTDUMP, "Testing file %s for being a VST plug-in...", path.c_str());
  std::string unusable;
  void* handle = openModule(path, &unusable);
  if (handle == nullptr) {
    uniqueID = kIdNoPlugin;
    if (reason != nullptr) *reason = unusable;
    return false;
  }
  const qelVstMainEntry entry = getMainEntry(handle);
  if (entry == nullptr) {
    uniqueID = kIdNoPlugin;
    // The reason is taken from the open module, so it must be read before closeModule.
    if (reason != nullptr) *reason = noEntryReason(handle);
    closeModule(handle);
    return false;
  }
  AEffect* effect = entry(HostCallback);
  if (effect == nullptr) {
    unusable = "its entry gave no plug-in";
  } else {
    {
      QEL_SCOPE("qelVSThost::queryFileTry effOpen");
      effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    }
    std::string effectName;
    std::string product;
    {
      QEL_SCOPE("qelVSThost::queryFileTry names");
      effectName = askText(effect, effGetEffectName);
      product = askText(effect, effGetProductString);
    }
    // The product string wins over the effect name, and the file name stands in when both are
    // empty.
    name = !product.empty() ? product : !effectName.empty() ? effectName : baseName(path);
    uniqueID = static_cast<uint32_t>(effect->uniqueID);
    unusable = unusableReason(effect);
    {
      QEL_SCOPE("qelVSThost::queryFileTry effClose");
      // effClose ends the effect's life, so id, name and reason are read before it. The module
      // closes only afterwards, because the dispatcher's code lives in it.
      effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
  }
  closeModule(handle);
  if (!unusable.empty()) {
    QEL_LOG(QEL_LOG_STATUS, "%s cannot be used: %s", path.c_str(), unusable.c_str());
    if (reason != nullptr) *reason = unusable;
    return false;
  }
  return true;
}
