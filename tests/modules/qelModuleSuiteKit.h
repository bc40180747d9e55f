#pragma once

// What the cross-module suite needs: the list of module types it runs over (every
// installed registration, then the suite's own reference module) and a runner that
// creates one module of a type in one precision, prepares it and pushes signals
// through it in blocks of chosen lengths.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelcModuleCore.h"
#include "modules/qelModuleRegistrations.h"
#include "qelSuiteFakeModule.h"
#include "support/qelPluckedString.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every registered module type and the reference module, in registry order.
inline const std::vector<MODULE_CORE_INFO>& qelSuiteModuleTypes() {
  static const std::vector<MODULE_CORE_INFO> types = [] {
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
    std::vector<MODULE_CORE_INFO> cores;
    qelModuleRegistry::loadModuleCoreList(cores);
    qelModuleRegistry::clearInstalled();
    std::vector<MODULE_CORE_INFO> ready;
    for (const MODULE_CORE_INFO& c : cores)
      if (c.floatFactory != nullptr && c.doubleFactory != nullptr) ready.push_back(c);
    std::vector<MODULE_CORE_INFO> fake;
    qelcModelFrame<float, 0, qelSuiteFakeTraits>::registerModel<qelSuiteFakeModule>(fake);
    ready.push_back(fake.front());
    return ready;
  }();
  return types;
}

// The registered types alone, without the reference module: the modules the program ships.
inline std::vector<MODULE_CORE_INFO> qelShippedModuleTypes() {
  std::vector<MODULE_CORE_INFO> shipped;
  for (const MODULE_CORE_INFO& c : qelSuiteModuleTypes())
    if (c.sname != qelSuiteFakeTraits::kTypeName) shipped.push_back(c);
  return shipped;
}

// The registered type of that name, or null.
inline const MODULE_CORE_INFO* qelSuiteTypeNamed(const std::string& name) {
  for (const MODULE_CORE_INFO& c : qelSuiteModuleTypes())
    if (name == c.sname) return &c;
  return nullptr;
}

// Channels of samples, one vector per channel.
template <typename T>
using qelSuiteSignal = std::vector<std::vector<T>>;

// The generated DI on each channel, the second channel a little later and softer, so
// that the two differ.
template <typename T>
qelSuiteSignal<T> qelSuiteDI(int32_t channels, int32_t frames, float rate) {
  const std::vector<double> di = qelPluckedStringDI(frames + 300, rate);
  qelSuiteSignal<T> s(static_cast<size_t>(channels));
  for (int32_t c = 0; c < channels; ++c) {
    s[static_cast<size_t>(c)].resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
      const double v = c == 0 ? di[static_cast<size_t>(i)] : (i >= 300 ? 0.7 * di[static_cast<size_t>(i - 300)] : 0.0);
      s[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<T>(v);
    }
  }
  return s;
}

template <typename T, int P>
class qelSuiteRunner {
 public:
  // channels < 1 keeps the module's default channel count.
  qelSuiteRunner(const MODULE_CORE_INFO& type, float rate, int32_t channels = 0) {
    engine.sampleRate = rate;
    if constexpr (P == 0) {
      module.reset(type.floatFactory(engine));
    } else {
      module.reset(type.doubleFactory(engine));
    }
    module->resetChannels();
    if (channels > 0) module->setChannels(channels);
  }

  int32_t channels() const { return module->getChannels(); }

  // Runs the signal through in blocks of the given lengths (cycled); one block of the
  // whole length when blocks is empty. The module must be prepared.
  qelSuiteSignal<T> run(const qelSuiteSignal<T>& in, const std::vector<int32_t>& blocks = {}) {
    qelSuiteSignal<T> out = in;
    const int32_t n = in.empty() ? 0 : static_cast<int32_t>(in[0].size());
    const int32_t ch = static_cast<int32_t>(in.size());
    m_block[0].grow(n);
    m_block[1].grow(n);
    size_t next = 0;
    for (int32_t pos = 0; pos < n;) {
      int32_t len = blocks.empty() ? n : blocks[next++ % blocks.size()];
      if (len > n - pos) len = n - pos;
      for (int32_t c = 0; c < ch; ++c)
        for (int32_t i = 0; i < len; ++i) m_block[c].pData[i] = in[static_cast<size_t>(c)][static_cast<size_t>(pos + i)];
      module->process(m_block, len, ch);
      for (int32_t c = 0; c < ch; ++c)
        for (int32_t i = 0; i < len; ++i) out[static_cast<size_t>(c)][static_cast<size_t>(pos + i)] = m_block[c].pData[i];
      pos += len;
    }
    return out;
  }

  qelTestEngine engine;
  std::unique_ptr<qelcModuleCore<T, P>> module;

 private:
  qelAlignedBuffer<T> m_block[2];
};

// Failure messages and the names of the tests over every type show a type by its name.
inline void PrintTo(const MODULE_CORE_INFO& info, std::ostream* os) { *os << info.sname; }
inline std::string qelSuiteTypeLabel(const ::testing::TestParamInfo<MODULE_CORE_INFO>& info) { return info.param.sname; }
