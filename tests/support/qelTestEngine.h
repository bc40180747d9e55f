#pragma once

// An engine for module tests: a re-entrant lock that counts its depth, a recorded mute
// bracket and a settable internal sample rate.

#include "framework/II_miscEngineServices.h"

#include <mutex>
#include <utility>
#include <vector>

class qelTestEngine : public II_miscEngineServices {
 public:
  void lockEngine() override {
    m_lock.lock();
    ++lockDepth;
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

  int lockDepth = 0;                             // how deep the calling thread holds the lock
  int skipCount = 0;                             // mute counter
  int dontSkipCalls = 0;
  std::vector<std::pair<bool, bool>> skipCalls;  // arguments of every doSkipProcessing
  float sampleRate = 44100.0f;

 private:
  std::recursive_mutex m_lock;
};
