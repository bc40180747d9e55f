#pragma once

// An engine for module tests: a re-entrant lock that counts its depth, a recorded mute
// bracket, a settable internal sample rate, and the messages modules post, shown when
// the last hold lets go (each with whether the lock was held then).

#include "framework/II_miscEngineServices.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class qelTestEngine : public II_miscEngineServices {
 public:
  void lockEngine() override {
    m_lock.lock();
    ++lockDepth;
    ++lockCount;
  }
  void unlockEngine() override {
    --lockDepth;
    m_lock.unlock();
  }
  void doSkipProcessing(bool fastRestart, bool shortRestart) override {
    ++skipCount;
    skipCalls.emplace_back(fastRestart, shortRestart);
  }
  void dontSkipProcessing() override {
    --skipCount;
    ++dontSkipCalls;
  }
  float getInternalSampleRate() override { return sampleRate; }
  void holdMessages() override { ++m_holds; }
  void releaseMessages() override {
    if (--m_holds > 0) return;
    for (Posted& p : m_held) {
      p.underLock = lockDepth > 0;
      shown.push_back(p);
    }
    m_held.clear();
  }
  void postMessage(int32_t style, const std::string& text) override {
    if (m_holds > 0) m_held.push_back({style, text, false});
    else shown.push_back({style, text, lockDepth > 0});
  }

  struct Posted {
    int32_t style;
    std::string text;
    bool underLock;  // the engine lock was held when it was shown
  };
  std::vector<Posted> shown;

  int lockDepth = 0;                             // how deep the calling thread holds the lock
  int lockCount = 0;                             // holds taken so far
  int skipCount = 0;                             // mute counter
  int dontSkipCalls = 0;
  std::vector<std::pair<bool, bool>> skipCalls;  // arguments of every doSkipProcessing
  float sampleRate = 44100.0f;

 private:
  std::recursive_mutex m_lock;
  int32_t m_holds = 0;
  std::vector<Posted> m_held;
};
