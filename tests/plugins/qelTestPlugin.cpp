// One source for every test plug-in; QEL_TP_KIND picks the variant at build time.
// Every variant records its dispatcher calls (see qelTestPluginLog.h).

#include "platform/qelVstAbi.h"
#include "qelTestPluginLog.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#define QEL_TP_GAIN 0        // stereo gain, three parameters, two programs
#define QEL_TP_MIDI 1        // one input, two outputs, takes MIDI, keeps a chunk
#define QEL_TP_CRASH_OPEN 2  // faults in effOpen
#define QEL_TP_NO_ENTRY 3    // exports no entry function
#define QEL_TP_NULL_ENTRY 4  // the entry answers null
#define QEL_TP_WRONG_MAGIC 5 // the effect carries a wrong magic
#define QEL_TP_ONLY_MAIN 6   // exports only the old "main" entry
#define QEL_TP_HANG 7        // the entry never returns
#define QEL_TP_NAMELESS 8    // product and effect name empty
#define QEL_TP_BAD_DATA 9    // negative counts, four inputs and six outputs, broken chunks
#define QEL_TP_EDITOR 10     // the MIDI one with an editor of its own
#define QEL_TP_MANY_PORTS 11 // the stereo gain with 98 outputs, more than the host takes
#define QEL_TP_LADSPA 12     // a library of another plug-in format: a LADSPA descriptor, no VST entry
#define QEL_TP_LV2 13        // likewise with an LV2 descriptor
// The editor plug-in as a small wrapper that opens its maker's library (handlerCore.cpp) at
// its entry and closes it again in effClose; that library's editor puts its own X error
// handlers in place and never puts the old ones back.
#define QEL_TP_EDITOR_HANDLER 14
#define QEL_TP_EDITOR_CRASH 15  // the editor plug-in whose editor faults while it opens
// The editor plug-in whose own thread opens a library of its maker's when asked (after the
// host's open and the editor's have returned), and closes it again with its editor or its effect.
#define QEL_TP_LATE_LOAD 16
#define QEL_TP_EDITOR_CLOSE_CRASH 17  // the editor plug-in whose editor faults while it closes

#define QEL_TP_HAS_EDITOR                                                                           \
  (QEL_TP_KIND == QEL_TP_EDITOR || QEL_TP_KIND == QEL_TP_EDITOR_HANDLER || QEL_TP_KIND == QEL_TP_EDITOR_CRASH || \
   QEL_TP_KIND == QEL_TP_LATE_LOAD || QEL_TP_KIND == QEL_TP_EDITOR_CLOSE_CRASH)

#ifndef QEL_TP_KIND
#error QEL_TP_KIND must name the variant
#endif

#define QEL_TP_EXPORT extern "C" __attribute__((visibility("default")))

#if QEL_TP_KIND == QEL_TP_EDITOR_HANDLER || QEL_TP_KIND == QEL_TP_LATE_LOAD
#include <dlfcn.h>

#include <string>
#endif
#if QEL_TP_KIND == QEL_TP_LATE_LOAD
#include <pthread.h>
#endif

namespace {

qelTestPluginLog g_log;
int32_t g_mode = QEL_TP_MODE_CHUNK_NULL;
float g_params[3] = {0.5f, 0.25f, 0.75f};
unsigned char g_chunk[64] = {'c', 'h', 'u', 'n', 'k'};
int32_t g_chunkSize = 5;
AEffect g_effect;
audioMasterCallback g_host = nullptr;
bool g_editorOpen = false;
// The sized chunk, filled when its size is set, so that a state call hands it over at once.
std::vector<unsigned char> g_sizedChunk;
// The blocking mode's gate: state calls waiting in it and releases not yet taken.
std::mutex g_gateLock;
std::condition_variable g_gateChanged;
int32_t g_waiting = 0;
int32_t g_releases = 0;

#if QEL_TP_KIND == QEL_TP_EDITOR_HANDLER
// The maker's library, open from the entry to effClose.
void* g_core = nullptr;

void coreCall(const char* name) {
  auto call = g_core != nullptr ? reinterpret_cast<void (*)()>(dlsym(g_core, name)) : nullptr;
  if (call != nullptr) call();
}

void openCore() {
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&openCore), &self) == 0 || self.dli_fname == nullptr) return;
  std::string path = self.dli_fname;
  path.erase(path.find_last_of('/') + 1);
  g_core = dlopen((path + QEL_TP_CORE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
  coreCall(QEL_TP_CORE_OPEN);
}

void closeCore() {
  if (g_mode == QEL_TP_MODE_HANDLERS_AT_CLOSE) coreCall(QEL_TP_CORE_TAKE_HANDLERS);
  coreCall(QEL_TP_CORE_CLOSE);
  if (g_core != nullptr) dlclose(g_core);
  g_core = nullptr;
}
#endif

#if QEL_TP_KIND == QEL_TP_LATE_LOAD
void* g_late = nullptr;

void* openLate(void*) {
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&openLate), &self) == 0 || self.dli_fname == nullptr) return nullptr;
  std::string path = self.dli_fname;
  path.erase(path.find_last_of('/') + 1);
  g_late = dlopen((path + QEL_TP_LATE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
  return nullptr;
}

void closeLate() {
  if (g_late != nullptr) dlclose(g_late);
  g_late = nullptr;
}
#endif

// Bytes no compressor can shorten (xorshift from a fixed seed: the same bytes every run).
void fillNoise(unsigned char* bytes, size_t size) {
  uint32_t x = 2463534242u;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[i] = static_cast<unsigned char>(x >> 24);
  }
}

// Holds a state call until a release lets it go, or until the limit passes.
void waitForRelease() {
  std::unique_lock<std::mutex> lock(g_gateLock);
  ++g_waiting;
  g_gateChanged.wait_for(lock, std::chrono::milliseconds(QEL_TP_CHUNK_WAIT_LIMIT_MS), [] { return g_releases > 0; });
  if (g_releases > 0) --g_releases;
  --g_waiting;
}

qelTestPluginCall& record(int32_t opcode, int32_t index, int64_t value, float opt) {
  static qelTestPluginCall overflow;
  if (g_log.count >= QEL_TP_MAX_CALLS) return overflow;
  qelTestPluginCall& c = g_log.calls[g_log.count++];
  c = qelTestPluginCall{opcode, index, value, opt, {}};
  return c;
}

void copyText(void* ptr, const char* text) {
  if (g_mode == QEL_TP_MODE_LONG_NAMES && QEL_TP_KIND == QEL_TP_BAD_DATA) {
    std::memset(ptr, 'x', 300);
    return;
  }
  std::strcpy(static_cast<char*>(ptr), text);
}

intptr_t dispatcher(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  qelTestPluginCall& c = record(opcode, index, value, opt);
  switch (opcode) {
    case effOpen:
      if (QEL_TP_KIND == QEL_TP_CRASH_OPEN) std::raise(SIGSEGV);
      return 0;
    case effClose:
#if QEL_TP_KIND == QEL_TP_EDITOR_HANDLER
      closeCore();
#endif
#if QEL_TP_KIND == QEL_TP_LATE_LOAD
      closeLate();
#endif
      return 0;
    case effGetEffectName:
      copyText(ptr, QEL_TP_KIND == QEL_TP_NAMELESS ? "" : "Test Effect");
      return 1;
    case effGetProductString:
      copyText(ptr, QEL_TP_KIND == QEL_TP_NAMELESS || QEL_TP_KIND == QEL_TP_MIDI ? "" : "Qel Test Product");
      return 1;
    case effGetParamLabel:
      copyText(ptr, g_mode == QEL_TP_MODE_UNITLESS_SECOND && index == 1 ? "" : "dB");
      return 0;
    case effGetParamDisplay:
      std::snprintf(static_cast<char*>(ptr), 72, "%d %%", static_cast<int>(g_params[index >= 0 && index < 3 ? index : 0] * 100.0f));
      return 0;
    case effGetParamName:
      std::snprintf(static_cast<char*>(ptr), 72, "Param %d", index);
      return 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index > 1) return 0;
      copyText(ptr, index == 0 ? "First" : "Second");
      return 1;
    case effCanDo:
      return (QEL_TP_KIND == QEL_TP_MIDI || QEL_TP_KIND == QEL_TP_BAD_DATA) &&
                     std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0
                 ? 1
                 : 0;
    case effProcessEvents: {
      const VstEvents* events = static_cast<const VstEvents*>(ptr);
      c.detail[0] = events->numEvents;
      if (events->numEvents > 0 && events->events[0] != nullptr) {
        const VstMidiEvent* m = reinterpret_cast<const VstMidiEvent*>(events->events[0]);
        c.detail[1] = m->byteSize;
        c.detail[2] = m->flags;
        c.detail[3] = m->deltaFrames;
        c.detail[4] = static_cast<unsigned char>(m->midiData[0]);
        c.detail[5] = static_cast<unsigned char>(m->midiData[1]);
        c.detail[6] = static_cast<unsigned char>(m->midiData[2]);
      }
      return 1;
    }
    case effGetChunk:
      if (QEL_TP_KIND == QEL_TP_BAD_DATA) return g_mode == QEL_TP_MODE_CHUNK_NEGATIVE ? -5 : 64;
      if (QEL_TP_KIND == QEL_TP_GAIN) return 0;  // keeps its state as parameters only
      if (g_mode == QEL_TP_MODE_BIG_CHUNK) {
        static unsigned char big[40000];
        for (size_t i = 0; i < sizeof big; ++i) big[i] = static_cast<unsigned char>("abcd"[i % 4]);
        *static_cast<void**>(ptr) = big;
        return static_cast<intptr_t>(sizeof big);
      }
      if (g_mode == QEL_TP_MODE_NOISE_CHUNK) {
        static unsigned char noise[QEL_TP_NOISE_CHUNK_BYTES];
        fillNoise(noise, sizeof noise);
        *static_cast<void**>(ptr) = noise;
        return static_cast<intptr_t>(sizeof noise);
      }
      if (g_mode == QEL_TP_MODE_SIZED_NOISE_CHUNK) {
        *static_cast<void**>(ptr) = g_sizedChunk.data();
        return static_cast<intptr_t>(g_sizedChunk.size());
      }
      if (g_mode == QEL_TP_MODE_BLOCKING_CHUNK) waitForRelease();
      *static_cast<void**>(ptr) = g_chunk;
      return g_chunkSize;
    case effSetChunk:
      if (value > 0 && value <= static_cast<intptr_t>(sizeof g_chunk)) {
        std::memcpy(g_chunk, ptr, static_cast<size_t>(value));
        g_chunkSize = static_cast<int32_t>(value);
      }
      return 1;
    case effEditGetRect: {
      static ERect rect;
      if (!QEL_TP_HAS_EDITOR || g_mode == QEL_TP_MODE_EDITOR_NO_RECT) return 0;
      const bool late = g_editorOpen && (g_mode == QEL_TP_MODE_EDITOR_LATE_RECT || g_mode == QEL_TP_MODE_EDITOR_SIZE_REQUEST);
      if (g_mode == QEL_TP_MODE_EDITOR_LATE_RECT && !late) return 0;
      rect = g_mode == QEL_TP_MODE_EDITOR_ABSURD_RECT ? ERect{50, 10, -400, 32000}
             : late ? ERect{0, 0, QEL_TP_EDITOR_LATE_HEIGHT, QEL_TP_EDITOR_LATE_WIDTH}
                    : ERect{10, 20, 10 + QEL_TP_EDITOR_HEIGHT, 20 + QEL_TP_EDITOR_WIDTH};
      *static_cast<ERect**>(ptr) = &rect;
      return 1;
    }
    case effEditOpen: {
      const auto window = reinterpret_cast<uintptr_t>(ptr);
      c.detail[0] = static_cast<int32_t>(window & 0xFFFFFFFFu);
      c.detail[1] = static_cast<int32_t>(static_cast<uint64_t>(window) >> 32);
      if (QEL_TP_KIND == QEL_TP_EDITOR_CRASH) std::raise(SIGSEGV);
#if QEL_TP_KIND == QEL_TP_EDITOR_HANDLER
      if (g_mode != QEL_TP_MODE_HANDLERS_AT_CLOSE) coreCall(QEL_TP_CORE_TAKE_HANDLERS);
#endif
      g_editorOpen = QEL_TP_HAS_EDITOR;
      if (g_editorOpen && g_mode == QEL_TP_MODE_EDITOR_SIZE_REQUEST && g_host != nullptr)
        c.detail[2] = static_cast<int32_t>(
            g_host(&g_effect, audioMasterSizeWindow, QEL_TP_EDITOR_LATE_WIDTH, QEL_TP_EDITOR_LATE_HEIGHT, nullptr, 0.0f));
      return QEL_TP_HAS_EDITOR ? 1 : 0;
    }
    case effEditClose:
      if (QEL_TP_KIND == QEL_TP_EDITOR_CLOSE_CRASH) std::raise(SIGSEGV);
      g_editorOpen = false;
#if QEL_TP_KIND == QEL_TP_LATE_LOAD
      closeLate();
#endif
      return 0;
    default:
      return 0;
  }
}

void processReplacing(AEffect* e, float** in, float** out, int32_t frames) {
  qelTestPluginCall& c = record(QEL_TP_PROCESS, 0, frames, in[1] != nullptr ? in[1][0] : -1.0f);
  for (int32_t k = 0; k < 8; ++k) {
    if (k <= e->numInputs || k <= e->numOutputs) c.detail[0] |= in[k] != nullptr ? 1 << k : 0;
  }
  const float gain = QEL_TP_KIND == QEL_TP_GAIN ? 2.0f * g_params[0] : 1.0f;
  for (int32_t ch = 0; ch < e->numOutputs && ch < 2; ++ch) {
    const float* src = in[e->numInputs == 1 ? 0 : ch];
    for (int32_t i = 0; i < frames; ++i) out[ch][i] = src[i] * gain;
  }
  for (int32_t ch = 2; ch < e->numOutputs; ++ch)
    for (int32_t i = 0; i < frames; ++i) out[ch][i] = 99.0f;  // scratch outputs must never reach the chain
}

void setParameter(AEffect*, int32_t index, float value) {
  record(QEL_TP_SET_PARAMETER, index, 0, value);
  if (g_mode == QEL_TP_MODE_KEEPS_OWN_VALUE) {
    if (index == 2) return;
    if (index == 0) value = std::round(value * 4.0f) / 4.0f;
  }
  if (index >= 0 && index < 3) g_params[index] = value;
}

float getParameter(AEffect*, int32_t index) {
  record(QEL_TP_GET_PARAMETER, index, 0, 0.0f);
  return index >= 0 && index < 3 ? g_params[index] : 0.0f;
}

[[maybe_unused]] AEffect* makeEffect(audioMasterCallback host) {
  record(-100, 0, host != nullptr ? host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) : 0, 0.0f);
  g_host = host;
  if (QEL_TP_KIND == QEL_TP_NULL_ENTRY) return nullptr;
  while (QEL_TP_KIND == QEL_TP_HANG) pause();
  // Each entry call makes a fresh instance, as a plug-in does: the library may have stayed
  // mapped since an earlier one. The mode and the call record stay.
  const float params[3] = {0.5f, 0.25f, 0.75f};
  std::memcpy(g_params, params, sizeof g_params);
  std::memset(g_chunk, 0, sizeof g_chunk);
  std::memcpy(g_chunk, "chunk", 5);
  g_chunkSize = 5;
  g_editorOpen = false;
#if QEL_TP_KIND == QEL_TP_EDITOR_HANDLER
  openCore();
#endif
  std::memset(&g_effect, 0, sizeof g_effect);
  g_effect.magic = QEL_TP_KIND == QEL_TP_WRONG_MAGIC ? 0x12345678 : kEffectMagic;
  g_effect.dispatcher = dispatcher;
  g_effect.setParameter = setParameter;
  g_effect.getParameter = getParameter;
  g_effect.processReplacing = processReplacing;
  g_effect.numPrograms = 2;
  g_effect.numParams = QEL_TP_KIND == QEL_TP_BAD_DATA ? -7 : QEL_TP_KIND == QEL_TP_MIDI ? 0 : 3;
  if (QEL_TP_KIND == QEL_TP_GAIN && g_mode >= QEL_TP_MODE_PARAM_COUNT) g_effect.numParams = g_mode - QEL_TP_MODE_PARAM_COUNT;
  g_effect.numInputs = QEL_TP_KIND == QEL_TP_BAD_DATA ? 4 : QEL_TP_KIND == QEL_TP_MIDI || QEL_TP_HAS_EDITOR ? 1 : 2;
  g_effect.numOutputs = QEL_TP_KIND == QEL_TP_BAD_DATA ? 6 : QEL_TP_KIND == QEL_TP_MANY_PORTS ? 98 : 2;
  g_effect.flags = effFlagsCanReplacing | (QEL_TP_KIND == QEL_TP_MIDI || QEL_TP_HAS_EDITOR ? effFlagsProgramChunks : effFlagsCanMono);
  if (QEL_TP_HAS_EDITOR) g_effect.flags |= effFlagsHasEditor;
  g_effect.uniqueID = 0x51744700 + QEL_TP_KIND;
  g_effect.version = 1;
  g_log.effect = &g_effect;
  return &g_effect;
}

}  // namespace

QEL_TP_EXPORT qelTestPluginLog* qelTestPluginGetLog() { return &g_log; }
QEL_TP_EXPORT void qelTestPluginSetMode(int32_t mode) { g_mode = mode; }
QEL_TP_EXPORT void qelTestPluginSetChunkSize(int32_t bytes) {
  g_sizedChunk.assign(static_cast<size_t>(std::clamp(bytes, 0, QEL_TP_MAX_SIZED_CHUNK_BYTES)), 0);
  fillNoise(g_sizedChunk.data(), g_sizedChunk.size());
}
QEL_TP_EXPORT bool qelTestPluginChunkWaiting() {
  const std::lock_guard<std::mutex> lock(g_gateLock);
  return g_waiting > 0;
}
// Lets one waiting state call go; with none waiting it does nothing.
QEL_TP_EXPORT void qelTestPluginReleaseChunk() {
  {
    const std::lock_guard<std::mutex> lock(g_gateLock);
    if (g_releases < g_waiting) ++g_releases;
  }
  g_gateChanged.notify_all();
}

#if QEL_TP_KIND == QEL_TP_LATE_LOAD
// Its own thread opens the maker's library, and this returns once it has: true when it did.
QEL_TP_EXPORT bool qelTestLateLoad() {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, openLate, nullptr) != 0) return false;
  pthread_join(thread, nullptr);
  return g_late != nullptr;
}
#endif

#if QEL_TP_KIND == QEL_TP_ONLY_MAIN
// Old plug-ins export their entry as "main"; C++ reserves that name, so the symbol is set by label.
QEL_TP_EXPORT AEffect* qelTestPluginOldMain(audioMasterCallback host) __asm__("main");
QEL_TP_EXPORT AEffect* qelTestPluginOldMain(audioMasterCallback host) { return makeEffect(host); }
#elif QEL_TP_KIND == QEL_TP_LADSPA
QEL_TP_EXPORT const void* ladspa_descriptor(unsigned long) { return nullptr; }
#elif QEL_TP_KIND == QEL_TP_LV2
QEL_TP_EXPORT const void* lv2_descriptor(uint32_t) { return nullptr; }
#elif QEL_TP_KIND != QEL_TP_NO_ENTRY
QEL_TP_EXPORT AEffect* VSTPluginMain(audioMasterCallback host) { return makeEffect(host); }
#endif
