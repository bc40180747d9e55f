/*
 * Captures module chains as byte chunks and loads them back, for each engine precision, to pin the
 * byte layout and what loading does with damaged input. Chunks come either from getPreset or from
 * a qelChunkBuilder whose bytes a test then alters; setPreset turns them into the chain, the two
 * levels and m_midiMap, which the tests read back. Table-driven tests reuse one engine, so they
 * set its state again before each load. Further tests send the same chunks through a preset bank
 * and through the live preset file, and capture on the thread marked as the audio thread.
 */
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "qelPresetTestKit.h"
#include "platform/qelPlatformThread.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestStored.h"

#include <cfloat>
#include <filesystem>
#include <functional>
#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

constexpr int32_t kGain = kTestGainCore;

template <typename Prec>
class PresetChunk : public qelPresetEngineFixture<Prec> {
 protected:
  // Copies the four bytes out, because an offset into a byte vector need not be aligned for an
  // int32_t. The caller keeps offset + 4 within the chunk.
  int32_t word(const std::vector<uint8_t>& c, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, c.data() + offset, 4);
    return v;
  }
  float level(int32_t code) {
    float v = 0;
    this->engine->getFloat(code, &v);
    return v;
  }
  // Starts at -1, a value no test here stores as a mix, so a read that writes nothing does not
  // pass for a real value.
  float mixOf(int32_t index) {
    float v = -1;
    this->engine->m_chain[index]->getFloat(qelParamCode::kMix, &v);
    return v;
  }
};
TYPED_TEST_SUITE(PresetChunk, qelPrecisions);

TYPED_TEST(PresetChunk, EmptyChainIsExactlyTheHeader) {
  auto& e = *this->engine;
  e.setFloat(pc::kInputLevel, 2.5f);
  e.setFloat(pc::kOutputLevel, -6.0f);
  std::vector<uint8_t> c;
  ASSERT_TRUE(e.getPreset(c));
  ASSERT_EQ(c.size(), 76u);
  EXPECT_EQ(std::string(c.begin(), c.begin() + 4), "TQ2a");
  EXPECT_EQ(this->word(c, 4), 10);
  EXPECT_EQ(this->word(c, 8), 1);
  float in = 0, out = 0;
  std::memcpy(&in, c.data() + 12, 4);
  std::memcpy(&out, c.data() + 16, 4);
  EXPECT_EQ(in, 2.5f);
  EXPECT_EQ(out, -6.0f);
  // Thirteen words from offset 20 to 68. The one at 56 must be 1 and the others 0; the assignment
  // count at 72 is checked separately.
  for (size_t off = 20; off < 72; off += 4) EXPECT_EQ(this->word(c, off), off == 56 ? 1 : 0) << off;
  EXPECT_EQ(this->word(c, 72), 0);

  // Moves the level away from the stored 2.5, so finding 2.5 after the load proves that it came
  // from the chunk.
  e.setFloat(pc::kInputLevel, 0.0f);
  EXPECT_TRUE(e.setPreset(c.data(), static_cast<int32_t>(c.size()), false));
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(this->level(pc::kInputLevel), 2.5f);
  EXPECT_EQ(this->level(pc::kOutputLevel), -6.0f);
}

TYPED_TEST(PresetChunk, SizeIsHeaderEntriesAndRecords) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  std::vector<uint8_t> c;
  ASSERT_TRUE(e.getPreset(c));
  // Parameters without a MIDI assignment are stored too, so the count is above 0 although this
  // test assigns nothing.
  const int32_t n = this->word(c, 72);
  EXPECT_EQ(n, static_cast<int32_t>(e.m_midiMap.size()));
  EXPECT_GT(n, 0);
  // Each test module record is 8 + 12 plain bytes, one 128-byte block with the shipped key.
  EXPECT_EQ(c.size(), 76u + 16u * n + 2u * (40u + 128u));
  // Records follow the 16-byte entries directly; with n = 10, for example, the first would start
  // at 236. Its zero-terminated name fills up to 32 bytes, the plain length is at +32 and the
  // enciphered length at +36.
  const size_t first = 76 + 16 * n;
  EXPECT_STREQ(reinterpret_cast<const char*>(c.data() + first), "test_gain");
  EXPECT_EQ(this->word(c, first + 32), 20);
  EXPECT_EQ(this->word(c, first + 36), 128);
}

TYPED_TEST(PresetChunk, RoundTripKeepsChainValuesLevelsAndMap) {
  auto& e = *this->engine;
  this->build({kGain, kTestAmpCore, kGain});
  e.m_chain[0]->setFloat(qelParamCode::kMix, 12.5f);
  e.m_chain[1]->setInt(kTestSteps, 4);
  e.m_chain[2]->setBool(qelParamCode::kFeature1, true);
  e.setMidiMapping(0, pc::kMix, 0xB0, 7);
  // Module -1 addresses the engine's own parameters. Pitch bend carries no controller number, so
  // -1 stands in that place.
  e.setMidiMapping(-1, pc::kOutputLevel, 0xE0, -1);
  e.setFloat(pc::kInputLevel, -4.0f);
  e.setFloat(pc::kOutputLevel, 3.0f);
  std::vector<uint8_t> c;
  ASSERT_TRUE(e.getPreset(c));
  // A copy, because the reset and the load below both change the engine's map.
  const qelParamMap map = e.m_midiMap;

  // Empties the chain first, so that nothing compared afterwards can be left over from the chain
  // that was captured.
  e.resetPreset();
  ASSERT_EQ(e.getModuleCount(), 0);
  EXPECT_TRUE(e.setPreset(c.data(), static_cast<int32_t>(c.size()), true));
  EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain", "test_amp", "test_gain"}));
  EXPECT_EQ(this->mixOf(0), 12.5f);
  int32_t steps = 0;
  e.m_chain[1]->getInt(kTestSteps, &steps);
  EXPECT_EQ(steps, 4);
  bool on = false;
  e.m_chain[2]->getBool(qelParamCode::kFeature1, &on);
  EXPECT_TRUE(on);
  EXPECT_EQ(e.m_midiMap, map);
  EXPECT_EQ(this->level(pc::kInputLevel), -4.0f);
  EXPECT_EQ(this->level(pc::kOutputLevel), 3.0f);
  // The load must leave the skip count at 0, or the engine would go on skipping its processing.
  EXPECT_EQ(e.m_iSkipProcessing.load(), 0);
  // The map drives the restored chain.
  e.receiveMidi(0xB3, 7, 127);
  // The message came on the fourth channel (0xB3) and still matched the stored kind 0xB0; the
  // value 127 is full scale and gives 100.
  EXPECT_EQ(this->mixOf(0), 100.0f);
}

TYPED_TEST(PresetChunk, FromBankDecidesTheCurrentProgram) {
  auto& e = *this->engine;
  this->build({kGain});
  ASSERT_EQ(e.savePresetToBank("Mine", 0, "First", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  e.loadProgram(0);
  ASSERT_EQ(e.getCurrentProgramId(), 0);
  std::vector<uint8_t> c;
  ASSERT_TRUE(e.getPreset(c));
  // The last argument tells whether the chunk comes from a bank. With true the current program
  // stays 0; with false it becomes -1.
  EXPECT_TRUE(e.setPreset(c.data(), static_cast<int32_t>(c.size()), true));
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  // No data at all counts as a successful load of nothing: the chain is emptied and the output
  // level goes to 0.
  EXPECT_TRUE(e.setPreset(nullptr, 0, false));
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(this->level(pc::kOutputLevel), 0.0f);
}

TYPED_TEST(PresetChunk, LevelWordsPassThroughTheSafeFloat) {
  struct Case {
    const char* name;
    float stored;
    float level;
    double gain;
  };
  // A value that is not finite becomes 0.5, whose gain is exp(0.5 / 8.656), about 1.059. A
  // denormal becomes 0 with gain 1, while -FLT_MAX is kept as it is and gives gain 0.
  const Case cases[] = {
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f, std::exp(0.5 / 8.656)},
      {"Infinity", std::numeric_limits<float>::infinity(), 0.5f, std::exp(0.5 / 8.656)},
      {"Denormal", 1e-40f, 0.0f, 1.0},
      {"Silence", -FLT_MAX, -FLT_MAX, 0.0},
  };
  auto& e = *this->engine;
  for (const Case& c : cases) {
    qelChunkBuilder b;
    // Written straight into the input level word at offset 12, so the raw bits reach the loader
    // without passing through setFloat.
    std::memcpy(b.bytes.data() + 12, &c.stored, 4);
    ASSERT_TRUE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false)) << c.name;
    EXPECT_EQ(this->level(pc::kInputLevel), c.level) << c.name;
    EXPECT_NEAR(static_cast<double>(e.m_inputGain), c.gain, 1e-6) << c.name;
  }
}

// Every malformed chunk ends the read inside its bytes, with the outcome its row names.
struct MalformedCase {
  const char* name;
  void (*make)(qelChunkBuilder&);
  bool result;
  std::vector<std::string> chain;
  // Boxes shown during the load. Damage does not always bring one: HeadCutShort and NotEnciphered
  // load without any.
  int32_t boxes;
};

// A row with result false also expects an empty chain. Damage inside a module record still gives
// true, with the modules that could be placed.
const MalformedCase kMalformed[] = {
    {"ShortHeader", [](qelChunkBuilder& b) { b.bytes.resize(75); }, false, {}, 0},
    {"WrongId", [](qelChunkBuilder& b) { std::memcpy(b.bytes.data(), "TQ4a", 4); }, false, {}, 0},
    {"Version12", [](qelChunkBuilder& b) { b.setWord(4, 12); }, false, {}, 0},
    {"MissingKey", [](qelChunkBuilder& b) { b.setWord(8, 7); }, false, {}, 1},
    {"CountTooLarge", [](qelChunkBuilder& b) { b.addModule("test_gain", 1.0f, 1); b.setWord(72, 100000); }, false, {}, 0},
    {"CountNegative", [](qelChunkBuilder& b) { b.setWord(72, -1); }, false, {}, 0},
    {"Tq3aReadsLikeTq2a",
     [](qelChunkBuilder& b) {
       std::memcpy(b.bytes.data(), "TQ3a", 4);
       b.addModule("test_gain", 1.0f, 1);
     },
     true, {"test_gain"}, 0},
    {"LengthNegative",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("test_gain", 2.0f, 2);
       b.setWord(b.bytes.size() - 128 - 4, -128);
     },
     true, {"test_gain", "test_gain"}, 1},
    {"LengthHuge",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // 0x7FFFFF80 is positive and a multiple of 128, so it has to be refused by comparing it
       // with the 128 bytes left. It lies 127 below the largest int32, which leaves little room
       // for adding an offset to it.
       b.setWord(b.bytes.size() - 128 - 4, 0x7FFFFF80);
     },
     true, {"test_gain"}, 1},
    {"LengthNotWholeBlocks",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.setWord(b.bytes.size() - 128 - 4, 100);
     },
     true, {"test_gain"}, 1},
    {"TruncatedLastRecord",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("test_gain", 2.0f, 2);
       b.bytes.resize(b.bytes.size() - 50);
     },
     true, {"test_gain", "test_gain"}, 1},
    {"HeadCutShort",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.bytes.resize(b.bytes.size() + 20, 0);
     },
     true, {"test_gain"}, 0},
    {"UnknownTypeInTheMiddle",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("no_such_module", 2.0f, 2);
       b.addModule("test_amp", 3.0f, 3);
     },
     true, {"test_gain", "test_amp"}, 0},
    {"NameWithoutTerminator",
     [](qelChunkBuilder& b) {
       b.addRawModule("test_gain", 20, qelSealedZeros(20));
       // Counts back over the 128-byte block and the 40-byte head to the name and fills all 32
       // bytes. No zero ends it, so the reader has to stop at the field's width; the name it gets
       // matches no module.
       std::memset(b.bytes.data() + b.bytes.size() - 128 - 40, 'x', 32);
     },
     true, {}, 0},
    {"NewerRecord", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 200, qelSealedZeros(200)); }, true,
     {"test_gain"}, 1},
    {"NotEnciphered", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 20, std::vector<uint8_t>(128, 0x55)); },
     true, {"test_gain"}, 0},
    // Only the enciphered bytes decide the record; the stored plain length is a bound.
    {"PlainLengthMostNegative",
     [](qelChunkBuilder& b) { b.addRawModule("test_gain", std::numeric_limits<int32_t>::min(), qelSealedZeros(20)); },
     true, {"test_gain"}, 0},
};

TYPED_TEST(PresetChunk, MalformedChunksEndInsideTheirBytes) {
  auto& e = *this->engine;
  for (const MalformedCase& row : kMalformed) {
    qelTestMessagePresenter boxes;
    this->build({kGain});
    // A level that no chunk in the table stores, so it shows whether a refused load touched the
    // levels.
    e.setFloat(pc::kInputLevel, 9.0f);
    qelChunkBuilder b;
    row.make(b);
    // An exact-size copy lets the sanitizer see any read past the end.
    std::vector<uint8_t> exact(b.bytes);
    exact.shrink_to_fit();
    EXPECT_EQ(e.setPreset(exact.data(), static_cast<int32_t>(exact.size()), false), row.result) << row.name;
    EXPECT_EQ(this->chainNames(), row.chain) << row.name;
    EXPECT_EQ(static_cast<int32_t>(boxes.shown.size()), row.boxes) << row.name;
    EXPECT_EQ(e.m_iSkipProcessing.load(), 0) << row.name;
    // A refused chunk empties the chain but leaves the levels as they were.
    if (!row.result) {
      EXPECT_EQ(this->level(pc::kInputLevel), 9.0f) << row.name;
    }
    // Entries must point at modules that exist. Those of the engine itself have module -1 and pass
    // as well.
    for (const auto& entry : e.m_midiMap) EXPECT_LT(entry.iModule, e.getModuleCount()) << row.name;
  }
}

TYPED_TEST(PresetChunk, MissingKeyNamesTheKeyAndShowsAfterTheLoad) {
  auto& e = *this->engine;
  qelTestMessagePresenter boxes;
  qelChunkBuilder b;
  b.setWord(8, 7);
  EXPECT_FALSE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false));
  ASSERT_EQ(boxes.shown.size(), 1u);
  const std::string& text = boxes.shown[0].text;
  // The start and the error line are checked apart, so the words between them may change without
  // failing this test.
  EXPECT_EQ(text.rfind("This program is outdated!\nTo load this preset you need to update the program.", 0), 0u);
  EXPECT_NE(text.find("\n\nError message: Preset is using utility key 7."), std::string::npos);
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkError);
}

TYPED_TEST(PresetChunk, UnknownTypeRebuildsTheMapWithoutMidi) {
  auto& e = *this->engine;
  qelChunkBuilder b;
  // Aimed at the third stored record. The unknown second one is left out, so that module ends up
  // at index 1 and the stored index 2 no longer fits; the module entries are therefore rebuilt
  // with no MIDI assignment.
  b.addEntry(2, pc::kMix, 0xB0, 7);
  b.addModule("test_gain", 1.0f, 1);
  b.addModule("no_such_module", 2.0f, 2);
  b.addModule("test_gain", 3.0f, 3);
  ASSERT_TRUE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false));
  EXPECT_EQ(this->mixOf(1), 3.0f);
  ASSERT_FALSE(e.m_midiMap.empty());
  for (const auto& entry : e.m_midiMap) {
    EXPECT_GE(entry.iModule, -1);
    EXPECT_LT(entry.iModule, 2);
    // Entries of the engine itself are exempt, since leaving out a module does not shift them.
    if (entry.iModule >= 0) {
      EXPECT_EQ(entry.iMidiKind, -1);
      EXPECT_EQ(entry.iMidiNumber, -1);
    }
  }
}

TYPED_TEST(PresetChunk, MapEntriesOutsideTheTableAreDropped) {
  auto& e = *this->engine;
  qelChunkBuilder b;
  b.addEntry(0, pc::kMix, 0xB0, 7);
  // This entry and the next two each break one bound: code 512 is too high, code -1 too low and
  // module -2 below -1. Controllers 7 and 11 remain, in stored order.
  b.addEntry(0, 512, 0xB0, 8);
  b.addEntry(0, -1, 0xB0, 9);
  b.addEntry(-2, pc::kMix, 0xB0, 10);
  b.addEntry(-1, pc::kOutputLevel, 0xB0, 11);
  b.addModule("test_gain", 1.0f, 1);
  ASSERT_TRUE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false));
  std::vector<int32_t> numbers;
  for (const auto& entry : e.m_midiMap)
    if (entry.iMidiKind == 0xB0) numbers.push_back(entry.iMidiNumber);
  EXPECT_EQ(numbers, (std::vector<int32_t>{7, 11}));
}

// A kind stored with its channel bits (as an earlier learn on channel 2 stored it, or a
// file that kept the status byte as it came) reads as the kind the routing compares, so the
// knob answers on every channel, whichever road the chunk comes by. None stays none.
TYPED_TEST(PresetChunk, AMapKindStoredWithItsChannelDrivesItsKnob) {
  auto& e = *this->engine;
  qelChunkBuilder b;
  b.addEntry(0, pc::kMix, 0xB1, 7);
  b.addEntry(0, pc::kFeature1, 0x9A, 60);      // Note On, channel 11
  b.addEntry(-1, pc::kOutputLevel, 0xEF, -1);  // Pitch Bend, channel 16
  b.addEntry(-1, pc::kInputLevel, -1, -1);
  b.addModule("test_gain", 1.0f, 1);
  const auto size = static_cast<int32_t>(b.bytes.size());
  const std::string live = qelTestMakeTempDir("channelkind") + "/live_preset.dat";
  qelTestWriteFile(live, std::string(b.bytes.begin(), b.bytes.end()));
  qelPresetManager& store = *e.getPresetManager();
  // The bank and the live file get the same bytes as the direct load, so a difference in the
  // outcome can come from the road alone.
  const int32_t program = qelTestStored(store.store("Stored", 0, "Channel 2", -1, b.bytes.data(), size));
  ASSERT_GE(program, 0);
  struct Road {
    const char* name;
    std::function<void()> load;
  };
  // ASSERT in a lambda leaves the lambda and not the test. The reset before each road and the
  // module count after it catch a load that failed.
  const Road roads[] = {
      {"a chain set whole", [&] { ASSERT_TRUE(e.setPreset(b.bytes.data(), size, false)); }},
      {"a program of a bank",
       [&] {
         ASSERT_TRUE(e.setBank(0));
         ASSERT_TRUE(e.loadProgram(program));
       }},
      {"the chain kept at exit", [&] { ASSERT_EQ(qelApplyLivePreset(e, live), qelLivePresetResult::Applied); }},
  };
  const auto kindOf = [&e](int32_t module, int32_t code) {
    for (const auto& entry : e.m_midiMap)
      if (entry.iModule == module && entry.iCode == code) return entry.iMidiKind;
    // Differs from -1, which a parameter without an assignment has, so a missing entry is not
    // mistaken for one. Being a plain int, it also fits the lambda's deduced return type.
    return -100;
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    e.resetPreset();
    road.load();
    ASSERT_EQ(e.getModuleCount(), 1);
    EXPECT_EQ(kindOf(0, pc::kMix), 0xB0);
    EXPECT_EQ(kindOf(0, pc::kFeature1), 0x90);
    EXPECT_EQ(kindOf(-1, pc::kOutputLevel), 0xE0);
    EXPECT_EQ(kindOf(-1, pc::kInputLevel), -1);
    // Zero-based channels. Besides 1 and 15, which two of the entries were stored with, the list
    // has channels that none of them names.
    for (const int32_t channel : {0, 1, 9, 15}) {
      SCOPED_TRACE(channel);
      // Set back on each pass, or the 100 from the previous channel would pass the check without
      // any message arriving.
      e.m_chain[0]->setFloat(pc::kMix, 5.0f);
      e.receiveMidi(0xB0 | channel, 8, 127);  // another controller
      EXPECT_EQ(this->mixOf(0), 5.0f);
      e.receiveMidi(0xB0 | channel, 7, 127);
      EXPECT_EQ(this->mixOf(0), 100.0f);
      bool before = false, after = false;
      // The note flips the switch, so its state differs from pass to pass; the test compares
      // before and after instead of expecting a fixed value.
      e.m_chain[0]->getBool(pc::kFeature1, &before);
      e.receiveMidi(0x90 | channel, 60, 100);
      e.m_chain[0]->getBool(pc::kFeature1, &after);
      EXPECT_NE(after, before);
      e.setFloat(pc::kOutputLevel, 0.0f);
      // Both data bytes at 0 are the lowest bend position, which maps to the parameter's minimum.
      e.receiveMidi(0xE0 | channel, 0, 0);
      EXPECT_EQ(this->level(pc::kOutputLevel), e.getStockParameter(pc::kOutputLevel)->fMin);
    }
  }
}

TYPED_TEST(PresetChunk, Version11RecordsLoseTheirLongerHeader) {
  auto& e = *this->engine;
  // Version 11 is set for the chunk here and for the record in addModule. The stored mix of 42
  // comes out right when the longer record header is taken off before the values are read.
  qelChunkBuilder b(11);
  b.addModule("test_gain", 42.0f, 6, 11);
  ASSERT_TRUE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false));
  ASSERT_EQ(e.getModuleCount(), 1);
  EXPECT_EQ(this->mixOf(0), 42.0f);
}

TYPED_TEST(PresetChunk, CaptureWithoutWriterKeyFails) {
  // The folder has to be set before the new engine is made. That engine has an empty chain, so the
  // missing key stops even a capture without modules, and the caller's three bytes stay.
  this->useKeyFolder(qelTestMakeTempDir("nokeys"));
  typename TestFixture::Engine bare(&this->host);
  std::vector<uint8_t> c{1, 2, 3};
  EXPECT_FALSE(bare.getPreset(c));
  EXPECT_EQ(c.size(), 3u);
}

}  // namespace

namespace {

template <typename Prec>
class LivePreset : public qelPresetEngineFixture<Prec> {};
TYPED_TEST_SUITE(LivePreset, qelPrecisions);

TYPED_TEST(LivePreset, SavedChainComesBackAtTheNextStart) {
  auto& e = *this->engine;
  const std::string path = qelLivePresetPath();
  ASSERT_EQ(path, qelTestDataDir() + "/live_preset.dat");
  EXPECT_EQ(qelApplyLivePreset(e, path), qelLivePresetResult::None);  // first run: no file
  this->build({kGain, kTestAmpCore});
  e.m_chain[1]->setFloat(qelParamCode::kMix, 64.0f);
  ASSERT_TRUE(qelSaveLivePreset(e, path));
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(e.getPreset(chunk));
  EXPECT_EQ(std::filesystem::file_size(path), chunk.size());

  // A second engine stands for the next program start; nothing passes from the first one but the
  // file. postCtor has to run before the chain is applied.
  typename TestFixture::Engine next(&this->host);
  next.postCtor(-1, -1);
  ASSERT_EQ(qelApplyLivePreset(next, path), qelLivePresetResult::Applied);
  ASSERT_EQ(next.getModuleCount(), 2);
  float mix = 0;
  next.m_chain[1]->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 64.0f);
  EXPECT_EQ(next.getCurrentProgramId(), -1);
}

TYPED_TEST(LivePreset, AChainTheEngineCannotReadIsKeptBesideTheNewOne) {
  auto& e = *this->engine;
  const std::string path = qelLivePresetPath();
  // 30 bytes with a valid id, far short of the 76-byte header, so the load fails although the
  // first four bytes look right.
  const std::string damaged = "TQ2a but nothing a chunk holds";
  qelTestWriteFile(path, damaged);
  EXPECT_EQ(qelApplyLivePreset(e, path), qelLivePresetResult::Unreadable);
  // The save after the failed load must move the unreadable file aside before writing, or the
  // user's old chain would be lost.
  ASSERT_TRUE(qelSaveLivePreset(e, path));
  EXPECT_EQ(qelTestReadFile(path + ".unreadable"), damaged);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(e.getPreset(chunk));
  EXPECT_EQ(std::filesystem::file_size(path), chunk.size());
}

}  // namespace

namespace {

// The using declaration makes the thread id member public, so that a test can choose which thread
// counts as the audio thread.
template <typename T, int P>
class CriticalEngine : public qelTestEngine<T, P> {
 public:
  using qelTestEngine<T, P>::qelTestEngine;
  using qelcGenericNative<T, P>::m_iCriticalThreadId;
};

TYPED_TEST(PresetChunk, CaptureOnTheAudioThreadMutesAroundIt) {
  CriticalEngine<typename TypeParam::type, TypeParam::precision> e(&this->host);
  e.postCtor(-1, -1);
  e.insertModuleLast(kGain);
  std::vector<uint8_t> elsewhere;
  ASSERT_TRUE(e.getPreset(elsewhere));
  // Set after the first capture, which serves as the reference from an ordinary thread. From here
  // on the test's own thread is the audio thread.
  e.m_iCriticalThreadId = qelPlatformThreadId();
  qelTestLogRecorder log;
  std::vector<uint8_t> onAudio;
  ASSERT_TRUE(e.getPreset(onAudio));
  EXPECT_EQ(onAudio.size(), elsewhere.size());
  EXPECT_EQ(e.m_iSkipProcessing.load(), 0);
  int mutes = 0;
  for (const auto& row : log.rows()) {
    const std::string text = qelTestLogRecorder::messageOf(row.html);
    if (text.rfind("doSkipProcessing = ", 0) == 0) ++mutes;
  }
  // Two messages together with a count back at 0 mean one switch into skipping and one out of it.
  EXPECT_EQ(mutes, 2);
}

}  // namespace
