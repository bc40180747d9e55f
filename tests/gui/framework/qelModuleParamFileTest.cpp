// Module parameter files: names, the record's length, round trips and refusals, and a
// panel's save and load through the file selector.

#include "gui/framework/panel/qelModuleParamFile.h"
#include "gui/framework/fileselector/qelFileSelectorModel.h"
#include "engine/qelParamCodes.h"

#include "engine/qelEngineTestKit.h"
#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/qelFileSelectorTestKit.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "gui/framework/qelMainGuiTestKit.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Checks the saving and loading of a module's parameter record at three levels. The fixture tests
// take a record from getPreset, pass it to save, and read it back with load, which accepts a file
// only when its length equals the one the caller expects. The name tests tie withTypeExtension to
// the path the file selector chooses. The last test drives the same path through a real panel,
// answering its modal selector from a callback that has to be queued before the panel call that
// opens it.
void writeBytes(const std::string& path, size_t n) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(n, 'x');
}

// Gives each test an installed module registry, an engine, one module built on that engine, and a
// folder to write into. Tests that need a second module build it on the same engine.
class ModuleParamFile : public ::testing::Test {
 protected:
  void SetUp() override {
    qelInstallTestModules();
    engine = std::make_unique<qelTestEngine<float, 0>>(&host);
    module = std::make_unique<qelTestModule<float, 0>>(*engine);
    dir = qelTestDataDir();
  }
  void TearDown() override {
    // The module was built on the engine, so it has to go first. The registry is static state,
    // cleared so that the installed test modules do not carry over into the next test.
    module.reset();
    engine.reset();
    qelModuleRegistry::clearInstalled();
  }

  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the host outlives the engine even if TearDown did not reset it.
  qelFakeHost host;
  std::unique_ptr<qelTestEngine<float, 0>> engine;
  std::unique_ptr<qelTestModule<float, 0>> module;
  std::string dir;
};

}  // namespace

TEST(ModuleParamFileName, ExtensionIsAlwaysTheTypeName) {
  struct Row {
    const char* chosen;
    const char* expected;
  };
  // Only a dot inside the last path component starts an extension: the one in "a.b" is left alone,
  // and the leading dot of ".hidden" belongs to the name. A type already there in another case is
  // kept as typed, so "mine.FX_VOLUME" gains no second ending.
  const Row rows[] = {{"/d/mine", "/d/mine.fx_volume"},
                      {"/d/mine.txt", "/d/mine.fx_volume"},
                      {"/d/mine.fx_volume", "/d/mine.fx_volume"},
                      {"/d/a.b/mine", "/d/a.b/mine.fx_volume"},
                      {"/d/.hidden", "/d/.hidden.fx_volume"},
                      {"/d/mine.FX_VOLUME", "/d/mine.FX_VOLUME"}};
  for (const Row& r : rows) EXPECT_EQ(qelModuleParamFile::withTypeExtension(r.chosen, "fx_volume"), r.expected);
}

TEST_F(ModuleParamFile, SavedFileIsTheBlockPlusEightAndLoadsBack) {
  module->setFloat(qelParamCode::kMix, 0.25f);
  module->setEnabled(false);
  module->setChannels(1);
  const std::vector<uint8_t> record = module->getPreset(qelModuleParamFile::kRecordVersion);
  ASSERT_EQ(static_cast<int32_t>(record.size()), module->getChunkSize() + 8);
  const std::string path = dir + "/mine.test_gain";
  ASSERT_TRUE(qelModuleParamFile::save(path, record));
  EXPECT_EQ(std::filesystem::file_size(path), record.size());

  // A second module that never had these settings, so what it reports after setPreset can only
  // come from the file. Its own getPresetSize supplies the expected length, which must therefore
  // not depend on the settings of the module that saved.
  auto other = std::make_unique<qelTestModule<float, 0>>(*engine);
  std::vector<uint8_t> loaded;
  int64_t length = 0;
  ASSERT_EQ(qelModuleParamFile::load(path, other->getPresetSize(10), loaded, length), qelModuleParamFile::Load::Ok);
  EXPECT_EQ(loaded, record);
  other->setPreset(loaded.data(), static_cast<int32_t>(loaded.size()), 10);
  float mix = 0.0f;
  other->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 0.25f);
  // Starts as the opposite of the expected value, so a getBool that wrote nothing would fail the
  // check below.
  bool enabled = true;
  other->getBool(qelParamCode::kModuleOn, &enabled);
  EXPECT_FALSE(enabled) << "a file saved bypassed loads bypassed";
  EXPECT_EQ(other->getChannels(), 1) << "a file saved in mono loads mono";
}

TEST_F(ModuleParamFile, WrongLengthsAndMissingFilesAreRefused) {
  const int32_t expected = module->getPresetSize(10);
  // One byte short, one byte long and empty: the length has to match exactly, so a longer file is
  // not cut down to fit.
  for (int64_t size : {int64_t{expected} - 1, int64_t{expected} + 1, int64_t{0}}) {
    const std::string path = dir + "/bad" + std::to_string(size) + ".test_gain";
    writeBytes(path, static_cast<size_t>(size));
    // Filled beforehand to show that a refusal leaves the caller's buffer alone, while length,
    // starting at -1, still receives the real file size for use in a message.
    std::vector<uint8_t> record{1, 2, 3};
    int64_t length = -1;
    EXPECT_EQ(qelModuleParamFile::load(path, expected, record, length), qelModuleParamFile::Load::WrongLength);
    EXPECT_EQ(length, size);
    EXPECT_EQ(record, (std::vector<uint8_t>{1, 2, 3})) << "nothing read on a refusal";
  }
  // A missing file gives a different result from an empty one, which opens and is refused for its
  // length of 0.
  std::vector<uint8_t> record;
  int64_t length = 0;
  EXPECT_EQ(qelModuleParamFile::load(dir + "/missing.test_gain", expected, record, length),
            qelModuleParamFile::Load::CannotOpen);
}

TEST_F(ModuleParamFile, AFailedSaveReportsAndLeavesNoFile) {
  const std::vector<uint8_t> record = module->getPreset(10);
  // Several folder levels are missing here, more than save creates by itself.
  const std::string path = dir + "/no/such/folder/mine.test_gain";
  EXPECT_FALSE(qelModuleParamFile::save(path, record));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(qelModuleParamFile::save(dir + "/empty.test_gain", {}));
}

// A new user has no module settings folder: the first save makes it. Only that one
// folder is made; a save that still cannot write says why and leaves nothing behind.
TEST_F(ModuleParamFile, TheFirstSaveMakesTheFolderAndAFailedOneSaysWhy) {
  const std::vector<uint8_t> record = module->getPreset(10);
  std::ofstream(dir + "/afile") << "x";
  struct Row {
    const char* path;  // below the test folder
    bool saved;
    const char* reason;  // part of the reason of a failure
  };
  // The order matters, as the rows share one test folder: the second row has to create
  // "moduleparams" and the third then saves into the existing one. The first row lacks the parent
  // "fresh" as well, and the last has a plain file where a folder is needed.
  const Row rows[] = {{"/fresh/moduleparams/mine.test_gain", false, "No such file or directory"},
                      {"/moduleparams/mine.test_gain", true, ""},
                      {"/moduleparams/again.test_gain", true, ""},
                      {"/afile/mine.test_gain", false, "Not a directory"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const std::string path = dir + row.path;
    std::string failure;
    EXPECT_EQ(qelModuleParamFile::save(path, record, &failure), row.saved);
    if (row.saved) {
      EXPECT_EQ(std::filesystem::file_size(path), record.size());
      EXPECT_TRUE(failure.empty());
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_NE(failure.find(row.reason), std::string::npos) << failure;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/fresh")) << "a missing data folder is not made here";
}

// The selector lists module files without their type and gives a typed name the type, so
// the file it asks about before replacing is the one the save writes.
TEST(ModuleParamFileName, TheSelectorNamesTheFileTheSaveWrites) {
  const std::string dir = qelTestMakeTempDir("param-names");
  std::ofstream(dir + "/wide plate.reverb_2") << "x";
  std::ofstream(dir + "/Loud.REVERB_2") << "x";
  // Covers a bare name, the same name with trailing blanks, and a type typed in capitals, all of
  // which must find the existing files. The other three match nothing on disk and are accepted
  // without a question.
  const struct {
    const char* typed;
    qelFileSelectorModel::Verdict verdict;
  } rows[] = {{"wide plate", qelFileSelectorModel::Verdict::AskOverwrite},
              {"wide plate  ", qelFileSelectorModel::Verdict::AskOverwrite},
              {"Loud.REVERB_2", qelFileSelectorModel::Verdict::AskOverwrite},
              {"mine.txt", qelFileSelectorModel::Verdict::Accept},
              {"v1.2", qelFileSelectorModel::Verdict::Accept},
              {"new.reverb_2", qelFileSelectorModel::Verdict::Accept}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    qelFileSelectorModel selector;
    selector.m_bHideDefaultExtension = true;
    wxArrayString extensions;
    extensions.Add("reverb_2");
    selector.setUpModel(wxString::FromUTF8(dir), wxString(), extensions, false);
    EXPECT_EQ(selector.choose(wxString::FromUTF8(row.typed)), row.verdict);
    const std::string chosen = selector.m_chosenPath.utf8_string();
    // The chosen path must come out of withTypeExtension unchanged. For "mine.txt" that means the
    // selector has already dealt with the foreign ending, since the save would otherwise alter the
    // path.
    EXPECT_EQ(qelModuleParamFile::withTypeExtension(chosen, "reverb_2"), chosen);
  }
}

namespace {

// When the next file selector is open: lets `inspect` look at it, types the name and
// presses Ok (Cancel when the name is null).
void answerNextSelector(const char* name, std::function<void(qelFileSelector&)> inspect) {
  // The callback runs inside the selector's own modal loop, and queues itself again while no
  // selector is open yet. Whatever `inspect` captures by reference must live until then.
  wxTheApp->CallAfter([name, inspect]() {
    qelFileSelector* selector = qelModalFileSelector();
    if (selector == nullptr) return answerNextSelector(name, inspect);
    // Has to come before the answer, which ends the dialog and with it the state to look at.
    inspect(*selector);
    qelAnswerFileSelector(*selector, name);
  });
}

std::vector<std::string> listed(qelFileSelector& s) {
  std::vector<std::string> rows;
  for (long i = 0; i < s.list()->GetItemCount(); ++i) rows.push_back(s.list()->GetItemText(i).utf8_string());
  return rows;
}

}  // namespace

using ModulePanelFiles = qelMainGuiFixture;

// A new user's data folder has no module settings folder: the panel's save makes it, the
// load selector lists the file by its name alone, and that name typed loads it back.
TEST_F(ModulePanelFiles, SavedInAFreshDataFolderAndLoadedBackByTheNameAlone) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  const std::string folder = qelDataDir() + "/moduleparams";
  ASSERT_FALSE(std::filesystem::exists(folder));
  const std::string type = engine->m_chain[0]->getTypeName();
  engine->m_chain[0]->setFloat(qelParamCode::kMix, 0.25f);

  wxString title, info;
  // Queued first because OnSavePreset does not return until the selector has been answered.
  answerNextSelector("wide plate", [&](qelFileSelector& s) {
    title = s.GetTitle();
    info = s.infoShown();
  });
  wxCommandEvent save(wxEVT_MENU, XRCID("IDS_SAVE_PRESET"));
  panel->OnSavePreset(save);
  EXPECT_EQ(title, "Save module parameters");
  EXPECT_EQ(info, "Module settings files of type: *." + type);
  const std::string file = folder + "/wide plate." + type;
  ASSERT_TRUE(std::filesystem::exists(file)) << "the first save makes the folder";
  EXPECT_EQ(static_cast<int32_t>(std::filesystem::file_size(file)), engine->m_chain[0]->getPresetSize(10));
  EXPECT_TRUE(boxes.shown.empty());

  // Moves the value away from the saved 0.25, so that reading 0.25 at the end proves the load took
  // effect.
  engine->m_chain[0]->setFloat(qelParamCode::kMix, 0.75f);
  std::vector<std::string> rows;
  answerNextSelector("wide plate", [&](qelFileSelector& s) {
    title = s.GetTitle();
    rows = listed(s);
  });
  wxCommandEvent load(wxEVT_MENU, XRCID("IDS_LOAD_PRESET"));
  panel->OnLoadPreset(load);
  EXPECT_EQ(title, "Load module parameters");
  // The two trailing blanks are part of the row's text in the list, while the name typed above has
  // none.
  EXPECT_EQ(rows, (std::vector<std::string>{"wide plate  "})) << "listed without the type";
  float mix = 0.0f;
  engine->m_chain[0]->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 0.25f) << "loaded back by the name without the type";
  EXPECT_TRUE(boxes.shown.empty());
}
