#include "engine/qelParamCodes.h"
#include "framework/qelUserStore.h"
#include "modules/vsthost/qelVSTStateCodec.h"
#include "modules/vsthost/vsthost.h"
#include "support/alloc/qelAllocationCounter.h"
#include "support/qelTestEngine.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"
#include "support/qelVSTListFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
namespace pc = qelParamCode;

constexpr uint32_t kGainID = 0x51744700u;
constexpr uint32_t kMidiID = 0x51744701u;
constexpr float kLowest = -3.4028235e38f;

int countOf(const std::vector<int32_t>& ops, int32_t op) { return static_cast<int>(std::count(ops.begin(), ops.end(), op)); }

std::vector<uint8_t> blockOf(const qelVSTHostSettings& s) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
  return std::vector<uint8_t>(b, b + sizeof s);
}

qelVSTHostSettings settingsOf(const std::vector<uint8_t>& bytes) {
  qelVSTHostSettings s;
  std::memcpy(&s, bytes.data(), sizeof s);
  return s;
}

// A module of either precision on a test engine whose data folder holds a plug-in list
// with every test plug-in that loads.
class vsthostModule : public qelVSTListFixture {
 protected:
  void SetUp() override {
    qelVSTListFixture::SetUp();
    storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true}, {"Midi", qelTestPlugin::path("midi"), kMidiID, true},
               {"Bad", qelTestPlugin::path("bad_data"), 0x51744709u, true}});
  }
  qelTestMessagePresenter boxes_;
  qelTestEngine engine_;
};

TEST(vsthostBlock, LayoutAndAcceptedSizes) {
  EXPECT_EQ(offsetof(qelVSTHostSettings, iUniqueID), 0u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, szPluginName), 4u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, iDataSize), 68u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, iParamCount), 72u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, data), 76u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, fInputLevel), 10316u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, fOutputLevel), 10320u);
  EXPECT_EQ(offsetof(qelVSTHostSettings, iCompressed), 10324u);
  qelTestEngine engine;
  vsthost<float, 0> m(engine);
  EXPECT_EQ(m.getChunkSize(), 10452);
  EXPECT_STREQ(m.getTypeName(), "vsthost");
  EXPECT_EQ(m.getCategory(), 1);
  for (const int32_t n : {10452, 10722}) EXPECT_TRUE(m.isChunkSizeAccepted(n)) << n;
  for (const int32_t n : {0, 10451, 10453, 10721, 20000}) EXPECT_FALSE(m.isChunkSizeAccepted(n)) << n;
}

TEST_F(vsthostModule, DefaultBlockLoadsNothingAndPassesTheInput) {
  qelTestLogRecorder log;
  vsthost<float, 0> m(engine_);
  EXPECT_EQ(m.OnGetPreset(), std::vector<uint8_t>(10452, 0));
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "Trying to load now..."), 1);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "OnPrepare after all..."), 1);
  EXPECT_TRUE(boxes_.shown.empty()) << "id 0 asks nobody";
  float level = 5.0f;
  EXPECT_EQ(m.getFloat(pc::kInputLevel, &level), 1);
  EXPECT_EQ(level, 0.0f);
  EXPECT_EQ(m.inputGain(), 1.0f);
  EXPECT_EQ(m.outputGain(), 1.0f);
  qelAlignedBuffer<float> block[2];
  block[0].allocate(64);
  block[1].allocate(64);
  for (int i = 0; i < 64; ++i) block[0].pData[i] = block[1].pData[i] = 0.01f * static_cast<float>(i);
  m.process(block, 64, 2);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[1].pData[i], 0.01f * static_cast<float>(i));
}

TEST_F(vsthostModule, MissingPluginIsReportedAfterTheLockAndKeepsItsState) {
  qelVSTHostSettings s{};
  s.iUniqueID = 12345u;
  std::strcpy(s.szPluginName, "Lost Fuzz");
  s.iDataSize = 5;
  std::memcpy(s.data, "state", 5);
  s.fOutputLevel = 6.0f;
  vsthost<float, 0> m(engine_);
  const std::vector<uint8_t> block = blockOf(s);
  m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  ASSERT_EQ(engine_.shown.size(), 1u);
  EXPECT_EQ(engine_.shown[0].text,
            "Could not find VST plug-in Lost Fuzz\nEither it is not installed, or the correct search path is not specified.");
  EXPECT_FALSE(engine_.shown[0].underLock);
  EXPECT_TRUE(boxes_.shown.empty()) << "no box under the engine lock";
  EXPECT_TRUE(m.hasPendingData()) << "kept for a later prepare";
  EXPECT_EQ(m.outputGain(), 1.0f) << "both levels 0 dB after all";
}

// Every preparation of a chain looks its plug-in up again (a start prepares twice): a
// plug-in the list lacks, or an empty list, is told once, however often the chain prepares.
TEST_F(vsthostModule, APluginTheListLacksIsToldOnceOverPreparations) {
  struct Case {
    const char* what;
    std::vector<VSTpluginEntry> list;
    const char* box;
  };
  const Case cases[] = {
      {"not in the list", {{"Gain", qelTestPlugin::path("gain"), kGainID, true}},
       "Could not find VST plug-in Lost Fuzz\nEither it is not installed, or the correct search path is not "
       "specified."},
      {"an empty list", {},
       "The VST plug-in Lost Fuzz could not be found on this system.\nPlease use the scan function to find the "
       "plug-in."},
  };
  qelVSTHostSettings s{};
  s.iUniqueID = 12345u;
  std::strcpy(s.szPluginName, "Lost Fuzz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeList(c.list);
    engine_.shown.clear();
    vsthost<float, 0> m(engine_);
    const std::vector<uint8_t> block = blockOf(s);
    m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
    for (int i = 0; i < 3; ++i) {
      m.prepare();
      m.unprepare();
    }
    EXPECT_FALSE(m.host().isLoaded());
    ASSERT_EQ(engine_.shown.size(), 1u);
    EXPECT_EQ(engine_.shown[0].text, c.box);
  }
}

// A chain read while its plug-in is missing saves that module's record back byte for
// byte (saving twice too), so once the plug-in is installed again the saved chain loads
// it with its state and it plays.
TEST_F(vsthostModule, MissingPluginKeepsItsRecordUntilItIsInstalledAgain) {
  std::vector<uint8_t> record = qelGainPluginKeptRecord(kGainID);
  const int32_t size = static_cast<int32_t>(record.size());

  storeList({{"Midi", qelTestPlugin::path("midi"), kMidiID, true}});  // the gain is not installed
  std::vector<uint8_t> saved;
  {
    vsthost<float, 0> m(engine_);
    ASSERT_EQ(m.setPreset(record.data(), size, 10), 1);
    m.prepare();
    ASSERT_FALSE(m.host().isLoaded());
    EXPECT_TRUE(m.keepsReadBlock());
    saved = m.getPreset(10);
    EXPECT_EQ(m.getPreset(10), saved);
  }
  EXPECT_EQ(saved, record) << "the missing plug-in's record is saved as it was read";

  storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true}});
  vsthost<float, 0> m(engine_);
  ASSERT_EQ(m.setPreset(saved.data(), size, 10), 1);
  m.prepare();
  ASSERT_TRUE(m.host().isLoaded());
  EXPECT_EQ(m.host().getUniqueID(), kGainID);
  EXPECT_FALSE(m.keepsReadBlock()) << "the loaded plug-in describes the record from now on";
  int32_t count = 0;
  const std::unique_ptr<float[]> params = m.host().getParams(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(params[0], 0.9f) << "its state came back";
  qelAlignedBuffer<float> audio[2];
  audio[0].allocate(64);
  audio[1].allocate(64);
  for (int i = 0; i < 64; ++i) audio[0].pData[i] = audio[1].pData[i] = 0.1f;
  m.process(audio, 64, 2);
  const float expected = 0.1f * m.inputGain() * 1.8f * m.outputGain();
  EXPECT_GT(m.inputGain(), 1.0f);
  EXPECT_LT(m.outputGain(), 1.0f);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(audio[1].pData[i], expected, 1e-6f) << i;
  const qelVSTHostSettings back = settingsOf(m.OnGetPreset());
  EXPECT_EQ(back.iUniqueID, kGainID);
  EXPECT_EQ(back.iParamCount, 3);
}

TEST_F(vsthostModule, LevelCodesStoreRawAndGainFollowsTheSafeValue) {
  vsthost<float, 0> m(engine_);
  m.setFloat(pc::kInputLevel, std::numeric_limits<float>::quiet_NaN());
  float read = 0.0f;
  EXPECT_EQ(m.getFloat(pc::kInputLevel, &read), 1);
  EXPECT_EQ(read, 0.5f);
  EXPECT_TRUE(std::isnan(settingsOf(m.OnGetPreset()).fInputLevel)) << "stored as given";
  EXPECT_FLOAT_EQ(m.inputGain(), std::exp(0.5f / 8.656f));
  m.setFloat(pc::kInputLevel, kLowest);
  EXPECT_EQ(m.inputGain(), 0.0f);
  m.setFloat(pc::kOutputLevel, 6.0f);
  EXPECT_FLOAT_EQ(m.outputGain(), std::exp(6.0f / 8.656f));
  EXPECT_EQ(m.getFloat(pc::kOutputLevel, &read), 1);
  EXPECT_EQ(read, 6.0f);
  bool loaded = true;
  EXPECT_EQ(m.getBool(pc::kPluginLoaded, &loaded), 0);
  EXPECT_FALSE(loaded);
}

// Every setter answers 0, the levels too; of the getters only the two levels answer 1.
TEST_F(vsthostModule, EveryCodeAnswersAsTheHostDoes) {
  struct Case {
    int32_t code;
    int32_t getAnswer;
  };
  const Case cases[] = {
      {pc::kOutputLevel, 1},        {pc::kInputLevel, 1},         {pc::kPluginProgram, 0},
      {pc::kPluginManage, 0},       {pc::kPluginLoaded, 0},       {pc::kPluginName, 0},
      {pc::kPluginProgramQuery, 0}, {pc::kPluginProgramName, 0},  {pc::kPluginEditor, 0},
      {pc::kPreampGain, 0},         {pc::kOutputLevel + 1, 0},    {pc::kInputLevel + 1, 0},
  };
  // The manager answers as if cancelled; without a plug-in the editor and programs do nothing.
  qelVSThost::setManagerRunner([](qelWindowHandle, bool*) { return std::string(); });
  for (const Case& c : cases) {
    vsthost<float, 0> m(engine_);
    EXPECT_EQ(m.OnSetValue(c.code, -3.0f, 0, true), 0) << c.code;
    float f = 0.0f;
    int32_t i = 0;
    bool b = true;
    EXPECT_EQ(m.OnGetValue(c.code, &f, &i, &b), c.getAnswer) << c.code;
  }
  qelVSThost::setManagerRunner(nullptr);
}

TEST_F(vsthostModule, ProgramNameQueryIsUsedOnce) {
  vsthost<float, 0> m(engine_);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("gain")));
  std::string text;
  m.getText(pc::kPluginName, &text);
  EXPECT_EQ(text, "Qel Test Product");
  m.setInt(pc::kPluginProgramQuery, 1);
  m.getText(pc::kPluginProgramName, &text);
  EXPECT_EQ(text, "Second");
  m.getText(pc::kPluginProgramName, &text);
  EXPECT_EQ(text, "") << "the second read asks for program -1";
  m.setInt(pc::kPluginProgram, 1);
}

// What the panel reads right after the manager closed, with no preset captured in between.
TEST_F(vsthostModule, PluginChosenInTheManagerIsNamedAtOnce) {
  struct Case {
    std::string chosen;  // what the manager answers; empty: the user cancelled
    bool loaded;
    std::string name;
    std::string firstProgram;
  };
  const Case cases[] = {
      {qelTestPlugin::path("gain"), true, "Qel Test Product", "First"},
      {"", true, "Qel Test Product", "First"},  // cancelled: the plug-in stays
      {qelTestPlugin::path("midi"), true, "Test Effect", "First"},  // no product string: the effect name
  };
  vsthost<float, 0> m(engine_);
  std::string chosen;
  qelVSThost::setManagerRunner([&chosen](qelWindowHandle, bool*) { return chosen; });
  for (const Case& c : cases) {
    chosen = c.chosen;
    m.setBool(pc::kPluginManage, true);
    bool loaded = false;
    m.getBool(pc::kPluginLoaded, &loaded);
    EXPECT_EQ(loaded, c.loaded) << c.chosen;
    std::string text = "stale";
    EXPECT_EQ(m.getText(pc::kPluginName, &text), 0) << "the text codes answer 0 and still write";
    EXPECT_EQ(text, c.name) << c.chosen;
    m.setInt(pc::kPluginProgramQuery, 0);
    m.getText(pc::kPluginProgramName, &text);
    EXPECT_EQ(text, c.firstProgram) << c.chosen;
  }
  qelVSThost::setManagerRunner(nullptr);
}

TEST_F(vsthostModule, CaptureStoresTheChunkPlainOrCompressed) {
  qelTestPlugin watch("midi");
  vsthost<float, 0> m(engine_);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("midi")));
  qelVSTHostSettings s = settingsOf(m.OnGetPreset());
  EXPECT_EQ(s.iUniqueID, kMidiID);
  EXPECT_STREQ(s.szPluginName, "Test Effect");
  EXPECT_EQ(s.iCompressed, 0) << "five bytes do not get smaller";
  EXPECT_EQ(s.iDataSize, 5);
  EXPECT_EQ(std::memcmp(s.data, "chunk", 5), 0);
  watch.setMode(QEL_TP_MODE_BIG_CHUNK);
  s = settingsOf(m.OnGetPreset());
  watch.setMode(QEL_TP_MODE_CHUNK_NULL);
  EXPECT_EQ(s.iCompressed, 1);
  ASSERT_GT(s.iDataSize, 0);
  ASSERT_LT(s.iDataSize, 1000);
  const auto inflated = qelVSTStateCodec::inflate(s.data, static_cast<size_t>(s.iDataSize));
  ASSERT_TRUE(inflated.has_value());
  EXPECT_EQ(inflated->size(), 40000u);
}

// A module whose plug-in is changed stores what the new plug-in gives and nothing of the
// old one's state beyond it: the record is the one a fresh module makes of that plug-in.
TEST_F(vsthostModule, CaptureHoldsNothingOfAnEarlierPluginsState) {
  struct Case {
    const char* first;
    int32_t firstMode;
    const char* second;
    int32_t secondSize;
  };
  const Case cases[] = {
      {"midi", QEL_TP_MODE_BIG_CHUNK, "gain", 12},  // a compressed chunk, then three parameter values
      {"gain", QEL_TP_MODE_CHUNK_NULL, "midi", 5},  // three parameter values, then a five-byte chunk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    qelTestPlugin watch(c.first);
    watch.setMode(c.firstMode);
    vsthost<float, 0> m(engine_);
    ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path(c.first)));
    const qelVSTHostSettings before = settingsOf(m.OnGetPreset());
    watch.setMode(QEL_TP_MODE_CHUNK_NULL);
    ASSERT_GT(before.iDataSize, c.secondSize) << "the first state reaches past the second's";
    ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path(c.second)));
    const std::vector<uint8_t> after = m.OnGetPreset();
    const qelVSTHostSettings s = settingsOf(after);
    EXPECT_EQ(s.iDataSize, c.secondSize);
    const size_t beyond = static_cast<size_t>(std::count_if(s.data + s.iDataSize, s.data + sizeof s.data,
                                                            [](uint8_t b) { return b != 0; }));
    EXPECT_EQ(beyond, 0u) << "bytes of the first plug-in's state beyond the second's";
    vsthost<float, 0> fresh(engine_);
    ASSERT_TRUE(fresh.host().loadPlugin(qelTestPlugin::path(c.second)));
    EXPECT_EQ(after, fresh.OnGetPreset());
  }
}

TEST_F(vsthostModule, ParameterCaptureFitsUpTo2560Values) {
  for (const int32_t count : {2560, 2561}) {
    qelTestPlugin watch("gain");
    watch.setMode(QEL_TP_MODE_PARAM_COUNT + count);
    qelTestEngine engine;
    {
      vsthost<float, 0> m(engine);
      ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("gain")));
      // A capture nobody asked for (the chain kept for the next start) shows no box.
      qelTestLogRecorder log;
      const qelVSTHostSettings s = settingsOf(m.OnGetPreset());
      EXPECT_TRUE(engine.shown.empty()) << "no box at a capture the user did not ask for";
      EXPECT_EQ(log.count(QEL_LOG_WARNING, "its state of 10244 bytes is larger than the record"), count == 2560 ? 0 : 1);
      // Where the user stores, it says so; through the module record, as presets capture
      // it: under the engine lock.
      const qelUserStore store;
      m.getPreset(11);
      const size_t warnings = engine.shown.size();
      if (count == 2560) {
        EXPECT_EQ(s.iDataSize, 10240);
        EXPECT_EQ(s.iParamCount, 2560);
        float first = 0.0f;
        std::memcpy(&first, s.data, 4);
        EXPECT_EQ(first, 0.5f);
        EXPECT_EQ(warnings, 0u);
      } else {
        EXPECT_EQ(s.iDataSize, 0);
        EXPECT_EQ(s.iParamCount, 0);
        EXPECT_EQ(s.iUniqueID, kGainID) << "the plug-in is kept, its state is not";
        ASSERT_EQ(warnings, 1u) << "one warning per capture where the user stores";
        EXPECT_EQ(engine.shown[0].text.rfind("The VST plug-in Qel Test Product\nrequires a program storage", 0), 0u);
        EXPECT_FALSE(engine.shown[0].underLock) << "shown once the engine lock is released";
      }
    }
    watch.setMode(QEL_TP_MODE_CHUNK_NULL);
  }
}

// Captures come every few seconds, so a state too large for the record is logged once per
// plug-in and size: the same plug-in at the same size again logs nothing, another plug-in
// or another size logs anew. The box where the user stores comes at every store.
TEST_F(vsthostModule, ATooLargeStateIsLoggedOncePerPluginAndSize) {
  struct Step {
    const char* what;
    const char* plugin;
    int32_t mode;
    int32_t bytes;  // the state's size, above the record's
    int logged;     // warnings its captures log
  };
  const Step steps[] = {
      {"gain, 2561 values", "gain", QEL_TP_MODE_PARAM_COUNT + 2561, 10244, 1},
      {"gain again, unchanged", "gain", QEL_TP_MODE_PARAM_COUNT + 2561, 10244, 0},
      {"another plug-in, same size", "midi", QEL_TP_MODE_NOISE_CHUNK, QEL_TP_NOISE_CHUNK_BYTES, 1},
      {"gain, 2600 values", "gain", QEL_TP_MODE_PARAM_COUNT + 2600, 10400, 1},
      {"gain, a new size", "gain", QEL_TP_MODE_PARAM_COUNT + 2561, 10244, 1},
  };
  qelTestEngine engine;
  vsthost<float, 0> m(engine);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    qelTestPlugin watch(step.plugin);
    watch.setMode(step.mode);
    ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path(step.plugin)));
    qelTestLogRecorder log;
    for (int capture = 0; capture < 3; ++capture) EXPECT_EQ(settingsOf(m.OnGetPreset()).iDataSize, 0);
    const std::string said = "its state of " + std::to_string(step.bytes) + " bytes is larger than the record";
    EXPECT_EQ(log.count(QEL_LOG_WARNING, said), step.logged);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "is larger than the record"), step.logged);
    engine.shown.clear();
    {
      const qelUserStore store;
      m.getPreset(11);
      m.getPreset(11);
    }
    EXPECT_EQ(engine.shown.size(), 2u) << "a box at every store";
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "is larger than the record"), step.logged) << "nor does a store log again";
    watch.setMode(QEL_TP_MODE_CHUNK_NULL);
  }
}

TEST_F(vsthostModule, LongNameKeeps63Characters) {
  qelTestPlugin watch("bad_data");
  watch.setMode(QEL_TP_MODE_LONG_NAMES);
  vsthost<float, 0> m(engine_);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("bad_data")));
  const qelVSTHostSettings s = settingsOf(m.OnGetPreset());
  EXPECT_EQ(std::string(s.szPluginName), std::string(63, 'x'));
  watch.setMode(QEL_TP_MODE_CHUNK_NULL);
}

TEST_F(vsthostModule, RestoredChunkIsInflatedAndHandedOverOnce) {
  qelTestPlugin watch("midi");
  watch.setMode(QEL_TP_MODE_BIG_CHUNK);
  qelVSTHostSettings s{};
  {
    vsthost<float, 0> source(engine_);
    ASSERT_TRUE(source.host().loadPlugin(qelTestPlugin::path("midi")));
    s = settingsOf(source.OnGetPreset());
  }
  watch.setMode(QEL_TP_MODE_CHUNK_NULL);
  ASSERT_EQ(s.iCompressed, 1);
  s.fInputLevel = 6.0f;
  vsthost<float, 0> m(engine_);
  const std::vector<uint8_t> block = blockOf(s);
  ASSERT_EQ(m.OnSetPreset(block.data(), static_cast<int32_t>(block.size())), 1);
  ASSERT_TRUE(m.hasPendingData());
  EXPECT_EQ(m.pendingData().size(), 40000u);
  const int32_t from = watch.mark();
  m.prepare();
  ASSERT_TRUE(m.host().isLoaded()) << "loaded by the stored id through the list";
  EXPECT_FLOAT_EQ(m.inputGain(), std::exp(6.0f / 8.656f));
  std::vector<qelTestPluginCall> calls = watch.callsSince(from);
  int chunks = 0;
  for (const qelTestPluginCall& c : calls) chunks += c.opcode == effSetChunk && c.value == 40000 ? 1 : 0;
  EXPECT_EQ(chunks, 1);
  EXPECT_FALSE(m.hasPendingData());
  const int32_t again = watch.mark();
  m.unprepare();
  m.prepare();
  EXPECT_EQ(countOf(watch.opcodesSince(again), effSetChunk), 0);
}

TEST_F(vsthostModule, ParameterPresetHandsOverItsValues) {
  qelTestPlugin watch("gain");
  watch.setMode(QEL_TP_MODE_PARAM_COUNT + 12);
  qelVSTHostSettings s{};
  s.iUniqueID = kGainID;
  s.iParamCount = 12;
  s.iDataSize = 48;
  for (int k = 0; k < 12; ++k) {
    const float v = k == 1 ? std::numeric_limits<float>::quiet_NaN() : 0.05f * static_cast<float>(k);
    std::memcpy(s.data + 4 * k, &v, 4);
  }
  vsthost<float, 0> m(engine_);
  const std::vector<uint8_t> block = blockOf(s);
  m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
  const int32_t from = watch.mark();
  m.prepare();
  std::vector<float> values;
  for (const qelTestPluginCall& c : watch.callsSince(from))
    if (c.opcode == QEL_TP_SET_PARAMETER) values.push_back(c.opt);
  ASSERT_EQ(values.size(), 12u);
  EXPECT_EQ(values[1], 0.5f) << "NaN is sent as 0.5";
  EXPECT_EQ(values[11], 0.55f);
  watch.setMode(QEL_TP_MODE_CHUNK_NULL);
}

struct MalformedCase {
  const char* what;
  int32_t dataSize;
  int32_t paramCount;
  int32_t compressed;
  bool keepsState;
};

class vsthostMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(vsthostMalformed, StateIsKeptOnlyWhenItFits) {
  const MalformedCase& c = GetParam();
  qelTestEngine engine;
  vsthost<float, 0> m(engine);
  qelVSTHostSettings s{};
  s.iUniqueID = kGainID;
  std::memset(s.szPluginName, 'n', sizeof s.szPluginName);  // no terminator
  s.iDataSize = c.dataSize;
  s.iParamCount = c.paramCount;
  s.iCompressed = c.compressed;
  std::memset(s.data, 7, sizeof s.data);
  const std::vector<uint8_t> block = blockOf(s);
  m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
  EXPECT_EQ(m.hasPendingData(), c.keepsState) << c.what;
  if (c.keepsState) {
    EXPECT_EQ(m.pendingData().size(), static_cast<size_t>(c.dataSize)) << c.what;
  }
  m.prepare();  // the 64-byte name without a terminator is read within its field
}

INSTANTIATE_TEST_SUITE_P(
    Rows, vsthostMalformed,
    ::testing::Values(MalformedCase{"empty chunk", 0, 0, 0, true}, MalformedCase{"full chunk", 10240, 0, 0, true},
                      MalformedCase{"2560 values", 10240, 2560, 0, true},
                      MalformedCase{"negative size", -1, 0, 0, false},
                      MalformedCase{"size beyond data", 10241, 0, 0, false},
                      MalformedCase{"huge size", 0x7FFFFFFF, 0, 0, false},
                      MalformedCase{"more values than bytes", 8, 3, 0, false},
                      MalformedCase{"absurd count", 10240, 0x40000001, 0, false},
                      MalformedCase{"compressed 2 is plain", 100, 0, 2, true}));

TEST(vsthostInflate, BeyondTheCapIsDamagedAndDamageKeepsThePrefix) {
  // Deflate packs at most about 1000 to 1, so the 10240 bytes of a block stay below the
  // 16 MB cap; the cap itself is shown with a smaller one.
  const std::vector<uint8_t> zeros(2u * 1024u * 1024u, 0);
  const std::vector<uint8_t> packed2M = qelVSTStateCodec::compress(zeros.data(), zeros.size());
  EXPECT_FALSE(qelVSTStateCodec::inflate(packed2M.data(), packed2M.size(), 1024u * 1024u).has_value());
  EXPECT_EQ(qelVSTStateCodec::inflate(packed2M.data(), packed2M.size())->size(), zeros.size());

  // Through the block: the largest stream that fits inflates whole.
  qelTestEngine engine;
  vsthost<float, 0> m(engine);
  const std::vector<uint8_t> tenMB(10u * 1024u * 1024u, 0);
  const std::vector<uint8_t> bomb = qelVSTStateCodec::compress(tenMB.data(), tenMB.size());
  ASSERT_LE(bomb.size(), 10240u);
  qelVSTHostSettings s{};
  s.iDataSize = static_cast<int32_t>(bomb.size());
  s.iCompressed = 1;
  std::memcpy(s.data, bomb.data(), bomb.size());
  const std::vector<uint8_t> block = blockOf(s);
  m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
  ASSERT_TRUE(m.hasPendingData());
  EXPECT_EQ(m.pendingData().size(), tenMB.size());

  // A stream cut short gives what inflated before the cut.
  const std::vector<uint8_t> text(30000, 'a');
  std::vector<uint8_t> packed = qelVSTStateCodec::compress(text.data(), text.size());
  packed.resize(packed.size() / 2);
  const auto partial = qelVSTStateCodec::inflate(packed.data(), packed.size());
  ASSERT_TRUE(partial.has_value());
  EXPECT_LT(partial->size(), 30000u);
  const std::vector<uint8_t> garbage(64, 0x55);
  EXPECT_TRUE(qelVSTStateCodec::inflate(garbage.data(), garbage.size())->empty());
}

TEST_F(vsthostModule, CaptureKeepsLevelsAndReservedBytesAndDescribesTheLoadedPlugin) {
  vsthost<float, 0> m(engine_);
  std::vector<uint8_t> body(10452);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7 + 3);
  std::fill(body.begin(), body.begin() + 4, uint8_t{0});  // names no plug-in: a block naming one is kept whole
  m.OnSetPreset(body.data(), static_cast<int32_t>(body.size()));
  const std::vector<uint8_t> back = m.OnGetPreset();
  EXPECT_TRUE(std::equal(back.begin() + 10328, back.end(), body.begin() + 10328)) << "reserved bytes travel";
  EXPECT_EQ(std::memcmp(back.data() + 10316, body.data() + 10316, 8), 0) << "levels travel";
  const qelVSTHostSettings s = settingsOf(back);
  EXPECT_EQ(s.iUniqueID, 0u) << "no plug-in is loaded";
  EXPECT_EQ(s.szPluginName[0], 0);
  EXPECT_EQ(s.iDataSize, 0);
  EXPECT_EQ(s.iParamCount, 0);
  EXPECT_EQ(s.iCompressed, 0);
}

TEST_F(vsthostModule, OlderBlockUsesItsFirst10452Bytes) {
  vsthost<float, 0> m(engine_);
  std::vector<uint8_t> block(10722, 0);
  const float level = 3.0f;
  std::memcpy(block.data() + 10320, &level, 4);
  std::fill(block.begin() + 10452, block.end(), 0xAB);
  m.OnSetPreset(block.data(), static_cast<int32_t>(block.size()));
  const std::vector<uint8_t> back = m.OnGetPreset();
  ASSERT_EQ(back.size(), 10452u);
  EXPECT_EQ(settingsOf(back).fOutputLevel, 3.0f);
}

TEST_F(vsthostModule, MidiReachesThePluginAtItsNextBlock) {
  qelTestPlugin watch("midi");
  vsthost<float, 0> m(engine_);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("midi")));
  m.prepare();
  const int32_t from = watch.mark();
  m.OnMidiMessage(0x90, 60, 100);
  EXPECT_EQ(countOf(watch.opcodesSince(from), effProcessEvents), 0) << "not before the block";
  qelAlignedBuffer<float> block[2];
  block[0].allocate(64);
  block[1].allocate(64);
  m.process(block, 64, 1);
  std::vector<qelTestPluginCall> calls = watch.callsSince(from);
  const auto event = std::find_if(calls.begin(), calls.end(), [](const qelTestPluginCall& c) { return c.opcode == effProcessEvents; });
  ASSERT_NE(event, calls.end());
  EXPECT_EQ(event->detail[4], 0x90);
  EXPECT_EQ(event->detail[5], 60);
  EXPECT_EQ(event->detail[6], 100);
}

TEST_F(vsthostModule, DoubleEngineRunsThePluginAtTheHostRate) {
  qelTestPlugin watch("gain");
  engine_.sampleRate = 4 * 44100.0f;
  vsthost<double, 1> m(engine_);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("gain")));
  m.prepare();
  const int32_t from = watch.mark();
  qelAlignedBuffer<double> block[2];
  block[0].allocate(2048);
  block[1].allocate(2048);
  m.process(block, 2048, 2);
  const std::vector<qelTestPluginCall> calls = watch.callsSince(from);
  bool rate = false, size = false;
  int32_t processed = 0;
  for (const qelTestPluginCall& c : calls) {
    rate |= c.opcode == effSetSampleRate && c.opt == 44100.0f;
    size |= c.opcode == effSetBlockSize && c.value == 512;
    processed += c.opcode == QEL_TP_PROCESS ? static_cast<int32_t>(c.value) : 0;
  }
  EXPECT_TRUE(rate);
  EXPECT_TRUE(size);
  EXPECT_EQ(processed, 512);
}

TEST_F(vsthostModule, DoubleEngineWithoutPluginSettlesAtUnityGain) {
  engine_.sampleRate = 4 * 44100.0f;
  vsthost<double, 1> m(engine_);
  m.prepare();
  qelAlignedBuffer<double> block[2];
  block[0].allocate(2048);
  block[1].allocate(2048);
  for (int b = 0; b < 8; ++b) {
    for (int i = 0; i < 2048; ++i) block[0].pData[i] = 1.0;
    m.process(block, 2048, 1);
  }
  EXPECT_NEAR(block[0].pData[2047], 1.0, 1e-6);
}

// The output of a fresh module of precision T through the gain plug-in (unity at its
// parameters' starts) at the given levels, for the same stereo signal.
template <typename T, int P>
std::vector<std::vector<T>> throughGainPlugin(qelTestEngine& engine, const std::vector<std::vector<T>>& in, float inDb,
                                              float outDb) {
  vsthost<T, P> m(engine);
  EXPECT_TRUE(m.host().loadPlugin(qelTestPlugin::path("gain")));
  const float unity[3] = {0.5f, 0.25f, 0.75f};
  EXPECT_TRUE(m.host().setParams(unity, 3));
  m.setFloat(pc::kInputLevel, inDb);
  m.setFloat(pc::kOutputLevel, outDb);
  m.prepare();
  constexpr int32_t kSlice = 512;
  std::vector<std::vector<T>> out = in;
  qelAlignedBuffer<T> block[2];
  block[0].allocate(kSlice);
  block[1].allocate(kSlice);
  for (size_t at = 0; at + kSlice <= in[0].size(); at += kSlice) {
    for (size_t c = 0; c < 2; ++c) std::copy_n(in[c].begin() + static_cast<std::ptrdiff_t>(at), kSlice, block[c].pData);
    m.process(block, kSlice, 2);
    for (size_t c = 0; c < 2; ++c) std::copy_n(block[c].pData, kSlice, out[c].begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

// The levels scale the samples by gains in the engine's own precision, exp(dB / 8.656) as
// the system converts everywhere (its factor as the float it keeps), rounded once to the
// sample type: the render at a level equals, bit for bit, the render at 0 dB with the input
// scaled by that gain before and the output after.
template <typename T, int P>
void expectLevelsScaleInTheSampleType(qelTestEngine& engine) {
  const auto gainOf = [](float dB) { return static_cast<T>(std::exp(static_cast<double>(dB) / static_cast<double>(8.656f))); };
  constexpr int32_t kFrames = 4 * 2048;
  std::vector<std::vector<T>> in(2, std::vector<T>(kFrames));
  for (int32_t i = 0; i < kFrames; ++i) {
    in[0][i] = static_cast<T>(0.8 * std::sin(0.0031 * i));
    in[1][i] = static_cast<T>(0.5 * std::cos(0.0173 * i));
  }
  struct Case {
    float inDb, outDb;
  };
  for (const Case c : {Case{-6.0f, 0.0f}, Case{0.0f, -6.0f}, Case{-6.0f, -6.0f}, Case{-6.0f, 4.5f}}) {
    SCOPED_TRACE(testing::Message() << "input " << c.inDb << " dB, output " << c.outDb << " dB");
    const T gIn = gainOf(c.inDb), gOut = gainOf(c.outDb);
    std::vector<std::vector<T>> scaled = in;
    for (std::vector<T>& channel : scaled)
      for (T& x : channel) x *= gIn;
    std::vector<std::vector<T>> expected = throughGainPlugin<T, P>(engine, scaled, 0.0f, 0.0f);
    for (std::vector<T>& channel : expected)
      for (T& x : channel) x *= gOut;
    const std::vector<std::vector<T>> out = throughGainPlugin<T, P>(engine, in, c.inDb, c.outDb);
    for (int ch = 0; ch < 2; ++ch) {
      int32_t differ = 0;
      for (int32_t i = 0; i < kFrames; ++i) differ += out[ch][i] != expected[ch][i] ? 1 : 0;
      EXPECT_EQ(differ, 0) << "channel " << ch << ": samples of " << kFrames << " off the reference";
    }
  }
}

TEST_F(vsthostModule, LevelsScaleBySampleTypeGainsInEitherEngine) {
  // -6 dB as a float is not -6 dB as a double: a gain rounded to float would move the sound.
  const double minusSix = std::exp(-6.0 / static_cast<double>(8.656f));
  ASSERT_NE(static_cast<double>(static_cast<float>(minusSix)), minusSix);
  {
    vsthost<double, 1> m(engine_);
    ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path("gain")));
    m.setFloat(pc::kInputLevel, -6.0f);
    m.setFloat(pc::kOutputLevel, -6.0f);
    EXPECT_EQ(m.inputGain(), minusSix);
    EXPECT_EQ(m.outputGain(), minusSix);
  }
  engine_.sampleRate = 44100.0f;
  expectLevelsScaleInTheSampleType<float, 0>(engine_);
  engine_.sampleRate = 4 * 44100.0f;
  expectLevelsScaleInTheSampleType<double, 1>(engine_);
}

template <typename T, int P>
void expectNoAllocationWithPlugin(const char* plugin, float rate) {
  qelTestEngine engine;
  engine.sampleRate = rate;
  vsthost<T, P> m(engine);
  ASSERT_TRUE(m.host().loadPlugin(qelTestPlugin::path(plugin)));
  m.prepare();
  qelAlignedBuffer<T> block[2];
  block[0].allocate(16384);
  block[1].allocate(16384);
  m.process(block, 512, 2);
  qelAllocationScope scope;
  m.OnMidiMessage(0x90, 60, 100);
  m.process(block, 512, 2);
  m.process(block, 256, 1);       // a reconfiguration
  m.process(block, 16384, 2);     // longer than any slice
  EXPECT_EQ(scope.count(), 0) << plugin;
}

TEST_F(vsthostModule, PreparedProcessAllocatesNothingWithAPlugin) {
  expectNoAllocationWithPlugin<float, 0>("gain", 44100.0f);
  expectNoAllocationWithPlugin<float, 0>("midi", 44100.0f);
  expectNoAllocationWithPlugin<double, 1>("gain", 4 * 44100.0f);
  expectNoAllocationWithPlugin<double, 1>("bad_data", 4 * 44100.0f);
}

}  // namespace
