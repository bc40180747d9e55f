#pragma once

// A module the measurement runs can be pointed at: a simple known transfer (identity, gain,
// inverter, delay, one-pole low-pass, silence, or right = -left) and a log of every call
// the run makes into it (skip bracket, lock, prepare, processed frames).

#include "support/qelCountingModule.h"

#include <cstdint>
#include <string>
#include <vector>

class qelFakeMeasuredModule : public qelCountingModule {
 public:
  enum class Kind { kIdentity, kGain, kDelay, kOnePole, kSilent, kOpposite };

  explicit qelFakeMeasuredModule(Kind kind = Kind::kIdentity, double value = 1.0, float rate = 44100.0f)
      : m_kind(kind), m_value(value), m_fRate(rate) {}

  std::vector<std::string> log;  // "begin", "end", "lock", "unlock", "prepare", "frames N/C"
  int32_t openBrackets = 0;

  int32_t countOf(const std::string& entry) const {
    int32_t n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }

  void prepare() override {
    log.push_back("prepare");
    qelCountingModule::prepare();
  }
  float getSampleRate() override { return m_fRate; }
  void beginSkipProcessing() override {
    log.push_back("begin");
    ++openBrackets;
  }
  void endSkipProcessing() override {
    log.push_back("end");
    --openBrackets;
  }
  void lockEngine() override {
    log.push_back("lock");
    qelCountingModule::lockEngine();
  }
  void unlockEngine() override {
    log.push_back("unlock");
    qelCountingModule::unlockEngine();
  }
  void processFloat(float** channels, int32_t frames, int32_t channelCount) override {
    log.push_back("frames " + std::to_string(frames) + "/" + std::to_string(channelCount));
    for (int32_t c = 0; c < channelCount; ++c) {
      if (m_history.size() < static_cast<size_t>(c + 1)) m_history.resize(static_cast<size_t>(c + 1));
      for (int32_t i = 0; i < frames; ++i) channels[c][i] = static_cast<float>(step(channels[c][i], c, m_history[c]));
    }
  }

 private:
  double step(float x, int32_t channel, std::vector<double>& history) {
    switch (m_kind) {
      case Kind::kIdentity: return x;
      case Kind::kGain: return m_value * x;
      case Kind::kSilent: return 0.0;
      case Kind::kOpposite: return channel == 0 ? x : -static_cast<double>(x);
      case Kind::kOnePole: {
        // y = a x + (1 - a) y1
        if (history.empty()) history.push_back(0.0);
        history[0] = m_value * x + (1.0 - m_value) * history[0];
        return history[0];
      }
      case Kind::kDelay: {
        const size_t d = static_cast<size_t>(m_value);
        if (history.size() < d + 1) history.assign(d + 1, 0.0);
        history.insert(history.begin(), x);
        history.resize(d + 1);
        return history[d];
      }
    }
    return x;
  }

  Kind m_kind;
  double m_value;
  float m_fRate;
  std::vector<std::vector<double>> m_history;
};
