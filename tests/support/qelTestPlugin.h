#pragma once

// Finds a test plug-in library (tests/plugins) and, while the host has it loaded, its
// call record. Holds its own reference to the library so the record outlives the
// host's unload.

#include "platform/qelVstAbi.h"
#include "qelTestPluginLog.h"

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class qelTestPlugin {
 public:
  static std::string path(const std::string& name) { return std::string(QEL_TEST_PLUGIN_DIR) + "/" + name + ".so"; }

  // Loads the library itself (before the host does, to set a mode, or after, to watch it).
  explicit qelTestPlugin(const std::string& name) : handle_(dlopen(path(name).c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    auto getLog = reinterpret_cast<qelTestPluginGetLogFn>(dlsym(handle_, QEL_TP_GET_LOG));
    log_ = getLog != nullptr ? getLog() : nullptr;
  }
  ~qelTestPlugin() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  qelTestPlugin(const qelTestPlugin&) = delete;
  qelTestPlugin& operator=(const qelTestPlugin&) = delete;

  static bool isResident(const std::string& name) {
    void* h = dlopen(path(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h != nullptr) dlclose(h);
    return h != nullptr;
  }

  void setMode(int32_t mode) {
    auto set = reinterpret_cast<qelTestPluginSetModeFn>(dlsym(handle_, QEL_TP_SET_MODE));
    if (set != nullptr) set(mode);
  }

  // The size of the MIDI plug-in's chunk in QEL_TP_MODE_SIZED_NOISE_CHUNK.
  void setChunkSize(int32_t bytes) {
    auto set = handle_ != nullptr ? reinterpret_cast<qelTestPluginSetChunkSizeFn>(dlsym(handle_, QEL_TP_SET_CHUNK_SIZE)) : nullptr;
    if (set != nullptr) set(bytes);
  }
  // QEL_TP_MODE_BLOCKING_CHUNK: whether a state call waits in the plug-in now.
  bool chunkCallWaiting() { return callBool(QEL_TP_CHUNK_WAITING); }
  // Waits until a state call waits in the plug-in; false when none came within the limit.
  bool waitForChunkCall(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!chunkCallWaiting()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Lets one waiting state call go on.
  void releaseChunkCall() {
    auto release = handle_ != nullptr ? reinterpret_cast<void (*)()>(dlsym(handle_, QEL_TP_RELEASE_CHUNK)) : nullptr;
    if (release != nullptr) release();
  }

  // Calls a bool() the library exports; false when it has none.
  bool callBool(const char* name) {
    auto call = handle_ != nullptr ? reinterpret_cast<bool (*)()>(dlsym(handle_, name)) : nullptr;
    return call != nullptr && call();
  }

  AEffect* effect() const { return log_ != nullptr ? static_cast<AEffect*>(log_->effect) : nullptr; }
  int32_t mark() const { return log_ != nullptr ? log_->count : 0; }

  // Calls recorded since a mark.
  std::vector<qelTestPluginCall> callsSince(int32_t from) const {
    std::vector<qelTestPluginCall> out;
    for (int32_t i = from; log_ != nullptr && i < log_->count; ++i) out.push_back(log_->calls[i]);
    return out;
  }
  // Opcodes recorded since a mark, with effMainsChanged written as 1200 + its value.
  std::vector<int32_t> opcodesSince(int32_t from) const {
    std::vector<int32_t> out;
    for (const qelTestPluginCall& c : callsSince(from))
      out.push_back(c.opcode == 12 ? 1200 + static_cast<int32_t>(c.value) : c.opcode);
    return out;
  }

 private:
  void* handle_;
  qelTestPluginLog* log_ = nullptr;
};
