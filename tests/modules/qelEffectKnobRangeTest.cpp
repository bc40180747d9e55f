// The effects (ambience, cabinet, delays, dynamics, pedals) hand their tables over, and
// a knob of a code of their own is described with the range the module takes: beyond
// either end it sounds as it does at that end, so a control or a host that keeps to the
// described range reaches every sound the knob has.

#include "qelModuleSuiteKit.h"
#include "engine/qelStockParameterTable.h"
#include "modules/qelModuleParamTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kFrames = 8192;

const char* const kEffects[] = {"fx_02",           "fx_volume",    "reverb_2",     "convolver",  "reverb_3",
                                "delay2",          "stereo_delay", "compressor2",  "compressor_tube",
                                "compressor_simple", "limiter",    "fx_noisegate", "ped_guvnor", "ped_screamer"};

const MODULE_CORE_INFO* typeNamed(const std::string& name) {
  for (const MODULE_CORE_INFO& t : qelSuiteModuleTypes())
    if (name == t.sname) return &t;
  return nullptr;
}

// The output of a prepared module after one code was set to value.
template <typename T, int P>
qelSuiteSignal<T> outputWith(const MODULE_CORE_INFO& type, int32_t code, float value) {
  qelSuiteRunner<T, P> r(type, kRate);
  r.module->prepare();
  EXPECT_EQ(r.module->OnSetValue(code, value, 0, false), 1) << type.sname << " code " << code;
  return r.run(qelSuiteDI<T>(r.channels(), kFrames, kRate), {256});
}

class EffectKnobRange : public ::testing::TestWithParam<const char*> {};

TEST_P(EffectKnobRange, TheTypeHandsItsTableOver) {
  ASSERT_NE(typeNamed(GetParam()), nullptr) << GetParam();
  EXPECT_FALSE(qelParamTableOf(GetParam()).empty()) << GetParam();
}

TEST_P(EffectKnobRange, AnOwnKnobSoundsBeyondItsRangeAsAtItsEnds) {
  const MODULE_CORE_INFO* type = typeNamed(GetParam());
  ASSERT_NE(type, nullptr) << GetParam();
  for (const qelParamRow& row : qelParamTableOf(type->sname)) {
    if (row.isSwitch || qelStockLookOf(row.code).found) continue;
    const qelParamDescription d = qelDescribeParam(row);
    ASSERT_TRUE(d.described) << type->sname << " code " << row.code;
    const float span = d.fMax - d.fMin;
    EXPECT_EQ((outputWith<float, 0>(*type, row.code, d.fMax)), (outputWith<float, 0>(*type, row.code, d.fMax + span)))
        << type->sname << " code " << row.code << " above " << d.fMax;
    EXPECT_EQ((outputWith<float, 0>(*type, row.code, d.fMin)), (outputWith<float, 0>(*type, row.code, d.fMin - span)))
        << type->sname << " code " << row.code << " below " << d.fMin;
  }
}

std::string effectLabel(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Effects, EffectKnobRange, ::testing::ValuesIn(kEffects), effectLabel);

}  // namespace
