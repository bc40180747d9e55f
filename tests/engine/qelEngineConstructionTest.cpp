#include "qelEngineTestKit.h"
#include "engine/qelParamCodes.h"

#include <cmath>
#include <cstdint>
#include <set>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class EngineConstruction : public qelEngineFixture<Prec> {};
TYPED_TEST_SUITE(EngineConstruction, qelPrecisions);

TYPED_TEST(EngineConstruction, FreshEngineDefaults) {
  auto& e = *this->engine;
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(e.getCurrentBank(), -1);
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_EQ(e.getExternalSampleRate(), 44100.0f);
  EXPECT_FALSE(e.isOutputLimiterOn());
  EXPECT_TRUE(e.getPanelSwitch());
  EXPECT_TRUE(e.getMidiMap()->empty());
  float level = 1.0f;
  EXPECT_TRUE(e.getFloat(pc::kOutputLevel, &level));
  EXPECT_EQ(level, 0.0f);
  EXPECT_TRUE(e.getFloat(pc::kInputLevel, &level));
  EXPECT_EQ(level, 0.0f);
  EXPECT_EQ(static_cast<double>(e.m_inputGain), 1.0);
  EXPECT_EQ(static_cast<double>(e.m_outputGain), 1.0);
  EXPECT_NE(e.getControlCallback(), nullptr);
}

TYPED_TEST(EngineConstruction, UnfilledStockRecordsKeepTheirInitialValues) {
  for (int32_t code : {5, 27, 299, 300, 511}) {  // codes the table leaves free, as numbers
    const qelStockParameter* r = this->engine->getStockParameter(code);
    ASSERT_NE(r, nullptr) << code;
    EXPECT_EQ(r->szLongName, nullptr) << code;
    EXPECT_EQ(r->szShortName, nullptr) << code;
    EXPECT_EQ(r->fMin, -1.0f) << code;
    EXPECT_EQ(r->fMax, -1.0f) << code;
    EXPECT_EQ(r->iKind, 2) << code;
    EXPECT_EQ(r->iAutomationIndex, -1) << code;
    EXPECT_EQ(r->fDefault, -2000000.0f) << code;
  }
  EXPECT_EQ(this->engine->getStockParameter(-1), nullptr);
  EXPECT_EQ(this->engine->getStockParameter(512), nullptr);
}

TYPED_TEST(EngineConstruction, EngineLevelStockRecords) {
  const qelStockParameter* out = this->engine->getStockParameter(pc::kOutputLevel);
  EXPECT_STREQ(out->szLongName, "Output level");
  EXPECT_STREQ(out->szShortName, "Out Vol");
  EXPECT_EQ(out->fMin, -32.0f);
  EXPECT_EQ(out->fMax, 32.0f);
  EXPECT_EQ(out->iKind, 2);
  EXPECT_STREQ(this->engine->getStockParameter(pc::kInputLevel)->szLongName, "Input level");
  EXPECT_EQ(this->engine->getStockParameter(pc::kModuleOn)->iKind, 4);
}

TYPED_TEST(EngineConstruction, NoiseBufferIsAlignedSmallIntegerMultiples) {
  using T = typename TypeParam::type;
  const auto& noise = this->engine->m_noise;
  ASSERT_EQ(noise.iLength, 1024);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(noise.pData) % 32, 0u);
  std::set<int> seen;
  for (int32_t i = 0; i < noise.iLength; ++i) {
    const T v = noise.pData[i];
    const double k = std::round(static_cast<double>(v) / 1e-20);
    ASSERT_GE(k, -512.0) << i;
    ASSERT_LE(k, 511.0) << i;
    EXPECT_EQ(v, static_cast<T>(static_cast<float>(k) * 1e-20f)) << i;
    seen.insert(static_cast<int>(k));
  }
  EXPECT_GT(seen.size(), 100u);  // noise, not a constant
}

TYPED_TEST(EngineConstruction, PrecisionAnswers) {
  auto& e = *this->engine;
  const bool isDouble = TypeParam::precision == 1;
  EXPECT_EQ(e.is64BitDSP(), isDouble);
  EXPECT_EQ(e.getInternalSampleRate(), isDouble ? 4.0f * 44100.0f : 44100.0f);
  e.setExternalSampleRate(48000.0f);
  EXPECT_EQ(e.getInternalSampleRate(), isDouble ? 192000.0f : 48000.0f);
}

TYPED_TEST(EngineConstruction, IdentityAndReservedSlots) {
  auto& e = *this->engine;
  EXPECT_FALSE(e.isFaceTweakAllowed());
  EXPECT_TRUE(e.hasModuleChain());
  EXPECT_TRUE(e.supportsBanks());
  EXPECT_FALSE(e.isTitleHidden());
  EXPECT_STREQ(e.getProductName(), "Tessaron Jyx");
  EXPECT_EQ(e.getTitle(), "Brennix Electronics Tessaron Jyx");
  EXPECT_EQ(e.getProgramFileTag(), "Keloprogram");
  EXPECT_STREQ(e.getPresetChunkId(), "TQ2a");
  EXPECT_EQ(e.getUserGuideName(), "userguide.pdf");
  EXPECT_EQ(e.reservedSlot13(), -1);
  EXPECT_FALSE(e.reservedSlot50());
  EXPECT_EQ(e.reservedSlot95(3), 0.0f);
  EXPECT_EQ(e.reservedSlot101(), 0);
  EXPECT_EQ(e.reservedSlot109(), 0);
  EXPECT_EQ(e.reservedSlot110(), 0);
  EXPECT_EQ(e.reservedSlot159(3), 0.0f);
  EXPECT_EQ(e.reservedSlot162(), 30);
}

TYPED_TEST(EngineConstruction, IndexedReadersRefuseIndicesOutsideTheirLists) {
  auto& e = *this->engine;
  EXPECT_EQ(e.getAutomatableCount(), 33);
  EXPECT_EQ(e.getAutomatableParameter(-1), nullptr);
  EXPECT_EQ(e.getAutomatableParameter(33), nullptr);
  EXPECT_EQ(e.getAutomatableParameterName(-1), "");
  EXPECT_EQ(e.getAutomatableParameterName(33), "");
  EXPECT_EQ(e.getModuleChainRole(0), 0);
  EXPECT_EQ(e.getModuleGUI(0, nullptr), nullptr);
  e.setPath("a much longer path than fits");
  char small[6] = "xxxxx";
  e.getPathText(small, sizeof small);
  EXPECT_STREQ(small, "a muc");
  e.setPathText(nullptr);
  EXPECT_EQ(e.getPath(), "");
}

struct ChunkIdCase {
  const char* name;
  const char bytes[8];
  bool accepted;
};

class PresetChunkIdTest : public ::testing::TestWithParam<ChunkIdCase> {};

TEST_P(PresetChunkIdTest, FourBytesDecide) {
  qelFakeHost host;
  KeloNative_jyx<float, 0> engine(&host);
  EXPECT_EQ(engine.isPresetChunkId(GetParam().bytes), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Ids, PresetChunkIdTest,
                         ::testing::Values(ChunkIdCase{"Current", "TQ2a", true}, ChunkIdCase{"Older", "TQ3a", true},
                                           ChunkIdCase{"FollowedByMore", "TQ2aXYZ", true},
                                           ChunkIdCase{"LowerCase", "tq2a", false},
                                           ChunkIdCase{"UpperA", "TQ2A", false}, ChunkIdCase{"Other", "TQ4a", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TYPED_TEST(EngineConstruction, FreshDataDirectoryStartsEmptyWithoutProgram) {
  // postCtor ran in the fixture: the registry is loaded, nothing else happened.
  auto& e = *this->engine;
  EXPECT_EQ(e.getModuleCoreList()->size(), static_cast<size_t>(kTestCoreCount));
  EXPECT_EQ(e.getModuleCategories()->size(), 7u);
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(e.getCurrentBank(), -1);
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_TRUE(e.loadedPrograms.empty());
}

struct RowsCase {
  const char* name;
  int32_t screen;
  int32_t rows;
};

class ModuleRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ModuleRowsTest, FromScreenHeightWithoutOption) {
  qelRecordingNotifier notifier;
  notifier.screen = GetParam().screen;
  qelInstallGuiNotifier(&notifier);
  qelFakeHost host;
  qelTestEngine<float, 0> engine(&host);
  EXPECT_EQ(engine.m_iUnitHeight, GetParam().rows);
  const qelGuiSize size = engine.getGUISize();
  EXPECT_EQ(size.width, 750 + 15);
  EXPECT_EQ(size.height, 64 * GetParam().rows);
  EXPECT_EQ(engine.getModuleHeight(), GetParam().rows);
  qelInstallGuiNotifier(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, ModuleRowsTest,
                         ::testing::Values(RowsCase{"Screen1024", 1024, 12}, RowsCase{"Screen768", 768, 8},
                                           RowsCase{"Screen2160ClampedTo16", 2160, 16},
                                           RowsCase{"Screen280ClampedTo2", 280, 2},
                                           RowsCase{"Screen300ClampedTo2", 300, 2},
                                           RowsCase{"NoDisplayClampedTo2", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
