#pragma once

// The processing road under test: an engine with its road members open, modules that
// record what the walk handed them, and helpers that feed blocks.

#include "qelEngineTestKit.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// What one call of a recording module saw.
struct qelRoadCall {
  std::string what;   // "in", "process", "out", "merge"
  int32_t frames;
  int32_t channels;
  double first0;      // first sample of channel 0 (and 1) as handed in
  double first1;
  double last0;       // last sample of channel 0 and 1
  double last1;
};

// A pass-through module that records each call; its start ramps only record.
template <typename T, int P>
class qelRoadRecorder : public qelcModuleCore<T, P> {
 public:
  using Block = typename qelcModuleCore<T, P>::Block;
  qelRoadRecorder(II_miscEngineServices& engine, int32_t channels, int32_t role = 0)
      : qelcModuleCore<T, P>(engine), m_wanted(channels), m_role(role) {}

  const char* getTypeName() override { return "test_recorder"; }
  int32_t getCategory() override { return 6; }
  int32_t getChainRole() override { return m_role; }
  int32_t getChannels() override { return m_wanted; }
  int32_t OnSetPreset(const uint8_t*, int32_t) override { return 1; }
  int32_t getChunkSize() override { return 0; }
  void OnPrepare() override { preparedRate = this->getSampleRate(); }

  void applyStartRamps(Block block, int32_t frames, int32_t channels, bool input) override {
    note(input ? "in" : "out", block, frames, channels);
  }
  void process(Block block, int32_t frames, int32_t channels) override {
    note("process", block, frames, channels);
    if (effect) effect(block, frames, channels);
  }
  void mergeChains(Block a, Block b, Block main, int32_t frames, int32_t channels) override {
    note("merge", a, frames, channels);
    mergedB = frames > 0 ? static_cast<double>(b[0].pData[frames - 1]) : 0.0;
    // Branch A's channel 0 plus branch B's channel 0 on every main channel.
    for (int32_t c = 0; c < channels; ++c)
      for (int32_t i = 0; i < frames; ++i) main[c].pData[i] = a[c].pData[i] + b[c].pData[i];
  }

  std::vector<qelRoadCall> calls;
  std::function<void(Block, int32_t, int32_t)> effect;  // what process does to the block
  float preparedRate = 0.0f;
  double mergedB = 0.0;

 private:
  void note(const char* what, Block block, int32_t frames, int32_t channels) {
    auto at = [&](int32_t c, int32_t i) {
      return frames > 0 && block[c].pData ? static_cast<double>(block[c].pData[i]) : 0.0;
    };
    calls.push_back({what, frames, channels, at(0, 0), at(1, 0), at(0, frames - 1), at(1, frames - 1)});
  }

  int32_t m_wanted;
  int32_t m_role;
};

// The product engine with the road's members open.
template <typename T, int P>
class qelRoadEngine : public qelTestEngine<T, P> {
 public:
  using Base = qelcGenericNative<T, P>;
  using qelTestEngine<T, P>::qelTestEngine;
  using Base::m_bFadeInRequested;
  using Base::m_bFadeOutRequested;
  using Base::m_bFastRestart;
  using Base::m_iCriticalThreadId;
  using Base::m_outputPeakHold;
  using Base::m_outputLevelDb;
  using Base::m_bShortRestart;
  using Base::m_iChannels;
  using Base::m_iChunkSize;
  using Base::m_inputLevelDb;
  using Base::m_inputRamp;
  using Base::m_limiterGain;
  using Base::m_outputRamp;
  using Base::m_work;
};

template <typename Prec>
class qelRoadFixture : public ::testing::Test {
 public:
  using T = typename Prec::type;
  static constexpr int P = Prec::precision;
  using Engine = qelRoadEngine<T, P>;
  using Recorder = qelRoadRecorder<T, P>;
  static constexpr bool kDouble = P == 1;
  static constexpr int32_t kFactor = kDouble ? 4 : 1;

  void SetUp() override {
    qelTestEvents().clear();
    qelInstallTestModules();
    qelInstallGuiNotifier(&notifier);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
    engine->setChannels(2);
    engine->prepareProcessing();
  }
  void TearDown() override {
    engine.reset();
    qelInstallGuiNotifier(nullptr);
    qelModuleRegistry::clearInstalled();
  }

  // Appends a recording module; the engine owns it.
  Recorder* add(int32_t channels, int32_t role = 0) {
    auto* m = new Recorder(*engine, channels, role);
    engine->insertModuleAt(m, engine->getModuleCount());
    return m;
  }
  // Restart ramps finished: the engine passes its chain's output.
  void running() {
    engine->m_inputRamp = 1;
    engine->m_outputRamp = 1;
  }
  // One stereo block of constants through processReplacing; returns both outputs.
  std::vector<std::vector<float>> block(int32_t frames, float left, float right, int32_t channels = 2) {
    std::vector<float> inL(frames, left), inR(frames, right);
    std::vector<std::vector<float>> out(2, std::vector<float>(frames, -7.0f));
    float* in[2] = {inL.data(), channels == 2 ? inR.data() : nullptr};
    float* o[2] = {out[0].data(), out[1].data()};
    engine->processReplacing(in, o, frames);
    return out;
  }
  // Blocks of constants until the double engine's filters have settled.
  void settle(float left, float right, int32_t channels = 2) {
    for (int k = 0; k < 8; ++k) block(256, left, right, channels);
  }

  qelFakeHost host;
  qelRecordingNotifier notifier;
  std::unique_ptr<Engine> engine;
};
