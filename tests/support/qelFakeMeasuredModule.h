#pragma once

// A module the measurement runs can be pointed at: a simple known transfer (identity, gain,
// inverter, delay, one-pole low-pass, silence, or right = -left) and a log of every call
// the run makes into it (skip bracket, lock, prepare, processed frames).

#include "framework/II_miscCoreAccess.h"

#include <cstdint>
#include <string>
#include <vector>

class qelFakeMeasuredModule : public II_miscCoreAccess {
 public:
  enum class Kind { kIdentity, kGain, kDelay, kOnePole, kSilent, kOpposite };

  explicit qelFakeMeasuredModule(Kind kind = Kind::kIdentity, double value = 1.0, float rate = 44100.0f)
      : m_kind(kind), m_value(value), m_fRate(rate) {}

  std::vector<std::string> log;  // "begin", "end", "lock", "unlock", "prepare", "frames N/C"
  bool prepared = true;
  int32_t openBrackets = 0;
  int32_t locks = 0;

  int32_t countOf(const std::string& entry) const {
    int32_t n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }

  const char* getTypeName() override { return "fake_measured"; }
  int32_t getCategory() override { return 0; }
  int32_t getChainRole() override { return 0; }
  bool isActive() override { return prepared; }
  void setEnabled(bool) override {}
  int32_t setText(int32_t, const std::string&) override { return 0; }
  int32_t setBool(int32_t, bool) override { return 0; }
  int32_t setInt(int32_t, int32_t) override { return 0; }
  int32_t setFloat(int32_t, float) override { return 0; }
  int32_t getSamples(int32_t, float*, int32_t) override { return 0; }
  int32_t getText(int32_t, std::string*) override { return 0; }
  int32_t getBool(int32_t, bool*) override { return 0; }
  int32_t getInt(int32_t, int32_t*) override { return 0; }
  int32_t getFloat(int32_t, float*) override { return 0; }
  int32_t getPresetSize(int32_t) override { return 0; }
  std::vector<uint8_t> getPreset(int32_t) override { return {}; }
  int32_t resetPreset() override { return 0; }
  int32_t setPreset(const uint8_t*, int32_t, int32_t) override { return 0; }
  void prepare() override {
    log.push_back("prepare");
    prepared = true;
  }
  void unprepare() override { prepared = false; }
  bool isPrepared() override { return prepared; }
  void detachGUI() override {}
  int32_t getChannels() override { return 2; }
  void setChannels(int32_t) override {}
  int32_t addTweakPages(II_miscTweakPages*) override { return 0; }
  void setupTonestackTweak(II_miscTonestackEditor*, int32_t) override {}
  void setupTubeTweak(II_miscTubeEditor*, int32_t) override {}
  void setupFilterTweak(II_miscFilterEditor*, int32_t) override {}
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
    ++locks;
  }
  void unlockEngine() override {
    log.push_back("unlock");
    --locks;
  }
  void processFloat(float** channels, int32_t frames, int32_t channelCount) override {
    log.push_back("frames " + std::to_string(frames) + "/" + std::to_string(channelCount));
    for (int32_t c = 0; c < channelCount; ++c) {
      if (m_history.size() < static_cast<size_t>(c + 1)) m_history.resize(static_cast<size_t>(c + 1));
      for (int32_t i = 0; i < frames; ++i) channels[c][i] = static_cast<float>(step(channels[c][i], c, m_history[c]));
    }
  }
  void processDouble(double**, int32_t, int32_t) override {}
  std::string getDefaultCabinet() override { return {}; }
  bool canLoadCabinet() override { return false; }
  void loadDefaultCabinet(const std::string&) override {}
  void refreshGUI() override {}
  void setDebugFlag(bool) override {}
  bool getDebugFlag() override { return false; }
  void setTweakAdjust(float) override {}
  float getTweakAdjust() override { return 1.0f; }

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
