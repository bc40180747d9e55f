#pragma once

// An engine whose chain is a byte string, counting its captures, and the program's
// wrapper over it alone: for the tests of what keeps the chain for the next start. It
// takes only chains it made (their bytes begin with "chain").

#include "app/host/qelFormatWrapperLive.h"
#include "qelRecordingEngine.h"

#include <string>
#include <vector>

class qelChainTestEngine : public qelRecordingEngine {
 public:
  std::string chain = "chain of the session";
  int captures = 0;
  bool getPreset(std::vector<uint8_t>& out) override {
    ++captures;
    out.assign(chain.begin(), chain.end());
    return true;
  }
  bool restoreLastChain(const void* data, int32_t size) override {
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size)).rfind("chain", 0) == 0;
  }
};

class qelChainTestWrapper : public qelFormatWrapperLive {
 public:
  explicit qelChainTestWrapper(qelChainTestEngine& engine) : m_engine(engine) { selectEngine(0, 0); }

 protected:
  II_miscNativeAccess* engineSlot(int32_t channel, int32_t precision) const override {
    return channel == 0 && precision == 0 ? &m_engine : nullptr;
  }

 private:
  qelChainTestEngine& m_engine;
};
