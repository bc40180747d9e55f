// Damaged module records replayed for seconds of audio in both engines: every sample
// finite, bounded and, with a signal going in, not lasting silence. The damage is what a
// fuzzed or corrupted preset holds in the fields that design a filter or a tube table:
// sweep frequencies below zero, a tube type outside 0..17, tube constants far outside
// their ranges; and in the fields that set a level or a threshold.

#include "dsp/phaser/qelPhaserSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/dynamics/qelTubeCompressorState.h"
#include "modules/duskan/qelDuskanState.h"
#include "modules/fenmore/qelFenmoreParams.h"
#include "modules/kesh/qelKeshParams.h"
#include "modules/lorimer/qelLorimerParams.h"
#include "modules/oberlin/qelOberlinParams.h"
#include "modules/power/power_01State.h"
#include "modules/tarn/qelTarnState.h"
#include "modules/utility/qelTubeModuleState.h"
#include "qelModuleSuiteKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kSeconds = 2;

const MODULE_CORE_INFO& typeNamed(const std::string& name) {
  for (const MODULE_CORE_INFO& t : qelSuiteModuleTypes())
    if (name == t.sname) return t;
  ADD_FAILURE() << "no module type " << name;
  return qelSuiteModuleTypes().front();
}

// Plucks every half second, so that a working module keeps sounding to the end.
template <typename T>
qelSuiteSignal<T> repeatedPlucks(int32_t channels, int32_t seconds) {
  const std::vector<double> pluck = qelPluckedStringDI(static_cast<int32_t>(kRate / 2), kRate);
  qelSuiteSignal<T> s(static_cast<size_t>(channels), std::vector<T>(static_cast<size_t>(kRate) * seconds));
  for (auto& ch : s)
    for (size_t i = 0; i < ch.size(); ++i) ch[i] = static_cast<T>(0.5 * pluck[i % pluck.size()]);
  return s;
}

using Damage = std::function<void(std::vector<uint8_t>&)>;

template <typename V>
Damage writeAt(size_t offset, V value) {
  return [offset, value](std::vector<uint8_t>& b) {
    ASSERT_LE(offset + sizeof(V), b.size());
    std::memcpy(b.data() + offset, &value, sizeof(V));
  };
}

Damage both(Damage a, Damage b) {
  return [a, b](std::vector<uint8_t>& r) {
    a(r);
    b(r);
  };
}

template <typename T, int P>
void expectSoundFromDamagedRecord(const std::string& type, const Damage& damage, const std::string& what,
                                  int32_t seconds) {
  SCOPED_TRACE(type + ", " + what + (P == 0 ? ", float engine" : ", double engine"));
  qelSuiteRunner<T, P> r(typeNamed(type), kRate);
  std::vector<uint8_t> block = r.module->OnGetPreset();
  damage(block);
  ASSERT_EQ(r.module->OnSetPreset(block.data(), static_cast<int32_t>(block.size())), 1);
  r.module->prepare();
  const qelSuiteSignal<T> out = r.run(repeatedPlucks<T>(r.channels(), seconds), {256});
  for (size_t c = 0; c < out.size(); ++c) {
    double peak = 0, lastSecond = 0;
    size_t bad = 0;
    for (size_t i = 0; i < out[c].size(); ++i) {
      const double v = static_cast<double>(out[c][i]);
      if (!std::isfinite(v)) {
        ++bad;
        continue;
      }
      peak = std::max(peak, std::fabs(v));
      if (i >= out[c].size() - static_cast<size_t>(kRate)) lastSecond += v * v;
    }
    EXPECT_EQ(bad, 0u) << "channel " << c << ": samples not finite";
    EXPECT_LT(peak, 100.0) << "channel " << c;
    EXPECT_GT(std::sqrt(lastSecond / kRate), 1e-5) << "channel " << c << ": silent in the last second";
  }
}

struct DamageCase {
  std::string type;
  std::string what;
  Damage damage;
};

void replay(const std::vector<DamageCase>& cases, int32_t seconds = kSeconds) {
  for (const DamageCase& c : cases) {
    expectSoundFromDamagedRecord<float, 0>(c.type, c.damage, c.what, seconds);
    expectSoundFromDamagedRecord<double, 1>(c.type, c.damage, c.what, seconds);
  }
}

TEST(DamagedRecordReplay, PhaserSweepFrequenciesBelowZero) {
  const size_t from = offsetof(qelPhaserSettings, fFromFrequency), to = offsetof(qelPhaserSettings, fToFrequency);
  replay({
      {"fx_03", "from -30000 Hz", writeAt(from, -30000.0f)},
      {"fx_03", "to -100 Hz", writeAt(to, -100.0f)},
      {"fx_03", "from minus half the rate", writeAt(from, -kRate / 2)},
      {"fx_03", "both below zero", both(writeAt(from, -500.0f), writeAt(to, -3e38f))},
      {"fx_03", "ramp, from -30000 Hz", both(writeAt(from, -30000.0f), writeAt(offsetof(qelPhaserSettings, iShape), 1))},
  });
}

// The first tube record of every module that holds one.
struct TubeModule {
  const char* type;
  size_t record;
};

const TubeModule kTubeModules[] = {
    {"amp_brennixFenmore", offsetof(qelFenmoreParams, tubeV1A)},
    {"amp_brennixKesh", offsetof(qelKeshParams, tubes)},
    {"pre_brennixKesh", offsetof(qelKeshParams, tubes)},
    {"amp_brennixOberlin", offsetof(qelOberlinParams, tubes)},
    {"amp_brennixDuskan", offsetof(qelDuskanState, tubes)},
    {"pre_brennixDuskan", offsetof(qelDuskanState, tubes)},
    {"amp_brennixLorimer", offsetof(qelLorimerParams, tubeV1A)},
    {"pre_brennixLorimer", offsetof(qelLorimerParams, tubeV1A)},
    {"amp_brennixTarn", offsetof(amp_brennixTarnState, tubeV1A)},
    {"pre_brennixTarn", offsetof(amp_brennixTarnState, tubeV1A)},
    {"power_01", offsetof(power_01State, inputStage)},
    {"utl_tube", offsetof(qelTubeModuleState, tubeParams)},
    {"compressor_tube", offsetof(qelTubeCompressorState, inputStage)},
};

TEST(DamagedRecordReplay, TubeTypeAndConstantsOutsideTheirRanges) {
  std::vector<DamageCase> cases;
  for (const TubeModule& m : kTubeModules) {
    auto at = [&m](size_t field) { return m.record + field; };
    const size_t type = at(offsetof(qelTubeStageParams, iTubeType)), mu = at(offsetof(qelTubeStageParams, fMu)),
                 ex = at(offsetof(qelTubeStageParams, fEx)), kg1 = at(offsetof(qelTubeStageParams, fKg1)),
                 kp = at(offsetof(qelTubeStageParams, fKp)), kvb = at(offsetof(qelTubeStageParams, fKvb));
    const std::vector<std::pair<std::string, Damage>> damage = {
        {"type 97197790, tiny mu and kp",
         both(writeAt(type, int32_t{97197790}), both(writeAt(mu, 1e-30f), writeAt(kp, 1e-30f)))},
        {"type 97197790, tiny mu", both(writeAt(type, int32_t{97197790}), writeAt(mu, 1e-30f))},
        {"type -3", writeAt(type, int32_t{-3})},
        {"tiny mu", writeAt(mu, 1e-30f)},
        {"huge mu", writeAt(mu, 3e38f)},
        {"huge exponent", writeAt(ex, 1e6f)},
        {"huge kg1", writeAt(kg1, 3e38f)},
        {"kvb far below zero", writeAt(kvb, -1e30f)},
    };
    for (const auto& [what, d] : damage) cases.push_back({m.type, what, d});
  }
  replay(cases);
}

// A level or threshold no control can set acts as its control's end: the power amp's output
// level at 3.7e19 dB plays at the knob's top instead of at a peak of about 1.5e17, and the
// tube compressor's threshold at -384 dB compresses as at -48 dB instead of silencing.
TEST(DamagedRecordReplay, LevelsAndThresholdsOutsideTheirRanges) {
  replay(
      {
          {"power_01", "output level 3.7e19 dB", writeAt(offsetof(power_01State, fOutputLevel), 3.7e19f)},
          {"compressor_tube", "threshold -384 dB", writeAt(offsetof(qelTubeCompressorState, threshold), -384.0f)},
      },
      4);
}

}  // namespace
