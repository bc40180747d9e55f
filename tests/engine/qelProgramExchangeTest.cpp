#include "engine/preset/qelBankRecords.h"
#include "engine/qelParamCodes.h"
#include "engine/qelFileChooser.h"
#include "framework/qelShiftKey.h"
#include "qelPresetTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

constexpr int32_t kGain = kTestGainCore;
constexpr int32_t kAnswerYes = 0x2;
constexpr int32_t kAnswerNo = 0x8;

// Answers each file choice from a queue (cancelled when empty) and records the requests.
class ScriptedChooser : public qelFileChooser {
 public:
  ScriptedChooser() { qelInstallFileChooser(this); }
  ~ScriptedChooser() override { qelInstallFileChooser(nullptr); }
  std::string choose(qelGenericGUI*, Mode mode, const std::string& extension, const std::string& caption) override {
    requests.push_back((mode == Mode::Save ? "save " : "open ") + extension + " " + caption);
    if (paths.empty()) return std::string();
    std::string p = paths.front();
    paths.pop_front();
    return p;
  }
  std::deque<std::string> paths;
  std::vector<std::string> requests;
};

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <typename Prec>
class ProgramExchange : public qelPresetEngineFixture<Prec> {
 protected:
  void SetUp() override {
    qelPresetEngineFixture<Prec>::SetUp();
    folder = qelTestMakeTempDir("exchange");
    this->build({kGain});
    this->engine->m_chain[0]->setFloat(qelParamCode::kMix, 21.0f);
    ASSERT_EQ(this->engine->savePresetToBank("Bank", 0, "Lead/Solo", -1), 0);
    ASSERT_TRUE(this->engine->setBank(0));
    this->engine->loadProgram(0);
  }
  ScriptedChooser chooser;
  qelTestMessagePresenter boxes;
  std::string folder;
};
TYPED_TEST_SUITE(ProgramExchange, qelPrecisions);

TYPED_TEST(ProgramExchange, ExportTakesTheTagAsExtension) {
  auto& e = *this->engine;
  this->chooser.paths = {this->folder + "/mine.txt", this->folder + "/plain"};
  EXPECT_TRUE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/mine.Keloprogram"));
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/plain.Keloprogram"));
  EXPECT_FALSE(std::filesystem::exists(this->folder + "/mine.txt"));
  EXPECT_EQ(this->chooser.requests[0], "save Keloprogram Exporting program ID 0...");
  EXPECT_FALSE(e.exportProgram("Keloprogram"));  // cancelled
}

TYPED_TEST(ProgramExchange, ExportWithoutProgramAsksNothing) {
  auto& e = *this->engine;
  e.setPreset(nullptr, 0, false);
  EXPECT_FALSE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(this->chooser.requests.empty());
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(this->boxes.shown[0].text.rfind("The export function saves the preset currently selected", 0), 0u);
}

TYPED_TEST(ProgramExchange, ImportRoundTripIntoANewPositionOrOverTheCurrent) {
  auto& e = *this->engine;
  const std::string file = this->folder + "/p.Keloprogram";
  this->chooser.paths = {file, file, file};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  this->boxes.answers = {kAnswerNo, kAnswerYes};
  EXPECT_EQ(e.importProgram("Keloprogram"), 1);
  EXPECT_EQ(this->chooser.requests[1], "open Keloprogram Importing program as new ID -1...");
  EXPECT_EQ(e.getProgramName(1), "Lead/Solo");
  EXPECT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 2);
  e.loadProgram(1);
  float mix = 0;
  e.m_chain[0]->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 21.0f);
}

struct BadFileCase {
  const char* name;
  int64_t keep;       // bytes of the exported file kept (-1 all)
  int32_t version;    // written over the version word
  int64_t length;     // written over the chunk length (-2 keep)
  const char* box;    // expected message, null for none
};

const BadFileCase kBadFiles[] = {
    {"ShortHeader", 519, 1, -2, nullptr},
    {"OtherVersion", -1, 2, -2, "Wrong file format version."},
    {"LengthZero", -1, 1, 0, "File is corrupt."},
    {"LengthNegative", -1, 1, -5, "File is corrupt."},
    {"LengthPastTheEnd", -1, 1, 100000, "File is corrupt."},
    {"CutChunk", 600, 1, -2, "File is corrupt."},
};

TYPED_TEST(ProgramExchange, BadProgramFilesAreRefused) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.Keloprogram";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  const std::vector<uint8_t> bytes = fileBytes(good);
  ASSERT_GT(bytes.size(), 600u);
  for (const BadFileCase& c : kBadFiles) {
    std::vector<uint8_t> bad = bytes;
    if (c.keep >= 0) bad.resize(static_cast<size_t>(c.keep));
    if (bad.size() >= 520) {
      std::memcpy(bad.data(), &c.version, 4);
      if (c.length != -2) {
        const auto l = static_cast<int32_t>(c.length);
        std::memcpy(bad.data() + 516, &l, 4);
      }
    }
    const std::string path = this->folder + "/" + c.name + ".Keloprogram";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                static_cast<std::streamsize>(bad.size()));
    this->boxes.shown.clear();
    this->boxes.answers = {kAnswerNo};
    this->chooser.paths = {path};
    EXPECT_EQ(e.importProgram("Keloprogram"), -1) << c.name;
    EXPECT_EQ(e.getCurrentBankProgramCount(), 1) << c.name;
    const size_t expectedBoxes = 1u + (c.box ? 1u : 0u);  // the replace question comes first
    ASSERT_EQ(this->boxes.shown.size(), expectedBoxes) << c.name;
    if (c.box) {
      EXPECT_EQ(this->boxes.shown[1].text, c.box) << c.name;
    }
  }
}

TYPED_TEST(ProgramExchange, BankExportWholeOrProgramByProgram) {
  auto& e = *this->engine;
  this->chooser.paths = {this->folder + "/mine.bank", this->folder + "/mine.bank"};
  EXPECT_TRUE(e.exportBank());
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/mine.bank"));
  qelSetShiftKeyDown(true);
  EXPECT_TRUE(e.exportBank());
  qelSetShiftKeyDown(false);
  // The separator in the program name never leaves the chosen folder.
  size_t programFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(this->folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("mine_00_", 0) == 0 && entry.path().extension() == ".Keloprogram") ++programFiles;
  }
  EXPECT_EQ(programFiles, 1u);
  EXPECT_EQ(this->chooser.requests[0], "save bank Exporting bank ID 0...");
  EXPECT_TRUE(e.exportBank());  // cancelled is still true
}

TYPED_TEST(ProgramExchange, BankImportBecomesTheCurrentBank) {
  auto& e = *this->engine;
  this->chooser.paths = {this->folder + "/mine.bank", this->folder + "/mine.bank"};
  ASSERT_TRUE(e.exportBank());
  EXPECT_TRUE(e.importBank());
  EXPECT_EQ(e.getCurrentBank(), 1);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 1);
  EXPECT_EQ(this->chooser.requests[1], "open bank Importing bank");
}

TYPED_TEST(ProgramExchange, HostBankImages) {
  auto& e = *this->engine;
  std::vector<uint8_t> image;
  EXPECT_TRUE(e.getBankData(image));
  EXPECT_EQ(image.size(), std::filesystem::file_size(qelTestDataDir() + "/banks/0.bank"));
  struct Case {
    const char* name;
    size_t size;
    int32_t version;
    bool accepted;
  };
  const Case cases[] = {{"Short", 1031, 2, false}, {"OldVersion", 1032, 1, false}, {"Current", 1032, 2, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> data(c.size, 0);
    std::memcpy(data.data(), &c.version, 4);
    EXPECT_EQ(e.setBankData(data.data(), static_cast<int32_t>(data.size())), c.accepted) << c.name;
  }
  e.deleteBank("");  // the last bank is emptied, not removed
  EXPECT_TRUE(e.getBankData(image));
  EXPECT_EQ(image.size(), sizeof(qelBankHeader));
  typename TestFixture::Engine fresh(&this->host);  // no current bank
  EXPECT_TRUE(fresh.getBankData(image));
  EXPECT_TRUE(image.empty());
}

}  // namespace
