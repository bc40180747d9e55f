// The program load as the user meets it: the engine, its output limiter on, loads a program
// whose effect holds a knob's field far beyond its range, plays it, then loads the next
// program. The damaged program plays no louder than the knob's end would make it, and the
// next program plays as loud as it does after a sound program: no burst at the load, and
// no limiter still pressed down by one.

#include "engine/KeloNative_jyx.h"
#include "engine/qelEngineTestKit.h"
#include "engine/qelParamCodes.h"
#include "framework/qelAppPaths.h"
#include "framework/qelModulePresetHeader.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelPluckedString.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;

constexpr float kRate = 44100.0f;
constexpr int32_t kBlock = 128;
constexpr int32_t kProgramFrames = 86 * kBlock;  // each program is played for a quarter second

// An effect's knob, as the programs held it.
struct LoadCase {
  const char* type;
  int32_t code;
  float stored;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.type << " code " << c.code << " stored " << c.stored; }

const LoadCase kLoadCases[] = {
    {"fx_03", pc::kDepth, 1e30f},  // the phaser's depth
    {"fx_03", pc::kDepth, -1e9f},
    {"chorus", pc::kMix, 1e30f},
    {"delay2", pc::kDirectTap, 1e30f},  // the tape echo's direct tap
};

// The engine of one precision with the product's modules, playing at kRate.
template <typename T, int P>
std::unique_ptr<KeloNative_jyx<T, P>> startedEngine(qelFakeHost& host) {
  auto engine = std::make_unique<KeloNative_jyx<T, P>>(&host);
  engine->postCtor(-1, -1);
  engine->setExternalSampleRate(kRate);
  engine->setChannels(2);
  engine->prepareProcessing();
  engine->setOutputLimiter(true);
  return engine;
}

// The chunk of a chain of the case's one effect: its record as the defaults write it, with
// value written into the knob's field (nothing written when value is NaN).
template <typename T, int P>
std::vector<uint8_t> programChunk(const LoadCase& c, float value) {
  qelFakeHost host;
  auto engine = startedEngine<T, P>(host);
  engine->insertModuleLast(engine->findCoreIndex(c.type));
  II_miscCoreAccess* module = engine->findModule(c.type);
  EXPECT_NE(module, nullptr) << c.type;
  if (module == nullptr) return {};
  if (!std::isnan(value)) {
    const qelParamRow* row = qelFindParam(qelParamTableOf(c.type), c.code);
    EXPECT_NE(row, nullptr) << c.type << " code " << c.code;
    if (row == nullptr) return {};
    std::vector<uint8_t> record = module->getPreset(QEL_MODULE_PRESET_V10);
    const size_t at = sizeof(qelModulePresetHeader10) + static_cast<size_t>(row->offset[0]);
    EXPECT_LE(at + 4, record.size());
    std::memcpy(record.data() + at, &value, 4);
    EXPECT_EQ(module->setPreset(record.data(), static_cast<int32_t>(record.size()), QEL_MODULE_PRESET_V10), 1);
  }
  std::vector<uint8_t> chunk;
  EXPECT_TRUE(engine->getPreset(chunk));
  return chunk;
}

struct ProgramPlay {
  double peak = 0;
  double rms = 0;
};

// Loads the chunk from the bank and plays the DI through it; the left output's measures.
template <typename T, int P>
ProgramPlay loadAndPlay(KeloNative_jyx<T, P>& engine, const std::vector<uint8_t>& chunk) {
  EXPECT_TRUE(engine.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), true));
  const std::vector<double> di = qelPluckedStringDI(kProgramFrames, kRate);
  std::vector<float> in(di.begin(), di.end()), left(kProgramFrames), right(kProgramFrames);
  for (float& x : in) x *= 0.5f;
  for (int32_t at = 0; at < kProgramFrames; at += kBlock) {
    float* i[2] = {in.data() + at, in.data() + at};
    float* o[2] = {left.data() + at, right.data() + at};
    engine.processReplacing(i, o, kBlock);
  }
  ProgramPlay p;
  double sum = 0;
  for (float v : left) {
    const double x = std::isfinite(v) ? static_cast<double>(v) : 1e30;
    p.peak = std::max(p.peak, std::fabs(x));
    sum += x * x;
  }
  p.rms = std::sqrt(sum / kProgramFrames);
  return p;
}

template <typename Prec>
class StoredBeyondRangeLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
  }
  void TearDown() override {
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }
  qelTestMessagePresenter boxes;
};
TYPED_TEST_SUITE(StoredBeyondRangeLoad, qelPrecisions);

}  // namespace

// The damaged program against the knob at the end it lies beyond, then the sound program
// after each: the damaged one no louder (a margin of 1% for the limiter's rounding, a floor
// for silence), the next one within 10% of how loud it plays after the knob's end.
TYPED_TEST(StoredBeyondRangeLoad, TheProgramAndTheNextPlayAsTheKnobsEndWould) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    const qelParamDescription d = qelDescribeParam(*qelFindParam(qelParamTableOf(c.type), c.code));
    const float end = c.stored > 0 ? d.fMax : d.fMin;
    const std::vector<uint8_t> sound = programChunk<T, P>(c, std::nanf("")), damaged = programChunk<T, P>(c, c.stored),
                               atEnd = programChunk<T, P>(c, end);
    ASSERT_FALSE(sound.empty() || damaged.empty() || atEnd.empty());
    qelFakeHost host;
    auto reference = startedEngine<T, P>(host), engine = startedEngine<T, P>(host);
    const ProgramPlay endPlay = loadAndPlay(*reference, atEnd), afterEnd = loadAndPlay(*reference, sound);
    const ProgramPlay damagedPlay = loadAndPlay(*engine, damaged), afterDamaged = loadAndPlay(*engine, sound);
    EXPECT_LE(damagedPlay.peak, 1.01 * endPlay.peak + 1e-6) << "peak of the damaged program, the knob's end "
                                                            << endPlay.peak;
    EXPECT_LE(damagedPlay.rms, 1.01 * endPlay.rms + 1e-6) << "RMS of the damaged program, the knob's end "
                                                          << endPlay.rms;
    EXPECT_GE(afterDamaged.rms, 0.9 * afterEnd.rms) << "RMS of the next program, after the knob's end " << afterEnd.rms;
    EXPECT_LE(afterDamaged.peak, 1.01 * afterEnd.peak + 1e-6) << "peak of the next program, after the knob's end "
                                                              << afterEnd.peak;
  }
}
