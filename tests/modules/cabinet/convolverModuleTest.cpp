#include "modules/cabinet/convolver.h"

#include "convolver/qelImpulseFormat.h"
#include "engine/qelParamCodes.h"
#include "framework/qelModulePresetHeader.h"
#include "framework/qelNumeric.h"
#include "framework/qelUtf32Field.h"
#include "modules/cabinet/qelCabinetTestKit.h"
#include "modules/cabinet/qelSpeakerRun.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelSamplePrecision.h"
#include "support/qelTestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

namespace pc = qelParamCode;
using Precisions = qelSamplePrecisions;

// What a cabinet with no impulse does, as its boxes say it.
constexpr const char* kPassesOn =
    "passes the sound on unfiltered, at a level no impulse sets, until another impulse is loaded.";

template <typename Prec>
class CabinetModule : public qelCabinetFixture {
 protected:
  using T = typename Prec::T;
  using Module = convolver<T, Prec::P>;
  void SetUp() override {
    qelCabinetFixture::SetUp();
    module = std::make_unique<Module>(engine);
  }
  // A decaying impulse under the impulse folder.
  static void writeCabinet(const std::string& name, float first = 0.9f) {
    std::vector<float> s(64);
    for (size_t i = 0; i < s.size(); ++i) s[i] = first * std::pow(0.9f, static_cast<float>(i));
    qelWriteTestImpulse(impulsePath(name), s, 1, 48000);
  }
  std::string storedName() {
    std::string name;
    EXPECT_EQ(module->getText(pc::kImpulseName, &name), 1);
    return name;
  }
  // Runs blocks of the given lengths through the module; returns the output.
  std::vector<T> run(const std::vector<T>& in, const std::vector<int32_t>& lengths) {
    return runOn(*module, in, lengths);
  }
  static std::vector<T> runOn(Module& m, const std::vector<T>& in, const std::vector<int32_t>& lengths) {
    std::vector<T> out;
    qelAlignedBuffer<T> block[2];
    block[0].allocate(4096);
    block[1].allocate(4096);
    size_t at = 0;
    for (size_t k = 0; at < in.size(); ++k) {
      const int32_t n = std::min<int32_t>(lengths[k % lengths.size()], static_cast<int32_t>(in.size() - at));
      std::copy(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n),
                block[0].pData);
      m.process(block, n, 1);
      out.insert(out.end(), block[0].pData, block[0].pData + n);
      at += static_cast<size_t>(n);
    }
    return out;
  }

  qelCabinetTestEngine engine;
  std::unique_ptr<Module> module;
};
TYPED_TEST_SUITE(CabinetModule, Precisions);

}  // namespace

TYPED_TEST(CabinetModule, DefaultsAndBlockLayout) {
  using Module = typename TestFixture::Module;
  Module& m = *this->module;
  EXPECT_STREQ(m.getTypeName(), "convolver");
  EXPECT_EQ(m.getCategory(), 3);
  EXPECT_TRUE(m.canLoadCabinet());
  EXPECT_EQ(m.getChunkSize(), 1132);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  const std::vector<uint8_t> block = m.OnGetPreset();
  ASSERT_EQ(block.size(), 1132u);
  std::string name;
  qelUtf32BufferToString(name, block.data(), 1024);
  EXPECT_EQ(name, "Default 4x12.ewav");
  for (size_t i = 4 * name.size(); i < 1024; ++i) ASSERT_EQ(block[i], 0) << i;
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, block.data() + at, 4);
    return v;
  };
  auto f32 = [&](size_t at) {
    float v;
    std::memcpy(&v, block.data() + at, 4);
    return v;
  };
  EXPECT_EQ(i32(1024), 2006);
  EXPECT_EQ(i32(1028), 0);
  EXPECT_EQ(i32(1032), 0);
  EXPECT_EQ(f32(1036), 0.0f);
  EXPECT_EQ(f32(1040), 0.0f);
  EXPECT_EQ(f32(1044), 1.2f);
  EXPECT_EQ(f32(1048), 2.4f);
  EXPECT_EQ(f32(1076), 80.0f);
  EXPECT_EQ(f32(1080), 4150.0f);
  EXPECT_EQ(f32(1084), 7000.0f);
  EXPECT_EQ(f32(1088), 80.0f);

  // The defaults leave the reserved ranges as they were.
  std::vector<uint8_t> marked = block;
  std::memset(marked.data() + 1052, 0x5a, 16);
  std::memset(marked.data() + 1092, 0xa5, 40);
  marked[1044] = 0x11;
  ASSERT_EQ(m.setPreset(nullptr, 0, 0), 0);
  m.OnSetPreset(marked.data(), static_cast<int32_t>(marked.size()));
  m.OnSetPreset(nullptr, 0);
  const std::vector<uint8_t> reset = m.OnGetPreset();
  EXPECT_EQ(std::vector<uint8_t>(reset.begin() + 1052, reset.begin() + 1068), std::vector<uint8_t>(16, 0x5a));
  EXPECT_EQ(std::vector<uint8_t>(reset.begin() + 1092, reset.end()), std::vector<uint8_t>(40, 0xa5));
  EXPECT_EQ(f32(1044), 1.2f);
}

// Corners that are no usable frequency get their defaults at preparation, in the block.
TYPED_TEST(CabinetModule, PreparationRepairsCorners) {
  qelCabinetSettings s = this->module->settings();
  s.fBassFrequency = 5.0f;
  s.fTrebleFrequency = 10.0f;
  s.fSpareFrequency1 = std::numeric_limits<float>::quiet_NaN();
  s.fSpareFrequency2 = std::numeric_limits<float>::denorm_min();
  this->module->OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  this->module->prepare();
  EXPECT_EQ(this->module->settings().fBassFrequency, 80.0f);
  EXPECT_EQ(this->module->settings().fTrebleFrequency, 10.0f);
  EXPECT_EQ(this->module->settings().fSpareFrequency1, 7000.0f);
  EXPECT_EQ(this->module->settings().fSpareFrequency2, 80.0f);
}

// Every code: set, read back, reach the DSP; each handled setter answers 1.
TYPED_TEST(CabinetModule, ParameterTable) {
  using T = typename TestFixture::T;
  using Module = typename TestFixture::Module;
  Module& m = *this->module;
  m.prepare();
  struct FloatRow {
    int32_t code;
    float value;
  };
  const FloatRow floats[] = {
      {pc::kBassAdjust, 6.0f}, {pc::kTrebleAdjust, -4.5f}, {pc::kStressA, 3.0f}, {pc::kStressB, 7.0f}};
  for (const FloatRow& r : floats) {
    EXPECT_EQ(m.setFloat(r.code, r.value), 1) << r.code;
    float back = 0;
    EXPECT_EQ(m.getFloat(r.code, &back), 1);
    EXPECT_EQ(back, r.value) << r.code;
  }
  EXPECT_EQ(m.bassFilter().gainDb, T(6.0f));
  EXPECT_EQ(m.trebleFilter().gainDb, T(-4.5f));
  EXPECT_EQ(m.speakerStage().m_k, T(0.5) * T(0.01) * T(7.0f));  // set-up B ran last
  for (int32_t code : {pc::kForceDownsampling, pc::kRelativePath, pc::kHiRes}) {
    EXPECT_EQ(m.setBool(code, true), 1) << code;
    bool on = false;
    EXPECT_EQ(m.getBool(code, &on), 1);
    EXPECT_TRUE(on) << code;
  }
  EXPECT_TRUE(m.downsampling());
  EXPECT_EQ(m.settings().iForceDownsampling, 2006);
  // NaN is stored as given, used and read back as 0.5.
  m.setFloat(pc::kStressA, std::numeric_limits<float>::quiet_NaN());
  float back = 0;
  m.getFloat(pc::kStressA, &back);
  EXPECT_EQ(back, 0.5f);
  EXPECT_EQ(m.speakerStage().m_k, T(1.5));
  float untouched = 42.0f;
  EXPECT_EQ(m.getFloat(999, &untouched), 0);  // a code no module answers
  EXPECT_EQ(untouched, 42.0f);
}

TYPED_TEST(CabinetModule, StressTables) {
  using T = typename TestFixture::T;
  speaker_dist<T, TypeParam::P> stage;
  const float defaults[2] = {1.2f, 2.4f};
  stage.setupStressA(T(48000), defaults[0]);
  EXPECT_NEAR(static_cast<double>(stage.m_k), 3.6, 1e-6);
  EXPECT_NEAR(static_cast<double>(stage.m_m), 2.71 / 4.6, 1e-6);
  EXPECT_NEAR(static_cast<double>(stage.m_lutA.lookup(T(0.5), 0)), 2.71 / 4.6 * std::log(1 + 3.6 * 0.5), 1e-5);
  stage.setupStressB(T(48000), defaults[1]);
  EXPECT_NEAR(static_cast<double>(stage.m_k), 0.012, 1e-8);
  EXPECT_NEAR(static_cast<double>(stage.m_m), 100 / 0.56, 1e-3);
  const float quiet[2] = {0.02f, 0.0f};
  stage.setupStressA(T(48000), quiet[0]);
  stage.setupStressB(T(48000), quiet[1]);
  for (int32_t i : {0, 1, 700, 2047}) {
    EXPECT_EQ(stage.m_lutA.m_rows[0].pData[i], static_cast<T>(i) / T(1024)) << i;
    EXPECT_EQ(stage.m_lutB.m_rows[0].pData[i], static_cast<T>(i) * T(0.048828125)) << i;
  }
  // Stored stresses beyond the control's range shape the curve of its end, never NaN: the
  // cabinet holds them to its rows' range before they reach the stage.
  typename TestFixture::Module& m = *this->module;
  speaker_dist<T, TypeParam::P> reference;
  m.setFloat(pc::kStressA, 3.0e38f);
  reference.setupStressA(T(48000), 10.0f);
  EXPECT_EQ(m.speakerStage().m_lutA.m_rows[0].pData[1000], reference.m_lutA.m_rows[0].pData[1000]);
  m.setFloat(pc::kStressB, -3.0e38f);  // negative: the identity
  EXPECT_EQ(m.speakerStage().m_lutB.m_rows[0].pData[1000], T(1000) * T(0.048828125));
  stage.setupStressA(T(48000), quiet[0]);
  // Beyond the tables the last segment continues.
  EXPECT_NEAR(static_cast<double>(stage.m_lutA.lookup(T(3), 0)), 3.0, 1e-5);
}

// The rename table, each row on its own, substituting inside the stored name only.
TYPED_TEST(CabinetModule, MicrophoneRenameSearch) {
  qelTestLogRecorder log;
  this->writeCabinet("Brennix Collection/Duskan 4x12/sx57 (b).ewav");
  this->writeCabinet("Studio/nt2ax.wav");
  this->writeCabinet("Both/sx57 mdx421.wav");
  this->module->prepare();
  struct Row {
    std::string stored;
    std::string found;  // empty: not found, the name stays
  };
  const Row rows[] = {
      {"Brennix Collection/Duskan 4x12/sm57 (b).ewav", "Brennix Collection/Duskan 4x12/sx57 (b).ewav"},
      {"Brennix Collection/Duskan 4x12/SM57 (b).ewav", "Brennix Collection/Duskan 4x12/sx57 (b).ewav"},
      {"Studio/NT2A.wav", "Studio/nt2ax.wav"},
      {"Both/sm57 md421.wav", ""},  // needs two rows at once
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    this->engine.shown.clear();
    this->module->setText(pc::kImpulseName, row.stored);
    // Not found, the name of the impulse that plays stays.
    EXPECT_EQ(this->storedName(), row.found.empty() ? rows[2].found : row.found);
    EXPECT_EQ(this->engine.shown.size(), row.found.empty() ? 1u : 0u);
  }
  EXPECT_TRUE(log.hasMessage("Speaker IR file does not exist: " + this->impulsePath(rows[0].stored), QEL_LOG_WARNING));
  EXPECT_TRUE(log.hasMessage("Found file: " + this->impulsePath(rows[0].found), QEL_LOG_WARNING));
}

// A data folder whose own path holds a microphone name still finds the renamed file.
TYPED_TEST(CabinetModule, RenameLeavesTheFolderAlone) {
  const std::string root = qelTestDataDir() + "/u87 studio";
  qelSetInstallationDir(root);
  qelSetDataDir("");
  std::vector<float> s = {0.9f, 0.5f, 0.3f};
  qelWriteTestImpulse(root + "/impulses/ux87 close.wav", s, 1, 48000);
  this->module->prepare();
  this->module->setText(pc::kImpulseName, "u87 close.wav");
  EXPECT_EQ(this->storedName(), "ux87 close.wav");
  EXPECT_EQ(this->module->impulse()->m_iLength, 3);
}

// Bad names and bad files: refused or failed, the old impulse stays, and the user hears
// about it once, after the engine lock is released.
TYPED_TEST(CabinetModule, FailedLoadsKeepTheImpulseAndReportAfterTheLock) {
  this->writeCabinet("good.wav");
  this->module->prepare();
  ASSERT_EQ(this->engine.shown.size(), 1u);  // the default cabinet is not in this folder
  EXPECT_EQ(this->engine.shown[0].text.rfind("The file ", 0), 0u);
  this->engine.shown.clear();
  this->module->setText(pc::kImpulseName, "good.wav");
  const auto* good = this->module->impulse();
  ASSERT_GT(good->m_iLength, 0);
  ASSERT_EQ(mkfifo((qelTestDataDir() + "/impulses/fifo.wav").c_str(), 0600), 0);
  struct Row {
    std::string name;
    std::string message;  // start of the one box
    std::string stored;   // the name afterwards
  };
  // A refused name is never stored: the block keeps naming the impulse that plays.
  const Row rows[] = {
      {"missing.wav", "The file ", "good.wav"},
      {"fifo.wav",
       "The file " + TestFixture::impulsePath("fifo.wav") +
           "\ncannot be used as an impulse.\nIt is not a regular file (a named pipe, a device or a socket).",
       "good.wav"},
      {"../impulses/good.wav", "The impulse name ../impulses/good.wav\nmay not contain", "good.wav"},
      {std::string(300, 'x'), "The impulse name\n", "good.wav"},
      // 250 characters and 10 stray bytes: the field would store 260 characters.
      {std::string(250, 'y') + std::string(10, '\x80'), "The impulse name\n", "good.wav"},
      {std::string("good.wav\0.wav", 13), "The impulse name\ngood.wav\nmay not contain a zero", "good.wav"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name.substr(0, 40));
    this->engine.shown.clear();
    EXPECT_EQ(this->module->setText(pc::kImpulseName, row.name), 1);
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_EQ(this->engine.shown[0].text.rfind(row.message, 0), 0u) << this->engine.shown[0].text;
    EXPECT_FALSE(this->engine.shown[0].underLock);
    EXPECT_EQ(this->module->impulse(), good);
    EXPECT_EQ(this->storedName(), row.stored);
  }
}

// An impulse that cannot play keeps the one playing: a file of a format the reader does
// not take, a file without a sample above the trim threshold, an empty one, and one whose
// conditioned impulse needs more memory than there is (the limit set here stands in for
// the allocation that fails). Each names the file first, then says why, after the lock.
TYPED_TEST(CabinetModule, ImpulsesThatCannotPlayKeepTheOldOneAndSayWhy) {
  using Loader = qelcConvolver<typename TestFixture::T, TypeParam::P>;
  this->writeCabinet("good.wav");
  this->writeCabinet("quiet.wav", 0.02f);  // -34 dB
  this->writeCabinet("big.wav");
  qelWriteTestImpulse(this->impulsePath("empty.wav"), {}, 1, 48000);
  qelWriteTestImpulse(this->impulsePath("six.wav"), std::vector<float>(60, 0.5f), 6, 48000);
  qelTestWriteFile(this->impulsePath("hall.flac"), std::string("fLaC") + std::string(60, '\0'));
  this->module->prepare();
  this->module->setText(pc::kImpulseName, "good.wav");
  const auto* good = this->module->impulse();
  ASSERT_GT(good->m_iLength, 0);
  struct Row {
    const char* name;
    int64_t memoryLimit;  // bytes one load may take
    std::string cause;    // the line after the one naming the file
    bool format;          // what impulse files may be follows the line naming the file
    const char* logged;
  };
  const Row rows[] = {
      {"quiet.wav", INT64_MAX, "None of its samples rises above the trim threshold of -32 dB, so it holds no impulse.",
       false, "Impulse with no two samples above -32 dB refused"},
      {"empty.wav", INT64_MAX, "Its data chunk holds no samples, so it holds no impulse.", false, nullptr},
      {"six.wav", INT64_MAX, "It has 6 channels.", true, nullptr},
      {"hall.flac", INT64_MAX, "It is a FLAC file.", true, "is not a riff file"},
      {"big.wav", 100, "There is not enough memory to load it.", false,
       "Out of memory while loading the impulse file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    this->engine.shown.clear();
    qelTestLogRecorder log;
    Loader::setMemoryLimit(row.memoryLimit);
    this->module->setText(pc::kImpulseName, row.name);
    Loader::setMemoryLimit(INT64_MAX);
    ASSERT_EQ(this->engine.shown.size(), 1u);
    // One reason: the line that names the file gives none of its own.
    EXPECT_EQ(this->engine.shown[0].text, "The file " + this->impulsePath(row.name) +
                                              "\ncannot be used as an impulse.\n" + row.cause +
                                              (row.format ? std::string("\n") + qelImpulseFormat::supported() : ""));
    EXPECT_FALSE(this->engine.shown[0].underLock);
    EXPECT_EQ(this->module->impulse(), good) << "the previous impulse keeps playing";
    EXPECT_GT(good->m_iLength, 0);
    if (row.logged) {
      EXPECT_GT(log.count(QEL_LOG_ERROR, row.logged) + log.count(QEL_LOG_WARNING, row.logged), 0);
    }
  }
  // The limit met, the same file loads.
  this->engine.shown.clear();
  this->module->setText(pc::kImpulseName, "big.wav");
  EXPECT_TRUE(this->engine.shown.empty());
  EXPECT_NE(this->module->impulse(), good);
}

// A refused load keeps the impulse that plays and its name with it: the panel shows and
// the chain saves the name of the impulse that plays (and its path switch, which the Load
// button turns off before it sends a full path), so the next start plays it too.
TYPED_TEST(CabinetModule, RefusedLoadKeepsTheNameThatPlays) {
  using T = typename TestFixture::T;
  using Module = typename TestFixture::Module;
  this->writeCabinet("good.wav");
  this->writeCabinet("quiet.wav", 0.02f);
  qelWriteTestImpulse(this->impulsePath("six.wav"), std::vector<float>(60, 0.5f), 6, 48000);
  qelTestWriteFile(this->impulsePath("hall.flac"), std::string("fLaC") + std::string(60, '\0'));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-0.5, 0.5);
  std::vector<T> in(1500);
  for (T& v : in) v = static_cast<T>(value(random));
  Module reference(this->engine);
  reference.prepare();
  reference.setText(pc::kImpulseName, "good.wav");
  const std::vector<T> want = TestFixture::runOn(reference, in, {256});
  struct Row {
    std::string name;
    bool relative;
  };
  const Row rows[] = {
      {"hall.flac", true}, {"six.wav", true}, {"missing.wav", true}, {"../impulses/good.wav", true},
      {this->impulsePath("quiet.wav"), false}, {this->impulsePath("hall.flac"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Module m(this->engine);
    m.prepare();
    m.setText(pc::kImpulseName, "good.wav");
    const std::vector<uint8_t> saved = m.getPreset(QEL_MODULE_PRESET_V11);
    const auto* playing = m.impulse();
    this->engine.shown.clear();
    m.setBool(pc::kRelativePath, row.relative);
    m.setText(pc::kImpulseName, row.name);
    EXPECT_FALSE(this->engine.shown.empty()) << "the refusal is told";
    EXPECT_EQ(m.impulse(), playing);
    std::string name;
    m.getText(pc::kImpulseName, &name);
    EXPECT_EQ(name, "good.wav");
    EXPECT_EQ(m.settings().iRelativePath, 2006);
    EXPECT_EQ(m.getPreset(QEL_MODULE_PRESET_V11), saved);
    EXPECT_EQ(TestFixture::runOn(m, in, {256}), want) << "the output is the one before the refusal";
    // The next start, from the saved record.
    Module next(this->engine);
    const std::vector<uint8_t> record = m.getPreset(QEL_MODULE_PRESET_V11);
    ASSERT_EQ(next.setPreset(record.data(), static_cast<int32_t>(record.size()), QEL_MODULE_PRESET_V11), 1);
    next.prepare();
    EXPECT_EQ(TestFixture::runOn(next, in, {256}), want);
  }
}

// A program (a stored block) naming an impulse of the user's own that has gone: the box
// says what plays in its place and that the program still names the missing file; a name
// just picked is only said to be missing.
TYPED_TEST(CabinetModule, AMissingImpulseOfAProgramSaysWhatPlaysInItsPlace) {
  using Module = typename TestFixture::Module;
  this->writeCabinet("good.wav");
  this->writeCabinet("Mine/x.wav");
  const std::string missing = "The file " + this->impulsePath("Mine/x.wav") + "\ndoes not seem to exist.";
  Module author(this->engine);
  author.prepare();
  author.setText(pc::kImpulseName, "Mine/x.wav");
  ASSERT_GT(author.impulse()->m_iLength, 0);
  const std::vector<uint8_t> program = author.getPreset(QEL_MODULE_PRESET_V11);
  const auto size = static_cast<int32_t>(program.size());
  ASSERT_TRUE(std::filesystem::remove(this->impulsePath("Mine/x.wav")));
  {
    SCOPED_TRACE("the program loads into a fresh cabinet");
    Module loaded(this->engine);
    ASSERT_EQ(loaded.setPreset(program.data(), size, QEL_MODULE_PRESET_V11), 1);
    this->engine.shown.clear();
    loaded.prepare();
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_EQ(this->engine.shown[0].text, missing +
                                              "\nNo impulse plays in its place; the program still names Mine/x.wav.\n"
                                              "The cabinet " +
                                              kPassesOn);
    EXPECT_EQ(loaded.impulse()->m_iLength, 0);
  }
  {
    SCOPED_TRACE("the program's block reaches a cabinet that plays good.wav");
    Module playing(this->engine);
    playing.prepare();
    playing.setText(pc::kImpulseName, "good.wav");
    const auto* good = playing.impulse();
    ASSERT_EQ(playing.setPreset(program.data(), size, QEL_MODULE_PRESET_V11), 1);
    this->engine.shown.clear();
    playing.setBool(pc::kHiRes, true);  // reloads the impulse the block names
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_EQ(this->engine.shown[0].text,
              missing + "\ngood.wav plays in its place; the program still names Mine/x.wav.");
    EXPECT_EQ(playing.impulse(), good);
  }
  {
    SCOPED_TRACE("the missing name picked");
    Module picking(this->engine);
    picking.prepare();
    this->engine.shown.clear();
    picking.setText(pc::kImpulseName, "Mine/x.wav");
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_EQ(this->engine.shown[0].text, missing + "\nNo impulse plays: the cabinet " + kPassesOn);
  }
}

// A cabinet with no impulse before it (its first load failed) that meets another file it
// cannot play convolves nothing: the sound passes it unfiltered, and its box
// says so, whatever kept the impulse out. A program's missing file there is never said to
// be replaced by the name that failed before.
TYPED_TEST(CabinetModule, ACabinetWithNoImpulseSaysWhatPlays) {
  using Module = typename TestFixture::Module;
  this->writeCabinet("quiet.wav", 0.02f);  // -34 dB
  qelWriteTestImpulse(this->impulsePath("empty.wav"), {}, 1, 48000);
  qelWriteTestImpulse(this->impulsePath("three.wav"), std::vector<float>(60, 0.5f), 3, 48000);
  const std::string noneLine = std::string("\nNo impulse plays: the cabinet ") + kPassesOn;
  const std::string named = "\ncannot be used as an impulse.\n";
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"quiet.wav", "The file " + this->impulsePath("quiet.wav") + named +
                        "None of its samples rises above the trim threshold of -32 dB, so it holds no impulse." +
                        noneLine},
      {"empty.wav", "The file " + this->impulsePath("empty.wav") + named +
                        "Its data chunk holds no samples, so it holds no impulse." + noneLine},
      {"three.wav", "The file " + this->impulsePath("three.wav") + named + "It has 3 channels.\n" +
                        qelImpulseFormat::supported() + noneLine},
      {"missing.wav", "The file " + this->impulsePath("missing.wav") + "\ndoes not seem to exist." + noneLine},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Module m(this->engine);
    this->engine.shown.clear();
    m.prepare();  // the default cabinet is not in this folder: no impulse
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_NE(this->engine.shown[0].text.find("\nThe cabinet " + std::string(kPassesOn)), std::string::npos)
        << this->engine.shown[0].text;
    this->engine.shown.clear();
    m.setText(pc::kImpulseName, row.name);
    ASSERT_EQ(this->engine.shown.size(), 1u);
    EXPECT_EQ(this->engine.shown[0].text, row.text);
    EXPECT_EQ(m.impulse()->m_iLength, 0);
  }

  // A program naming a missing file reaches the cabinet that plays nothing.
  Module m(this->engine);
  m.prepare();
  m.setText(pc::kImpulseName, "quiet.wav");
  Module author(this->engine);
  author.prepare();
  this->writeCabinet("Mine/x.wav");
  author.setText(pc::kImpulseName, "Mine/x.wav");
  const std::vector<uint8_t> program = author.getPreset(QEL_MODULE_PRESET_V11);
  ASSERT_TRUE(std::filesystem::remove(this->impulsePath("Mine/x.wav")));
  ASSERT_EQ(m.setPreset(program.data(), static_cast<int32_t>(program.size()), QEL_MODULE_PRESET_V11), 1);
  this->engine.shown.clear();
  m.setBool(pc::kHiRes, true);  // reloads the impulse the block names
  ASSERT_EQ(this->engine.shown.size(), 1u);
  EXPECT_EQ(this->engine.shown[0].text, "The file " + this->impulsePath("Mine/x.wav") +
                                            "\ndoes not seem to exist.\nNo impulse plays in its place; the "
                                            "program still names Mine/x.wav.\nThe cabinet " +
                                            kPassesOn);
  EXPECT_EQ(m.impulse()->m_iLength, 0);
}

// A preset's name field of 1024 bytes holding 256 characters has no terminator: refused
// at the load, the impulse held stays.
TYPED_TEST(CabinetModule, UnterminatedNameFromAPresetIsRefused) {
  const std::string name = std::string(120, 'a') + "/" + std::string(131, 'b') + ".wav";
  ASSERT_EQ(name.size(), 256u);
  this->writeCabinet(name);
  this->writeCabinet("good.wav");
  this->module->prepare();
  this->module->setText(pc::kImpulseName, "good.wav");
  const auto* good = this->module->impulse();
  ASSERT_GT(good->m_iLength, 0);
  qelCabinetSettings block = this->module->settings();
  auto* field = reinterpret_cast<uint8_t*>(block.szImpulseFile);
  for (size_t k = 0; k < name.size(); ++k) {
    field[4 * k] = field[4 * k + 1] = field[4 * k + 2] = 0;
    field[4 * k + 3] = static_cast<uint8_t>(name[k]);
  }
  this->module->OnSetPreset(reinterpret_cast<const uint8_t*>(&block), sizeof block);
  this->engine.shown.clear();
  this->module->setBool(pc::kHiRes, false);  // reloads
  ASSERT_EQ(this->engine.shown.size(), 1u);
  EXPECT_EQ(this->engine.shown[0].text, "The impulse name\n" + name + "\nis longer than 255 characters.");
  EXPECT_FALSE(this->engine.shown[0].underLock);
  EXPECT_EQ(this->module->impulse(), good);
}

// A renamed microphone that no longer fits the field is refused, never stored cut: the
// name stays and the load goes on with it.
TYPED_TEST(CabinetModule, RenameThatNoLongerFitsIsRefused) {
  const std::string folder = std::string(120, 'a') + "/" + std::string(124, 'b');
  const std::string stored = folder + " md441.wav";
  const std::string renamed = folder + " mdx441.wav";
  ASSERT_EQ(stored.size(), 255u);
  this->writeCabinet(renamed);
  this->module->prepare();
  this->engine.shown.clear();
  EXPECT_EQ(this->module->setText(pc::kImpulseName, stored), 1);
  EXPECT_EQ(this->storedName(), stored);
  ASSERT_EQ(this->engine.shown.size(), 2u);
  EXPECT_EQ(this->engine.shown[0].text, "The impulse name\n" + renamed + "\nis longer than 255 characters.");
  EXPECT_EQ(this->engine.shown[1].text.rfind("The file ", 0), 0u) << this->engine.shown[1].text;
}

TYPED_TEST(CabinetModule, DefaultCabinetFromAnAmp) {
  this->writeCabinet("Brennix Collection/Kesh 4x12/bo bmx3 (b).ewav");
  this->module->setBool(pc::kRelativePath, false);
  this->module->loadDefaultCabinet("Brennix Collection/Kesh 4x12/bo bm3 (b).ewav");
  EXPECT_EQ(this->module->settings().iRelativePath, 2006);
  EXPECT_EQ(this->storedName(), "Brennix Collection/Kesh 4x12/bo bmx3 (b).ewav");
}

// Half rate: pairs from the continuous stream, an odd sample carried.
TYPED_TEST(CabinetModule, HalfRateCounts) {
  using T = typename TestFixture::T;
  this->module->prepare();
  std::vector<T> x(8, T(0.25));
  EXPECT_EQ(this->module->downsampleChannel(x.data(), 4, 0), 2);  // (0, x0), (x1, x2), x3 carried
  this->module->prepare();
  this->module->unprepare();
  this->module->prepare();
  EXPECT_EQ(this->module->downsampleChannel(x.data(), 5, 1), 3);
  EXPECT_EQ(this->module->downsampleChannel(x.data(), 5, 1), 2);
  EXPECT_EQ(this->module->downsampleChannel(x.data(), 0, 1), 0);
}

// However a stream is cut into blocks, the output is the same; silence stays silence.
TYPED_TEST(CabinetModule, BlockCutsDoNotChangeTheOutput) {
  using T = typename TestFixture::T;
  using Module = typename TestFixture::Module;
  this->writeCabinet("cab.wav");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-0.5, 0.5);
  std::vector<T> in(3000);
  for (T& v : in) v = static_cast<T>(value(random));
  for (bool half : {false, true}) {
    SCOPED_TRACE(half);
    std::vector<std::vector<T>> outs;
    for (const std::vector<int32_t>& cuts : {std::vector<int32_t>{3000}, std::vector<int32_t>{1, 7, 128, 5, 64, 3}}) {
      this->module = std::make_unique<Module>(this->engine);
      this->module->setBool(pc::kForceDownsampling, half);
      this->module->setText(pc::kImpulseName, "cab.wav");
      this->module->prepare();
      outs.push_back(this->run(in, cuts));
    }
    ASSERT_EQ(outs[0].size(), outs[1].size());
    for (size_t i = 0; i < outs[0].size(); ++i) ASSERT_EQ(outs[0][i], outs[1][i]) << i;
    double energy = 0;
    for (T v : outs[0]) energy += static_cast<double>(v) * static_cast<double>(v);
    EXPECT_GT(energy, 1.0);
  }
  this->module = std::make_unique<Module>(this->engine);
  this->module->setText(pc::kImpulseName, "cab.wav");
  this->module->prepare();
  for (T v : this->run(std::vector<T>(500, T(0)), {128})) ASSERT_EQ(v, T(0));
}

// Each amp's default cabinet is found among the shipped impulses through the rename
// search, and loads a real impulse.
TYPED_TEST(CabinetModule, ShippedDefaultsOfTheAmps) {
  qelSetInstallationDir(QEL_SOURCE_DIR);
  qelSetDataDir("data");
  struct Row {
    const char* asked;
    const char* stored;
  };
  const Row rows[] = {
      {"Default 4x12.ewav", "Default 4x12.ewav"},
      {"Brennix Collection/Duskan 4x12/sm57 (b).ewav", "Brennix Collection/Duskan 4x12/sx57 (b).ewav"},
      {"Brennix Collection/Oberlin 4x12/md441 (a).ewav", "Brennix Collection/Oberlin 4x12/mdx441 (a).ewav"},
      {"Brennix Collection/Kesh 4x12/bo bm3 (b).ewav", "Brennix Collection/Kesh 4x12/bo bmx3 (b).ewav"},
      {"Brennix Collection/Lorimer 2x12/md421.ewav", "Brennix Collection/Lorimer 2x12/mdx421.ewav"},
      {"Brennix Collection/Tarn 4x12/md441 (a).ewav", "Brennix Collection/Tarn 4x12/mdx441 (a).ewav"},
      {"Brennix Collection/Tarn 4x12/sm7 (b).ewav", "Brennix Collection/Tarn 4x12/sx7 (b).ewav"},
  };
  this->module->prepare();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.asked);
    this->engine.shown.clear();
    this->module->loadDefaultCabinet(row.asked);
    EXPECT_EQ(this->storedName(), row.stored);
    EXPECT_TRUE(this->engine.shown.empty());
    // Trimmed at -32 dB a cabinet keeps 5 to 30 ms: its body and the cone resonance.
    EXPECT_GT(this->module->impulse()->m_iLength, 250) << this->module->impulse()->m_iLength;
    EXPECT_LT(this->module->impulse()->m_iLength, 1536);
  }
}

namespace {

// Two speaker stages and their shelves set up alike: one runs blocks, the other single steps.
template <typename T, int P>
struct SpeakerPair {
  speaker_dist<T, P> a, b;
  qelcGenfilter<T, P> bassA{1, T(44100)}, bassB{1, T(44100)}, trebleA{1, T(44100)}, trebleB{1, T(44100)};
  SpeakerPair(float stressA, float stressB, T bassGain, T trebleGain) {
    for (auto* f : {&bassA, &bassB}) f->setLowShelf(T(48000), T(80), bassGain, T(0.25));
    for (auto* f : {&trebleA, &trebleB}) {
      f->setLowShelf(T(48000), T(4150), trebleGain, T(0.25));
      f->setType(3);
    }
    for (auto* s : {&a, &b}) {
      s->setupStressA(T(48000), stressA);
      s->setupStressB(T(48000), stressB);
    }
  }
  // The single steps' output for x of channel c.
  T step(T x, int32_t c) {
    return trebleA.processFirstOrder(bassA.processFirstOrder(a.processSample(qelFlushTiny(x), c), c), c);
  }
};

}  // namespace

// The block path on locals gives bit for bit what the per-sample steps give.
TYPED_TEST(CabinetModule, SpeakerRunMatchesTheSampleSteps) {
  using T = typename TestFixture::T;
  constexpr int P = TypeParam::P;
  SpeakerPair<T, P> pair(4.0f, 6.0f, T(6), T(-5));
  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  std::vector<T> x(700);
  for (T& v : x) v = static_cast<T>(value(random));
  std::vector<T> y = x;
  for (int32_t c = 0; c < 2; ++c) {
    for (size_t at = 0; at < x.size(); at += 100)
      qelSpeakerRun<T, P>::run(pair.b, pair.bassB, pair.trebleB, y.data() + at, 100, c);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], pair.step(x[i], c)) << c << " " << i;
    y = x;
  }
}

// Blocks of every length around the run's stretches (one sample, one stretch and a
// sample either side, several stretches with a short last one) and loud input that
// reaches both curves' ends give the per-sample steps' bits.
// Below, inside and beyond each curve's table and at infinity the block path keeps the bits
// of the single steps, and a NaN stays a NaN.
TYPED_TEST(CabinetModule, SpeakerRunCurvesKeepTheBitsOnEveryRange) {
  using T = typename TestFixture::T;
  constexpr int P = TypeParam::P;
  SpeakerPair<T, P> pair(8.0f, 8.0f, T(0), T(0));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  const double levels[] = {1e-30, 1e-3, 0.3, 3.0, 50.0, 1e4, 1e30};
  std::vector<T> x;
  for (const double level : levels)
    for (int i = 0; i < 256; ++i) x.push_back(static_cast<T>(value(random) * level));
  for (const T v : {std::numeric_limits<T>::infinity(), T(0.5), -std::numeric_limits<T>::infinity(), T(0.5),
                    std::numeric_limits<T>::quiet_NaN(), T(0.5), T(0.25)})
    x.push_back(v);
  std::vector<T> y = x;
  for (size_t at = 0; at < y.size(); at += 128)
    qelSpeakerRun<T, P>::run(pair.b, pair.bassB, pair.trebleB, y.data() + at,
                             static_cast<int32_t>(std::min<size_t>(128, y.size() - at)), 0);
  for (size_t i = 0; i < x.size(); ++i) {
    const T expected = pair.step(x[i], 0);
    // Which operand's NaN an operation passes on is the compiler's choice, so a NaN's sign is not.
    if (std::isnan(expected)) {
      ASSERT_TRUE(std::isnan(y[i])) << i;
      continue;
    }
    ASSERT_EQ(std::memcmp(&y[i], &expected, sizeof expected), 0) << i << ": " << y[i] << " vs " << expected;
  }
}

TYPED_TEST(CabinetModule, SpeakerRunBlockLengthsMatchTheSampleSteps) {
  using T = typename TestFixture::T;
  constexpr int P = TypeParam::P;
  SpeakerPair<T, P> pair(7.0f, 9.0f, T(-4), T(8));
  std::mt19937 random(9);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<T> x(3000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<T>(value(random) * (i % 700 < 50 ? 400.0 : 0.5));
  std::vector<T> y = x;
  const int32_t lengths[] = {1, 63, 64, 65, 128, 129, 0, 300, 2, 191};
  size_t at = 0;
  for (size_t k = 0; at < y.size(); ++k) {
    const int32_t n = std::min<int32_t>(lengths[k % std::size(lengths)], static_cast<int32_t>(y.size() - at));
    qelSpeakerRun<T, P>::run(pair.b, pair.bassB, pair.trebleB, y.data() + at, n, 0);
    at += static_cast<size_t>(n);
  }
  for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], pair.step(x[i], 0)) << i;
}
