#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscMainGuiFactory.h"
#include "qelPresetTestKit.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelLockProbePresenter.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestStored.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

constexpr int32_t kGain = kTestGainCore;

template <typename Prec>
class ProgramBank : public qelPresetEngineFixture<Prec> {
 protected:
  float mixOf(int32_t index) {
    float v = -1;
    this->engine->m_chain[index]->getFloat(qelParamCode::kMix, &v);
    return v;
  }
  // Saves the current chain as a new program of bank 0 and makes bank 0 current.
  int32_t saveNew(const std::string& name) {
    const int32_t id = this->engine->savePresetToBank("", 0, name, -1);
    this->engine->setBank(0);
    return id;
  }
};
TYPED_TEST_SUITE(ProgramBank, qelPrecisions);

TYPED_TEST(ProgramBank, FirstSaveIntoAFreshDataDirectoryCreatesTheBank) {
  auto& e = *this->engine;
  qelTestMessagePresenter boxes;
  EXPECT_EQ(e.getCurrentBank(), -1);
  this->build({kGain});
  ASSERT_EQ(e.savePresetToBank("", 0, "First", -1), 0);
  EXPECT_TRUE(std::filesystem::exists(qelTestDataDir() + "/banks/0.bank"));
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_TRUE(e.setBank(0));
  EXPECT_EQ(e.getCurrentBankProgramCount(), 1);
  EXPECT_EQ(e.getProgramName(0), "First");
  EXPECT_EQ(this->saveNew("Second"), 1);
  EXPECT_TRUE(boxes.shown.empty());
}

// Two modules that meet the same thing in one store (two instances of one plug-in whose
// state the record cannot keep) say it once; other texts keep their order.
TYPED_TEST(ProgramBank, LikeMessagesHeldTogetherAreShownOnce) {
  auto& e = *this->engine;
  qelTestMessagePresenter boxes;
  e.holdMessages();
  e.postMessage(kQelBoxOkWarning, "the same");
  e.postMessage(kQelBoxOkWarning, "another");
  e.postMessage(kQelBoxOkWarning, "the same");
  e.postMessage(kQelBoxOkError, "the same");
  EXPECT_TRUE(boxes.shown.empty()) << "held";
  e.releaseMessages();
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, "the same");
  EXPECT_EQ(boxes.shown[1].text, "another");
  EXPECT_EQ(boxes.shown[2].text, "the same");
  EXPECT_EQ(boxes.shown[2].style, kQelBoxOkError) << "another kind of box is another message";
}

TYPED_TEST(ProgramBank, SaveWithoutAnyBankCreatesTheFirstAndSelectsIt) {
  auto& e = *this->engine;
  qelTestMessagePresenter boxes;
  this->build({kGain});
  ASSERT_EQ(e.getCurrentBank(), -1);
  EXPECT_EQ(e.savePresetToBank("", -1, "New program", -1), 0);
  EXPECT_EQ(e.getCurrentBank(), 0);
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getProgramName(0), "New program");
  EXPECT_TRUE(boxes.shown.empty());
}

// A program is current only in the bank it is stored in, and every load asks the header
// to show it: a save then always stores into the program the lists show.
TYPED_TEST(ProgramBank, TheStoredOrLoadedProgramIsCurrentInItsOwnBankAndShown) {
  auto& e = *this->engine;
  qelTestMessagePresenter boxes;
  this->build({kGain});
  ASSERT_EQ(e.newBank(), 0);
  ASSERT_EQ(e.newBank(), 1);
  ASSERT_EQ(e.getCurrentBank(), 1);
  struct Row {
    const char* what;
    int32_t bank, program;  // stored into; -1 bank: none, the engine makes one
    int32_t currentBank, currentProgram;
  };
  for (const Row& r : {Row{"into the current bank", 1, -1, 1, 0}, Row{"into another bank", 0, -1, 0, 0},
                       Row{"into another bank again", 1, 5, 1, 5}, Row{"into no bank", -1, -1, 2, 0}}) {
    EXPECT_EQ(e.savePresetToBank("", r.bank, r.what, r.program), r.currentProgram) << r.what;
    EXPECT_EQ(e.getCurrentBank(), r.currentBank) << r.what;
    EXPECT_EQ(e.getCurrentProgramId(), r.currentProgram) << r.what;
    EXPECT_EQ(e.getProgramName(r.currentProgram), r.what);
  }
  // A MIDI program change loads a program of the current bank: the header is asked to
  // show it, as after a load from the list.
  ASSERT_TRUE(e.setBank(1));
  const int repaints = this->notifier.headerRepaints;
  EXPECT_TRUE(e.receiveMidi(0xC0, 0, 0));
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_GT(this->notifier.headerRepaints, repaints);
  EXPECT_TRUE(boxes.shown.empty());
}

TYPED_TEST(ProgramBank, LoadProgramRestoresTheStoredChain) {
  auto& e = *this->engine;
  this->build({kGain, kTestAmpCore});
  e.m_chain[0]->setFloat(qelParamCode::kMix, 33.0f);
  ASSERT_EQ(this->saveNew("Stored"), 0);
  e.m_chain[0]->setFloat(qelParamCode::kMix, 1.0f);
  e.insertModuleLast(kGain);
  EXPECT_TRUE(e.loadProgram(0));
  EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain", "test_amp"}));
  EXPECT_EQ(this->mixOf(0), 33.0f);
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getCurrentProgramName(), "Stored");
}

TYPED_TEST(ProgramBank, UnreadableProgramSelectsNone) {
  auto& e = *this->engine;
  this->build({kGain});
  ASSERT_EQ(this->saveNew("Stored"), 0);
  e.loadProgram(0);
  ASSERT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_TRUE(e.loadProgram(7));
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_EQ(e.getCurrentProgramName(), "<EMPTY>");
  // A save now takes a free position and keeps the stored program.
  EXPECT_EQ(e.savePresetToBank("", 0, "Empty", -1), 1);
  EXPECT_EQ(e.getProgramName(0), "Stored");
}

TYPED_TEST(ProgramBank, CancelledLoadChangesNothing) {
  auto& e = *this->engine;
  this->build({kGain});
  EXPECT_TRUE(e.loadProgram(-1));
  EXPECT_EQ(e.getModuleCount(), 1);
}

TYPED_TEST(ProgramBank, DeleteAndClear) {
  auto& e = *this->engine;
  this->build({kGain});
  ASSERT_EQ(this->saveNew("Stored"), 0);
  e.loadProgram(0);
  EXPECT_TRUE(e.resetProgram(true));  // clear only
  EXPECT_EQ(e.getModuleCount(), 0);
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 1);
  EXPECT_TRUE(e.resetProgram(false));
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 0);
  this->build({kGain});
  EXPECT_FALSE(e.resetProgram(false));  // nothing selected: the chain is emptied all the same
  EXPECT_EQ(e.getModuleCount(), 0);
}

template <typename T, int P>
class ManagerSwapEngine : public qelTestEngine<T, P> {
 public:
  using qelTestEngine<T, P>::qelTestEngine;
  using qelcGenericNative<T, P>::m_pPresetManager;
};

TYPED_TEST(ProgramBank, DeleteInAReadOnlyBankKeepsProgramAndChain) {
  qelTestMessagePresenter boxes;
  ManagerSwapEngine<typename TypeParam::type, TypeParam::precision> e(&this->host);
  e.postCtor(-1, -1);
  e.insertModuleLast(kGain);
  ASSERT_EQ(e.savePresetToBank("", 0, "Factory", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  e.loadProgram(0);
  ASSERT_EQ(e.getModuleCount(), 1);
  qelPresetManager* shared = e.m_pPresetManager;
  qelPresetManager factory(1);  // bank 0 is read-only to this store
  factory.buildCache();
  e.m_pPresetManager = &factory;
  EXPECT_FALSE(e.resetProgram(false));
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getModuleCount(), 1);
  EXPECT_EQ(factory.getPresetsInBank(0), 1);
  EXPECT_EQ(boxes.shown.size(), 1u);
  e.m_pPresetManager = shared;
}

TYPED_TEST(ProgramBank, ReadOnlyBankRefusalsShowTheirBoxWithTheEngineFree) {
  ManagerSwapEngine<typename TypeParam::type, TypeParam::precision> e(&this->host);
  e.postCtor(-1, -1);
  e.insertModuleLast(kGain);
  ASSERT_EQ(e.savePresetToBank("", 0, "Factory", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  e.loadProgram(0);
  qelPresetManager* shared = e.m_pPresetManager;
  qelPresetManager factory(1);  // bank 0 is read-only to this store
  factory.buildCache();
  e.m_pPresetManager = &factory;
  qelLockProbePresenter boxes(e.getLock());
  const struct {
    const char* name;
    void (*run)(decltype(e)&);
  } rows[] = {
      {"DeleteProgram", [](decltype(e)& x) { x.resetProgram(false); }},
      {"DeleteBank", [](decltype(e)& x) { x.deleteBank(""); }},
  };
  for (const auto& row : rows) {
    boxes.lockFree.clear();
    row.run(e);
    ASSERT_EQ(boxes.lockFree.size(), 1u) << row.name;
    EXPECT_TRUE(boxes.lockFree[0]) << row.name;
  }
  EXPECT_EQ(factory.getPresetsInBank(0), 1);
  e.m_pPresetManager = shared;
}

TYPED_TEST(ProgramBank, BankSelectionAndCreation) {
  auto& e = *this->engine;
  EXPECT_FALSE(e.setBank(0));
  EXPECT_EQ(e.newBank(), 0);
  EXPECT_EQ(e.getCurrentBank(), 0);
  EXPECT_EQ(e.newBank(), 1);
  EXPECT_EQ(e.getCurrentBank(), 1);
  this->build({kGain});
  ASSERT_EQ(e.savePresetToBank("", 1, "P", -1), 0);
  EXPECT_TRUE(e.setBank(1));
  EXPECT_EQ(e.getCurrentProgramId(), 0);  // the same bank keeps its program
  EXPECT_TRUE(e.setBank(0));
  EXPECT_EQ(e.getCurrentProgramId(), -1);
  EXPECT_FALSE(e.setBank(9));
  EXPECT_EQ(e.getCurrentBank(), 0);
  e.deleteBank("");
  // Bank 1 comes back holding the program that plays, unchanged: it is shown again.
  EXPECT_EQ(e.getCurrentBank(), 1);
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_FALSE(std::filesystem::exists(qelTestDataDir() + "/banks/0.bank"));
}

// Bank NEW that can make no bank says why in one box and changes nothing: every number
// taken, or a bank file that cannot be written (a plain file where the banks folder goes).
TYPED_TEST(ProgramBank, BankNewThatMakesNoBankSaysWhy) {
  auto& e = *this->engine;
  const std::string banks = qelTestDataDir() + "/banks";
  {
    std::ofstream(banks) << "not a folder";
    qelTestMessagePresenter boxes;
    EXPECT_EQ(e.newBank(), -1);
    EXPECT_EQ(e.getCurrentBank(), -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_EQ(text.rfind("No new bank was made.\n\nIts file could not be written:\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n(" + banks + "/0.bank)"), std::string::npos) << text;
    std::filesystem::remove(banks);
  }
  std::filesystem::create_directories(banks);
  for (int id = 0; id < 256; ++id) std::ofstream(banks + "/" + std::to_string(id) + ".bank") << "";
  qelTestMessagePresenter boxes;
  EXPECT_EQ(e.newBank(), -1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "No new bank was made.\n\nEvery bank number from 0 to 255 is taken.\nDelete a bank you no longer need to "
            "make room for a new one.");
  EXPECT_FALSE(std::filesystem::exists(banks + "/256.bank"));
  // Made, it says nothing.
  std::filesystem::remove(banks + "/7.bank");
  boxes.shown.clear();
  EXPECT_EQ(e.newBank(), 7);
  EXPECT_TRUE(boxes.shown.empty());
}

TYPED_TEST(ProgramBank, LoadLogsTheEstimatedLoad) {
  auto& e = *this->engine;
  const double cost = 0.011 * 1e6 / e.getInternalSampleRate() / 2.0;  // two modules share 1.10 %
  {
    std::ofstream out(qelTestDataDir() + "/performance.ini", std::ios::binary);
    char line[128];
    std::snprintf(line, sizeof line, "test_gain mono = %.6f\r\ntest_gain stereo = %.6f\r\n", cost, cost);
    out << line;
  }
  e.loadModuleCosts();
  this->build({kGain, kGain});
  ASSERT_EQ(this->saveNew("Measured"), 0);
  qelTestLogRecorder log;
  e.loadProgram(0);
  bool found = false;
  for (const auto& row : log.rows())
    found |= qelTestLogRecorder::messageOf(row.html) == "Estimated CPU load for this preset is 1.10 %";
  EXPECT_TRUE(found);
}

TYPED_TEST(ProgramBank, BenchmarkResultsApplyFromTheNextEngine) {
  const std::string path = qelTestDataDir() + "/performance.ini";
  qelTestWriteFile(path, "test_gain mono = 5.0\r\ntest_gain stereo = 9.0\r\n");
  typename TestFixture::Engine e(&this->host);
  e.postCtor(-1, -1);
  // The benchmark runs only under a main window; it never reaches into it here.
  e.m_pGUI = reinterpret_cast<qelGenericGUI*>(&this->host);
  e.benchmarkModules();
  e.m_pGUI = nullptr;
  EXPECT_EQ(qelTestReadFile(path).find("test_gain mono = 5.0"), std::string::npos);  // measured anew
  const qelModuleCost* kept = e.getModuleCosts().find("test_gain");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->mono, 5.0);
  EXPECT_EQ(kept->stereo, 9.0);

  typename TestFixture::Engine next(&this->host);
  next.postCtor(-1, -1);
  const qelModuleCost* measured = next.getModuleCosts().find("test_gain");
  ASSERT_NE(measured, nullptr);
  EXPECT_GE(measured->mono, 0.0);
  EXPECT_LT(measured->mono, 5.0);
}

// A program change reads a bank file and rebuilds the chain: the audio thread, which
// checks the mute before it takes the lock, must not find the lock already taken.
template <typename T, int P>
class LoadProbeEngine : public qelTestEngine<T, P> {
 public:
  using qelTestEngine<T, P>::qelTestEngine;
  bool loadProgram(int32_t program) override {
    bool free = false;
    std::thread([&] {
      std::unique_lock<std::recursive_mutex> lock(*this->getLock(), std::try_to_lock);
      free = lock.owns_lock();
    }).join();
    lockFreeAtLoad.push_back(free);
    return qelTestEngine<T, P>::loadProgram(program);
  }
  std::vector<bool> lockFreeAtLoad;
};

TYPED_TEST(ProgramBank, MidiProgramChangeLoadsWithTheEngineLockFree) {
  LoadProbeEngine<typename TypeParam::type, TypeParam::precision> e(&this->host);
  e.postCtor(-1, -1);
  e.insertModuleLast(kGain);
  ASSERT_EQ(e.savePresetToBank("", 0, "First", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  e.deleteModule(e.m_chain[0]);
  ASSERT_EQ(e.getModuleCount(), 0);
  EXPECT_TRUE(e.receiveMidi(0xC0, 0, 0));
  ASSERT_EQ(e.lockFreeAtLoad.size(), 1u);
  EXPECT_TRUE(e.lockFreeAtLoad[0]);
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getModuleCount(), 1);
}

TYPED_TEST(ProgramBank, MessagesOfALoadShowAfterTheLockAndDropProgramChanges) {
  auto& e = *this->engine;
  // A stored program whose record is newer than the module raises a box.
  qelChunkBuilder b;
  std::vector<uint8_t> plain(200, 0);
  qelPresetKeyStore keys;
  keys.loadFolder(qelShippedKeyFolder());
  qelRSA rsa;
  rsa.setPrivateKey(keys.findPrivateKey(1));
  b.addRawModule("test_gain", 200, rsa.encipherBlocks(plain.data(), 200));
  ASSERT_EQ(qelTestStored(e.getPresetManager()->store("", 0, "Newer", 0, b.bytes.data(),
                                                     static_cast<int32_t>(b.bytes.size()))),
            0);
  ASSERT_TRUE(e.setBank(0));

  class Probe : public qelTestMessagePresenter {
   public:
    explicit Probe(typename TestFixture::Engine& engine) : m_engine(engine) {}
    int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
      // Another thread can take the engine lock: this box is not shown under it.
      std::thread other([&] {
        std::unique_lock<std::recursive_mutex> lock(*m_engine.getLock(), std::try_to_lock);
        lockFree = lock.owns_lock();
      });
      other.join();
      m_engine.receiveMidi(0xC0, 3, 0);  // arrives while the box is open
      return qelTestMessagePresenter::showModal(text, caption, style);
    }
    typename TestFixture::Engine& m_engine;
    bool lockFree = false;
  } probe(e);
  e.receiveMidi(0xC0, 0, 0);
  ASSERT_EQ(probe.shown.size(), 1u);
  EXPECT_TRUE(probe.lockFree);
  EXPECT_EQ(e.loadedPrograms, (std::vector<int32_t>{0}));
  EXPECT_EQ(e.getCurrentProgramId(), 0);
  EXPECT_EQ(e.getModuleCount(), 1);
}

}  // namespace

namespace {

// While the Tweak dialog is open its editors point into the chain's records: a program
// change or a preset chunk must not replace the chain until it has closed.
TYPED_TEST(ProgramBank, LoadsWaitWhileTheTweakDialogIsOpen) {
  auto& e = *this->engine;
  qelTestLogRecorder log;
  this->build({kGain});
  ASSERT_EQ(e.savePresetToBank("", 0, "First", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(e.getPreset(chunk));
  e.deleteModule(e.m_chain[0]);
  ASSERT_EQ(e.getModuleCount(), 0);

  ASSERT_TRUE(e.beginTweak());
  EXPECT_FALSE(e.beginTweak()) << "one Tweak dialog at a time";
  EXPECT_TRUE(e.receiveMidi(0xC0, 0, 0));
  EXPECT_TRUE(e.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), false));
  EXPECT_EQ(e.getModuleCount(), 0) << "the chain the editors point into stays";
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "Program change waits until the Tweak dialog has closed"), 1);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "A preset waits until the Tweak dialog has closed"), 1);

  e.endTweak();
  EXPECT_EQ(e.getModuleCount(), 1) << "both loads ran after closing, in order";
  EXPECT_EQ(e.getCurrentProgramId(), -1) << "the chunk came last and is not a bank program";
  EXPECT_TRUE(e.beginTweak());
  e.endTweak();
  EXPECT_TRUE(e.receiveMidi(0xC0, 0, 0));
  EXPECT_EQ(e.getCurrentProgramId(), 0) << "closed again: loads run at once";
}

// The engine's Tweak hook: a program change that arrives while the dialog runs is
// loaded only after the dialog has returned, and a second request is refused.
class TweakDialogStandIn : public II_miscMainGuiFactory {
 public:
  std::function<void()> whileOpen;
  int runs = 0;
  qelGenericGUI* createMainGUI(II_miscNativeAccess&, wxWindow*) override { return nullptr; }
  bool setUpMainGUI(qelGenericGUI*) override { return false; }
  void destroyMainGUI(qelGenericGUI*) override {}
  void refreshMainGUI(qelGenericGUI*) override {}
  void runModuleTweak(II_miscCoreAccess&) override {
    ++runs;
    whileOpen();
  }
};

TYPED_TEST(ProgramBank, AProgramChangeDuringTheTweakDialogLoadsAfterItCloses) {
  auto& e = *this->engine;
  this->build({kGain});
  ASSERT_EQ(e.savePresetToBank("", 0, "First", -1), 0);
  ASSERT_TRUE(e.setBank(0));
  this->build({kGain});
  ASSERT_EQ(e.getModuleCount(), 2);
  TweakDialogStandIn gui;
  II_miscMainGuiFactory* previous = qelInstallMainGuiFactory(&gui);
  II_miscCoreAccess* tweaked = e.m_chain[1];
  int countWhileOpen = -1;
  gui.whileOpen = [&] {
    e.receiveMidi(0xC0, 0, 0);
    e.openModuleTweak(tweaked);  // refused: one at a time
    countWhileOpen = e.getModuleCount();
  };
  e.openModuleTweak(tweaked);
  qelInstallMainGuiFactory(previous);
  EXPECT_EQ(gui.runs, 1);
  EXPECT_EQ(countWhileOpen, 2) << "the module the editors point into stayed in the chain";
  EXPECT_EQ(e.getModuleCount(), 1) << "the program loaded once the dialog closed";
  EXPECT_EQ(e.getCurrentProgramId(), 0);
}

}  // namespace
