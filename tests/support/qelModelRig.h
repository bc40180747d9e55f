#pragma once

// A model module of either precision on a test engine, with a stand-in for message boxes,
// and the readings its tests share: a DI played through it in host-sized blocks and the
// values its codes read back.

#include "framework/II_miscTweakPages.h"
#include "framework/qelAlignedBuffer.h"
#include "modules/stages/II_qelcPowerSupply.h"
#include "support/qelSignalLevel.h"
#include "support/qelTestEngine.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

template <typename T, int P, template <typename, int> class M>
struct qelModelRig {
  explicit qelModelRig(float rate = 44100.0f) {
    engine.sampleRate = rate;
    model = std::make_unique<M<T, P>>(engine);
    model->resetChannels();
  }
  auto& state() { return model->state(); }

  // The DI (one channel) through the prepared model in blocks of 128.
  std::vector<T> play(const std::vector<double>& di) {
    std::vector<T> out(di.begin(), di.end());
    qelAlignedBuffer<T> block[1];
    block[0].allocate(128);
    for (size_t pos = 0; pos < out.size(); pos += 128) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(128, out.size() - pos));
      for (int32_t i = 0; i < n; ++i) block[0].pData[i] = out[pos + static_cast<size_t>(i)];
      model->process(block, n, 1);
      for (int32_t i = 0; i < n; ++i) out[pos + static_cast<size_t>(i)] = block[0].pData[i];
    }
    return out;
  }

  qelTestMessagePresenter boxes;
  qelTestEngine engine;
  std::unique_ptr<M<T, P>> model;
};

// What a code the module answers reads back.
template <typename Module>
float qelReadFloat(Module& m, int32_t code) {
  float v = -99.0f;
  EXPECT_EQ(m.getFloat(code, &v), 1) << code;
  return v;
}
template <typename Module>
bool qelReadBool(Module& m, int32_t code) {
  bool v = false;
  EXPECT_EQ(m.getBool(code, &v), 1) << code;
  return v;
}

// Codes a module does not answer: both hooks return 0, nothing is written to the
// output, and the module's block keeps every byte.
template <typename Module>
void qelExpectForeignCodes(Module& m, std::initializer_list<int32_t> codes) {
  const auto before = m.state();
  for (int32_t code : codes) {
    EXPECT_EQ(m.setFloat(code, 2.0f), 0) << code;
    EXPECT_EQ(m.setBool(code, true), 0) << code;
    float v = -1.0f;
    bool b = false;
    EXPECT_EQ(m.getFloat(code, &v), 0) << code;
    EXPECT_EQ(m.getBool(code, &b), 0) << code;
    EXPECT_EQ(v, -1.0f) << code;
    EXPECT_FALSE(b) << code;
  }
  EXPECT_EQ(std::memcmp(&before, &m.state(), sizeof before), 0);
}

// A getter's answer through the rig: handled, and what it wrote (before, when it wrote
// nothing).
template <typename R>
float qelGetFloat(R& r, int32_t code, float before = -99.0f) {
  float v = before;
  EXPECT_EQ(r.model->getFloat(code, &v), 1) << code;
  return v;
}

template <typename R>
bool qelGetBool(R& r, int32_t code) {
  return qelReadBool(*r.model, code);
}

template <typename T>
double qelSignalPeak(const std::vector<T>& v) {
  double p = 0;
  for (const T& x : v) p = std::max(p, std::fabs(static_cast<double>(x)));
  return p;
}

// The same, but infinity when a sample is not finite, so that a bound on the peak also
// fails on a NaN or an infinity.
template <typename T>
double qelFinitePeak(const std::vector<T>& v) {
  double p = 0;
  for (const T& x : v) {
    if (!std::isfinite(x)) return HUGE_VAL;
    p = std::max(p, std::fabs(static_cast<double>(x)));
  }
  return p;
}

// A model's running supply: its own view where it has one, else the supply its
// power-supply Tweak page reads.
template <typename Model>
II_qelcPowerSupply* qelSupplyOf(Model& m) {
  if constexpr (requires { m.powerSupply(); }) {
    return &m.powerSupply();
  } else {
    qelTweakPageRecorder pages;
    m.addTweakPages(&pages);
    for (const qelRecordedTweakPage& p : pages.pages)
      if (p.kind == TWEAK_PAGE_POWER_SUPPLY)
        return const_cast<II_qelcPowerSupply*>(static_cast<const II_qelcPowerSupply*>(p.stage));
    return nullptr;
  }
}

// A model whose supply starts empty (drain factor 0, nothing drained) recharges it over
// n samples of silence to 1 - (1 - R)^n, R = 0.0008 * 44100 / fs (the template-4 charge
// rate, scaled to the rate). Rig is a double-precision qelModelRig of the model.
template <typename Rig>
void qelExpectSupplyRechargesFromEmpty(float fs) {
  Rig r(fs);
  r.state().powerSupply.drainFactor = 0.0f;
  r.model->prepare();
  II_qelcPowerSupply* supply = qelSupplyOf(*r.model);
  ASSERT_NE(supply, nullptr);
  EXPECT_EQ(supply->getSupplyLevel(), 0.0);
  const int n = 1000;
  r.play(std::vector<double>(n, 0.0));
  const double R = 0.0008 * 44100.0 / fs;
  EXPECT_NEAR(supply->getSupplyLevel(), 1.0 - std::pow(1.0 - R, n), 1e-7) << fs;
}

// Each prepare writes the supply's dry factor into byte 36 of every tube record the
// model owns: 0.95 from the default supply, 0.75 when its influence is marked unset.
// Offsets are the records' places in the block.
template <typename Rig>
void qelExpectDryFactorInRecords(std::initializer_list<size_t> offsets) {
  for (auto [marker, dry] : {std::pair{2006, 0.95f}, {0, 0.75f}}) {
    Rig r;
    r.state().powerSupply.influenceValid = marker;
    r.model->prepare();
    const auto* block = reinterpret_cast<const unsigned char*>(&r.state());
    for (size_t offset : offsets) {
      float v = 0.0f;
      std::memcpy(&v, block + offset + 36, sizeof v);
      EXPECT_EQ(v, dry) << "record at " << offset << ", influence marker " << marker;
    }
  }
}

// The share of a signal's energy above a corner (Hz), by a first-order split: a rough
// brightness measure, enough to tell a dark voicing from a bright one.
template <typename T>
double qelHighShare(const std::vector<T>& v, double corner, double rate) {
  const double a = std::exp(-6.283185307179586 * corner / rate);
  double low = 0, eHigh = 0, eAll = 0;
  for (const T& x : v) {
    low = (1.0 - a) * static_cast<double>(x) + a * low;
    const double high = static_cast<double>(x) - low;
    eHigh += high * high;
    eAll += static_cast<double>(x) * static_cast<double>(x);
  }
  return eAll > 0 ? eHigh / eAll : 0.0;
}
