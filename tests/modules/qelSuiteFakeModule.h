#pragma once

// The suite's own reference module, built on the model frame: a mono one-pole low-pass
// with an output level, whose record holds two floats and reserved bytes. It keeps to
// every rule the cross-module suite checks, so the suite runs (and stays honest) even
// when no product module is registered. Its two parameters are rows of one table; it
// takes them into the processing when it is prepared.

#include "dsp/filter/qelFlush.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/qelcModelFrame.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

struct qelSuiteFakeState {
  float cornerHz;       // the first equaliser band's frequency code
  float outputLevelDb;  // the output level code
  uint8_t reserved[24];
};
static_assert(sizeof(qelSuiteFakeState) == 32);

// Both rows keep the value as it comes; the prepare makes it safe.
inline constexpr qelParamRow kSuiteFakeParams[] = {
    {qelParamCode::kEqFrequency[0], false,
     {offsetof(qelSuiteFakeState, cornerHz), offsetof(qelSuiteFakeState, cornerHz)}, 1.0f, 0},
    {qelParamCode::kOutputLevel, false,
     {offsetof(qelSuiteFakeState, outputLevelDb), offsetof(qelSuiteFakeState, outputLevelDb)}, 1.0f, 0},
};

struct qelSuiteFakeTraits {
  using State = qelSuiteFakeState;
  static constexpr const char* kTypeName = "suite_fake";
  static constexpr int32_t kCategory = 6;
  static constexpr int32_t kRegistryCategory = 6;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
};

template <typename T, int P>
class qelSuiteFakeModule : public qelcModelFrame<T, P, qelSuiteFakeTraits> {
  using Frame = qelcModelFrame<T, P, qelSuiteFakeTraits>;

 public:
  explicit qelSuiteFakeModule(II_miscEngineServices& engine) : Frame(engine) { writeDefaults(); }

  void OnPrepare() override {
    const float fs = this->getSampleRate();
    float f = qelSafeFloat(this->m_state.cornerHz);
    f = std::fmin(std::fmax(f, 10.0f), 0.49f * fs);
    m_pole = static_cast<T>(std::exp(-6.283 * f / fs));
    m_gain = static_cast<T>(qelDbGain(std::fmin(std::fmax(qelSafeFloat(this->m_state.outputLevelDb), -32.0f), 32.0f)));
    m_y[0] = m_y[1] = T(0);
  }

  int32_t OnSetValue(int32_t code, float f, int32_t, bool b) override {
    const qelParamRow* row = qelFindParam(kSuiteFakeParams, code);
    if (row == nullptr) return 0;
    qelStoreParam(&this->m_state, *row, 0, f, b);
    return 1;
  }
  int32_t OnGetValue(int32_t code, float* f, int32_t*, bool* b) override {
    const qelParamRow* row = qelFindParam(kSuiteFakeParams, code);
    if (row == nullptr) return 0;
    qelReadParam(&this->m_state, *row, 0, f, b);
    return 1;
  }

 protected:
  void writeDefaults() override {
    this->m_state.cornerHz = 2000.0f;
    this->m_state.outputLevelDb = 0.0f;
  }
  void processBlock(typename Frame::Block block, int32_t frames, int32_t channels) override {
    for (int32_t c = 0; c < channels; ++c) {
      T* x = block[c].pData;
      T y = m_y[c];
      for (int32_t i = 0; i < frames; ++i) {
        y = qelFlush<T>(x[i] + (y - x[i]) * m_pole);
        x[i] = y * m_gain;
      }
      m_y[c] = y;
    }
  }

 private:
  T m_pole = 0, m_gain = 1;
  T m_y[2] = {};
};
