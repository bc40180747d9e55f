#include "modules/vsthost/qelVSThost.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "framework/qelRegularFile.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUnicode.h"
#include "modules/vsthost/qelPluginCode.h"
#include "modules/vsthost/qelVSTOpeningNote.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_busyLock;
qelVSThost::BusyIndicator g_busyIndicator;

std::shared_ptr<void> showBusy() {
  qelVSThost::BusyIndicator indicator;
  {
    std::lock_guard<std::mutex> guard(g_busyLock);
    indicator = g_busyIndicator;
  }
  return indicator ? indicator() : nullptr;
}

// A symbol counts only when it lies inside the library itself, not in one it pulled in.
void* ownSymbol(void* handle, const char* name) {
  void* sym = dlsym(handle, name);
  if (sym == nullptr) return nullptr;
  link_map* own = nullptr;
  link_map* holder = nullptr;
  Dl_info info;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
      dladdr1(sym, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0 || own != holder)
    return nullptr;
  return sym;
}

}  // namespace

qelVSThost::qelVSThost() = default;

qelVSThost::~qelVSThost() {
  releaseInterruptedOpen();
  unloadPlugin();
}

void* qelVSThost::openModule(const std::string& path, std::string* reason, bool keepMapped) {
  QEL_SCOPE("qelVSThost::openModule");
  // The loader opens the file as it stands: a pipe of the name would hold it forever.
  if (qelRegularFile::whatIsAt(path) == qelRegularFile::Refusal::NotAFile) {
    QEL_LOG(QEL_LOG_WARNING, "%s It is passed over.",
            qelRegularFile::refusalText(path, qelRegularFile::Refusal::NotAFile).c_str());
    if (reason != nullptr)
      *reason = "not a loadable library: it is " + qelRegularFile::notAFileWords();
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keepMapped ? RTLD_NODELETE : 0));
  if (handle == nullptr) {
    const char* error = dlerror();
    std::string why = error != nullptr ? error : "";
    QEL_LOG(QEL_LOG_VERBOSE, "Could not load %s: %s", path.c_str(), why.c_str());
    // The loader starts its message with the path, which the list shows already.
    if (why.compare(0, path.size() + 2, path + ": ") == 0) why.erase(0, path.size() + 2);
    if (reason != nullptr) *reason = why.empty() ? "not a loadable library" : "not a loadable library: " + why;
  }
  return handle;
}

std::string qelVSThost::noEntryReason(void* handle) {
  // Libraries of the other plug-in formats often share a folder with VST ones.
  if (ownSymbol(handle, "ladspa_descriptor") != nullptr) return "a LADSPA plug-in, not a VST 2 one";
  if (ownSymbol(handle, "lv2_descriptor") != nullptr) return "an LV2 plug-in, not a VST 2 one";
  return "a library without a VST 2 entry (VSTPluginMain or main)";
}

qelVstMainEntry qelVSThost::getMainEntry(void* handle) {
  QEL_SCOPE("qelVSThost::getMainEntry");
  if (handle == nullptr) return nullptr;
  void* sym = ownSymbol(handle, "VSTPluginMain");
  if (sym == nullptr) sym = ownSymbol(handle, "main");
  return reinterpret_cast<qelVstMainEntry>(sym);
}

void qelVSThost::closeModule(void* handle) {
  QEL_SCOPE("qelVSThost::closeModule");
  if (handle != nullptr) dlclose(handle);
}

std::string qelVSThost::baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  if (dot != std::string::npos && dot > 0) file.erase(dot);
  return file;
}

std::string qelVSThost::pluginText(const char* buffer) { return qelEightBitToUtf8(buffer, kTextBufferSize); }

std::string qelVSThost::askText(AEffect* effect, int32_t opcode, int32_t index) {
  // One byte more than the plug-in is told about keeps a terminator whatever it writes.
  char buffer[kTextBufferSize + 1] = {};
  effect->dispatcher(effect, opcode, index, 0, buffer, 0.0f);
  buffer[kTextBufferSize] = '\0';
  return pluginText(buffer);
}

int32_t qelVSThost::portCount(const AEffect* effect) {
  return std::max({2, effect->numInputs, effect->numOutputs});
}

intptr_t qelVSThost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return m_pEffect->dispatcher(m_pEffect, opcode, index, value, ptr, opt);
}

std::string qelVSThost::unusableReason(const AEffect* effect) {
  if (effect->numInputs <= kMaxPorts && effect->numOutputs <= kMaxPorts) return std::string();
  return std::to_string(effect->numInputs) + " inputs and " + std::to_string(effect->numOutputs) +
         " outputs; this host takes at most " + std::to_string(kMaxPorts) + " of each";
}

void qelVSThost::setBusyIndicator(BusyIndicator indicator) {
  std::lock_guard<std::mutex> guard(g_busyLock);
  g_busyIndicator = std::move(indicator);
}

bool qelVSThost::hasBusyIndicator() {
  std::lock_guard<std::mutex> guard(g_busyLock);
  return static_cast<bool>(g_busyIndicator);
}

bool qelVSThost::loadPlugin(const std::string& path) { return load(path, false); }

bool qelVSThost::load(const std::string& path, bool chainAtStart) {
  QEL_SCOPE("qelVSThost::loadPlugin");
  // Written while the chain still holds what it held: a crash in the open loses nothing.
  if (!chainAtStart && !path.empty() && !keepChainBeforeRiskyOpen(path)) return false;
  unloadPlugin();
  if (path.empty()) return false;
  m_bHeldBack = false;
  std::string refusal;
  {
    const std::shared_ptr<void> busy = showBusy();
    bool opened = false;
    {
      // Should the plug-in take the program down while it opens, the next start knows which.
      const qelVSTOpeningNote note(path);
      if (!note.written() && !qelVSTOpeningNote::notePath().empty()) {
        if (chainAtStart) {
          QEL_LOG(QEL_LOG_WARNING, "%s is not opened at start: its opening cannot be noted", path.c_str());
          m_bHeldBack = true;
          tellHeldBackOnce(*this, qelVSTOpeningNote::notePath(), note.failure());
          return false;
        }
        QEL_LOG(QEL_LOG_WARNING, "%s was chosen: opened although its opening cannot be noted", path.c_str());
      }
      opened = openEffect(path, refusal);
    }
    if (opened) {
      forgiveOpenCrash(path);
      return true;
    }
  }
  // The box waits until the busy cursor has gone.
  if (!refusal.empty()) showMessage(kQelBoxOkError, refusal);
  return false;
}

bool qelVSThost::openEffect(const std::string& path, std::string& refusal) {
  // Whatever the plug-in maps while it opens stays mapped (a later load of the same file
  // finds it so, and opens a fresh effect from it).
  const qelPluginCode::Arrivals arrivals;
  m_hModule = openModule(path, nullptr, true);
  if (m_hModule == nullptr) return false;
  m_pMainEntry = getMainEntry(m_hModule);
  if (m_pMainEntry != nullptr) m_pEffect = m_pMainEntry(HostCallback);
  if (m_pEffect != nullptr) qelPluginCode::instanceOpened();
  if (m_pEffect == nullptr) {
    unloadPlugin();
    return false;
  }
  dispatch(effOpen);
  askName(path);
  const std::string reason = unusableReason(m_pEffect);
  if (!reason.empty()) {
    QEL_LOG(QEL_LOG_ERROR, "%s has %s; not loaded", path.c_str(), reason.c_str());
    refusal = "The VST plug-in " + m_sName + " cannot be used: it has " + reason + ".";
    // The instance is closed again like any other, so the plug-in frees what it holds.
    unloadPlugin();
    return false;
  }
  m_iBlockSize = 0;
  m_iChannels = 0;
  m_bResumed = false;
  m_dSamplePos = 0.0;
  m_fSampleRate = 0.0f;
  clearMidiQueue();
  m_bDuplicateMono = false;
  allocateChannels();
  QEL_LOG(QEL_LOG_VERBOSE, "%s can do mono = %s", m_sName.c_str(),
          (m_pEffect->flags & effFlagsCanMono) != 0 ? "Yes" : "No");
  char canDo[] = "receiveVstMidiEvent";
  m_bAcceptsMidi = dispatch(effCanDo, 0, 0, canDo) == 1;
  QEL_LOG(QEL_LOG_VERBOSE, "%s accepts midi = %s", m_sName.c_str(), m_bAcceptsMidi ? "Yes" : "No");
  m_pEffect->resvd1 = reinterpret_cast<intptr_t>(this);
  m_sPath = path;
  m_sGtk2Library = gtk2LibraryOf(path);
  return true;
}

void qelVSThost::askName(const std::string& path) {
  QEL_SCOPE("qelVSThost::askName");
  if (m_pEffect == nullptr) return;
  m_sName.clear();
  const std::string effectName = askText(m_pEffect, effGetEffectName);
  const std::string product = askText(m_pEffect, effGetProductString);
  m_sName = !product.empty() ? product : !effectName.empty() ? effectName : baseName(path);
}

void qelVSThost::unloadPlugin() {
  QEL_SCOPE("qelVSThost::unloadPlugin");
  closeGUI();
  if (m_pEffect != nullptr) {
    suspend();
    // effClose frees the effect record in most plug-ins: nothing of it is touched after.
    m_pEffect->resvd1 = 0;
    // What its threads opened meanwhile stays mapped, also where effClose closes it.
    qelPluginCode::keepArrivals();
    dispatch(effClose);
    qelPluginCode::instanceClosed();
    // A process-wide handler the plug-in put in place and left there is put back now.
    reclaimHandlers();
  }
  // The library stays mapped (see openEffect): closing it gives back this host's hold only.
  closeModule(m_hModule);
  m_hModule = nullptr;
  m_pMainEntry = nullptr;
  m_pEffect = nullptr;
  m_bResumed = false;
  m_sName.clear();
  m_sPath.clear();
  m_sGtk2Library.clear();
  clearMidiQueue();
  m_aMonoCopy.clear();
  m_aScratch.clear();
  m_aChannelArray.clear();
}

uint32_t qelVSThost::getUniqueID() const {
  return m_pEffect != nullptr ? static_cast<uint32_t>(m_pEffect->uniqueID) : 0u;
}

void qelVSThost::prepare(int32_t maxFrames) {
  QEL_SCOPE("qelVSThost::prepare");
  m_iMaxFrames = std::max(maxFrames, 0);
  allocateChannels();
}

void qelVSThost::allocateChannels() {
  if (m_pEffect == nullptr) return;
  const size_t ports = static_cast<size_t>(portCount(m_pEffect));
  const size_t frames = static_cast<size_t>(m_iMaxFrames);
  m_aMonoCopy.assign(frames, 0.0f);
  m_aScratch.assign(ports * frames, 0.0f);
  m_aChannelArray.assign(ports + 1, nullptr);
}

void qelVSThost::clearMidiQueue() {
  std::lock_guard<std::mutex> guard(m_csMidiQueue);
  m_iMidiQueued.store(0);
}
