#include "qelModuleCoreTestKit.h"
#include "engine/qelParamCodes.h"

#include "framework/qelModulePresetHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <typename Pair>
class ModulePresetRecord : public ::testing::Test {};

TYPED_TEST_SUITE(ModulePresetRecord, qelModuleTestPrecisions);

constexpr qelTestGainParams kStored = {0.25f, 9, 2006};   // what the records carry
constexpr qelTestGainParams kCurrent = {4.0f, 5, 0};      // the module's state before a load

enum class Params { Stored, Defaults, Current };

struct SetPresetCase {
  const char* name;
  int32_t version;
  int32_t sizeDelta;   // bytes added to (or taken from) the exact record size
  int32_t enabledWord;
  int32_t monoWord;
  bool nullData;
  int32_t result;
  bool enabled;        // afterwards (the module starts enabled and stereo)
  int32_t channels;
  Params params;
};

constexpr int32_t kApplied = qelTestGainModule<float, 0>::kSetPresetResult;

const SetPresetCase kSetPresetCases[] = {
    {"v10 exact, enabled mono", 10, 0, 2006, 2006, false, kApplied, true, 1, Params::Stored},
    {"v11 exact, disabled stereo", 11, 0, 0, 0, false, kApplied, false, 2, Params::Stored},
    {"v10 enabled word 1 disables", 10, 0, 1, 0, false, kApplied, false, 2, Params::Stored},
    {"v10 mono word 2005 is stereo", 10, 0, 2006, 2005, false, kApplied, true, 2, Params::Stored},
    {"v10 eight bytes short: defaults, refused", 10, -8, 2006, 2006, false, 1, true, 1, Params::Defaults},
    {"v11 one byte short: defaults, refused", 11, -1, 0, 2006, false, 1, false, 1, Params::Defaults},
    {"v10 header only: defaults, refused", 10, -12, 0, 0, false, 1, false, 2, Params::Defaults},
    {"v11 header only: defaults, refused", 11, -12, 2006, 0, false, 1, true, 2, Params::Defaults},
    {"v10 four bytes longer: block applied", 10, 4, 2006, 0, false, kApplied, true, 2, Params::Stored},
    {"v11 longer: block applied", 11, 100, 0, 2006, false, kApplied, false, 1, Params::Stored},
    {"v12: nothing changes", 12, 0, 0, 2006, false, 0, true, 2, Params::Current},
    {"v9: nothing changes", 9, 0, 0, 2006, false, 0, true, 2, Params::Current},
    {"null record: nothing changes", 10, 0, 0, 2006, true, 0, true, 2, Params::Current},
    {"v10 shorter than its header", 10, -13, 0, 2006, false, 0, true, 2, Params::Current},
    {"v11 shorter than its header", 11, -13, 0, 2006, false, 0, true, 2, Params::Current},
    {"v10 zero bytes", 10, -20, 0, 2006, false, 0, true, 2, Params::Current},
    {"negative size", 10, -1000, 0, 2006, false, 0, true, 2, Params::Current},
};

std::vector<uint8_t> makeRecord(int32_t version, int32_t size, int32_t enabledWord, int32_t monoWord) {
  const int32_t header = version == 11 ? 44 : 8;
  std::vector<uint8_t> record(static_cast<size_t>(std::max(size, 0)) + 64, 0xAB);
  std::memcpy(record.data(), &enabledWord, 4);
  std::memcpy(record.data() + 4, &monoWord, 4);
  std::memcpy(record.data() + header, &kStored, sizeof kStored);
  return record;
}

void expectParams(const qelTestGainParams& got, const qelTestGainParams& want) {
  EXPECT_EQ(got.gain, want.gain);
  EXPECT_EQ(got.steps, want.steps);
  EXPECT_EQ(got.bright, want.bright);
}

}  // namespace

TYPED_TEST(ModulePresetRecord, SizesOfBothVersions) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  EXPECT_EQ(module.getPresetSize(10), 12 + 8);
  EXPECT_EQ(module.getPresetSize(11), 12 + 44);
  EXPECT_EQ(module.getPresetSize(11) - module.getPresetSize(10), 36);
  for (int32_t version : {0, 9, 12, -10}) {
    EXPECT_EQ(module.getPresetSize(version), 0) << version;
    EXPECT_TRUE(module.getPreset(version).empty()) << version;
  }
}

TYPED_TEST(ModulePresetRecord, WrittenRecordLayout) {
  struct Row {
    const char* name;
    int32_t version;
    bool enabled;
    int32_t channels;
    int32_t enabledWord;
    int32_t monoWord;
  };
  const Row rows[] = {
      {"v10 disabled stereo", 10, false, 2, 0, 0},
      {"v10 enabled mono", 10, true, 1, 2006, 2006},
      {"v11 enabled stereo", 11, true, 2, 2006, 0},
      {"v11 disabled mono", 11, false, 1, 0, 2006},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTestEngine engine;
    qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
    module.setEnabled(row.enabled);
    module.setChannels(row.channels);
    module.params = kStored;
    const std::vector<uint8_t> record = module.getPreset(row.version);
    const size_t header = row.version == 11 ? 44 : 8;
    ASSERT_EQ(record.size(), header + 12);
    int32_t words[2];
    std::memcpy(words, record.data(), 8);
    EXPECT_EQ(words[0], row.enabledWord);
    EXPECT_EQ(words[1], row.monoWord);
    for (size_t i = 8; i < header; ++i) EXPECT_EQ(record[i], 0) << "header byte " << i;
    qelTestGainParams block;
    std::memcpy(&block, record.data() + header, sizeof block);
    expectParams(block, kStored);
  }
}

TYPED_TEST(ModulePresetRecord, SetPresetCases) {
  for (const SetPresetCase& row : kSetPresetCases) {
    SCOPED_TRACE(row.name);
    qelTestEngine engine;
    qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
    module.params = kCurrent;
    const int32_t header = row.version == 11 ? 44 : 8;
    const int32_t size = header + 12 + row.sizeDelta;
    const std::vector<uint8_t> record = makeRecord(row.version, size, row.enabledWord, row.monoWord);
    const int32_t result = module.setPreset(row.nullData ? nullptr : record.data(), size, row.version);
    EXPECT_EQ(result, row.result);
    bool enabled = false;
    module.getBool(qelParamCode::kModuleOn, &enabled);
    EXPECT_EQ(enabled, row.enabled);
    EXPECT_EQ(module.getChannels(), row.channels);
    expectParams(module.params, row.params == Params::Stored     ? kStored
                                : row.params == Params::Defaults ? kTestGainDefaults
                                                                 : kCurrent);
    if (row.params == Params::Current) {
      EXPECT_EQ(module.setPresetCalls, 0);
    }
  }
}

TYPED_TEST(ModulePresetRecord, ShortRecordLogsBothSteps) {
  qelTestLogRecorder log;
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  const std::vector<uint8_t> record = makeRecord(10, 12, 2006, 2006);
  EXPECT_EQ(module.setPreset(record.data(), 12, 10), 1);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS,
                      "Module preset size differs from current version, probably an old version. Applying default "
                      "values first."),
            1);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS, "Module does not accept older version presets"), 1);
  // A longer record gets only the first message.
  const std::vector<uint8_t> longer = makeRecord(10, 24, 2006, 2006);
  EXPECT_EQ(module.setPreset(longer.data(), 24, 10), kApplied);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS, "Applying default values first."), 2);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_STATUS, "Module does not accept older version presets"), 1);
}

TYPED_TEST(ModulePresetRecord, RoundTripThroughBothVersions) {
  for (int32_t version : {10, 11}) {
    qelTestEngine engine;
    qelTestGainModule<typename TypeParam::type, TypeParam::precision> source(engine);
    qelTestGainModule<typename TypeParam::type, TypeParam::precision> target(engine);
    source.params = kStored;
    source.setEnabled(false);
    source.setChannels(1);
    const std::vector<uint8_t> record = source.getPreset(version);
    EXPECT_EQ(target.setPreset(record.data(), static_cast<int32_t>(record.size()), version), kApplied);
    expectParams(target.params, kStored);
    EXPECT_EQ(target.getChannels(), 1);
    bool enabled = true;
    target.getBool(qelParamCode::kModuleOn, &enabled);
    EXPECT_FALSE(enabled);
  }
}

TYPED_TEST(ModulePresetRecord, ResetEnablesWritesDefaultsKeepsChannels) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  module.setEnabled(false);
  module.setChannels(1);
  module.params = kStored;
  EXPECT_EQ(module.resetPreset(), kApplied);
  bool enabled = false;
  module.getBool(qelParamCode::kModuleOn, &enabled);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(module.getChannels(), 1);
  expectParams(module.params, kTestGainDefaults);
}

TYPED_TEST(ModulePresetRecord, ChunkSizeAcceptance) {
  qelTestEngine engine;
  qelTestGainModule<typename TypeParam::type, TypeParam::precision> module(engine);
  EXPECT_TRUE(module.isChunkSizeAccepted(0));
  EXPECT_TRUE(module.isChunkSizeAccepted(12));
  EXPECT_FALSE(module.isChunkSizeAccepted(13));
}
