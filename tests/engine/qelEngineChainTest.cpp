/*
 * Drives the engine's module chain through insertion, moving, replacement, deletion and teardown,
 * and checks after the edits that the chain order, the MIDI map and the notifier's refreshes
 * agree. Modules of one type look alike, so tests write a number into a module's mix, and often
 * the same number into its map entry, then read both back to see where each one went. The typed
 * tests run once for each precision in the suite, while the two table-driven tests fix one
 * precision and set up their fixture by hand. Creation and teardown order is read from a shared
 * event list, which must be cleared after the chain is built. The last part checks that an edit
 * reads its option before it takes the engine lock.
 */
#include "qelEngineTestKit.h"

#include "engine/qelParamCodes.h"
#include "engine/utl_splitter_a.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

namespace pc = qelParamCode;

// These are indices into the list getModuleCoreList returns, so they serve both for inserting a
// module and for changing its record, as the creation test does.
constexpr int32_t kGain = kTestGainCore;
constexpr int32_t kAmp = kTestAmpCore;
constexpr int32_t kMerge = kTestMergeCore;

template <typename Prec>
class EngineChain : public qelEngineFixture<Prec> {
 protected:
  // Marks each chain module by its mix value so moves can be followed.
  void tagModules() {
    // The tag is the module's place at this moment and is not renewed by later edits, so it goes
    // on naming the original place. A module inserted afterwards carries its own default mix.
    for (size_t i = 0; i < this->engine->m_chain.size(); ++i)
      this->engine->m_chain[i]->setFloat(qelParamCode::kMix, static_cast<float>(i));
  }
  // Reads the tags in present chain order. A read that leaves the value alone shows up as -1,
  // which no tag uses.
  std::vector<float> tags() {
    std::vector<float> out;
    for (auto* m : this->engine->m_chain) {
      float v = -1;
      m->getFloat(qelParamCode::kMix, &v);
      out.push_back(v);
    }
    return out;
  }
  // Gives the code-141 entry of every module its tag as MIDI number.
  void tagMap() {
    // With the MIDI number equal to the tag, a map entry can be matched to its module even after
    // the edit has renumbered iModule.
    for (size_t i = 0; i < this->engine->m_chain.size(); ++i)
      this->engine->setMidiMapping(static_cast<int32_t>(i), pc::kMix, 0xB0, static_cast<int32_t>(i));
  }
};
TYPED_TEST_SUITE(EngineChain, qelPrecisions);

TYPED_TEST(EngineChain, InsertPreparesAndMapsNewModule) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  EXPECT_EQ(e.getModuleCount(), 2);
  for (auto* m : e.m_chain) EXPECT_TRUE(m->isActive());
  // The steps, feature 1, the enable switch and the mix of each module, in insertion order.
  struct Mapped {
    // Only module and code are compared, since the MIDI fields play no part in which entries an
    // insertion adds.
    int32_t iModule;
    int32_t iCode;
    bool operator==(const Mapped&) const = default;
  };
  std::vector<Mapped> mapped;
  for (const auto& entry : e.m_midiMap) mapped.push_back({entry.iModule, entry.iCode});
  const std::vector<Mapped> expected = {{0, kTestSteps}, {0, pc::kFeature1}, {0, pc::kModuleOn}, {0, pc::kMix},
                                        {1, kTestSteps}, {1, pc::kFeature1}, {1, pc::kModuleOn}, {1, pc::kMix}};
  EXPECT_EQ(mapped, expected);
  // One refresh for each of the two insertions: mapping a new module's four parameters announces
  // nothing further.
  EXPECT_EQ(this->notifier.moduleRefreshes, 2);
}

TYPED_TEST(EngineChain, InsertAfterAndBeforeAPlacedModule) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  this->tagModules();
  // Traced by tags: {0, 1} becomes {0, 1, new} and then {new, 0, 1, new}. A new module's mix reads
  // 0, hence the expected 0, 0, 1, 0.
  e.insertModuleAfter(e.m_chain[1], kGain);   // after the last = last
  e.insertModuleBefore(e.m_chain[0], kGain);  // new first
  EXPECT_EQ(this->tags(), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(e.m_chain[1]->getChainRole(), 0);
}

TYPED_TEST(EngineChain, EditsWithForeignOrNullModuleDoNothing) {
  auto& e = *this->engine;
  this->build({kGain});
  // Built for the same engine but never put in its chain, so the edits have to look for it among
  // the placed modules and find it missing.
  qelTestModule<typename TypeParam::type, TypeParam::precision> stranger(e);
  const int refreshes = this->notifier.moduleRefreshes;
  e.insertModuleAfter(&stranger, kGain);
  e.insertModuleBefore(nullptr, kGain);
  e.deleteModule(&stranger);
  e.deleteModule(nullptr);
  e.replaceModule(&stranger, kGain);
  EXPECT_EQ(e.getModuleCount(), 1);
  EXPECT_EQ(this->notifier.moduleRefreshes, refreshes);
  // The two failures are told apart: -2 for a null pointer, -1 for a module that is not in the
  // chain.
  EXPECT_EQ(e.getModuleIndex(nullptr), -2);
  EXPECT_EQ(e.getModuleIndex(&stranger), -1);
}

// tags and mapByTag describe one move from both sides. For 0 to 3 the chain reads {1, 2, 3, 0};
// original module 0 is now at place 3 and module 1 at place 0, so mapByTag is {3, 0, 1, 2}.
struct MoveCase {
  const char* name;
  int32_t from;
  int32_t to;
  bool result;
  std::vector<float> tags;        // chain order after the move, by original index
  std::vector<int32_t> mapByTag;  // where each original module's map entry points
};

class EngineMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(EngineMoveTest, ChainAndMapFollowTheMove) {
  // One precision is enough here: the move touches only pointers and indices.
  struct Fixture : qelEngineFixture<qelPrecision<float, 0>> {
    // The fixture is used as a local object, and a test class cannot be instantiated without a
    // body. Since the framework does not run it, SetUp and TearDown are called by hand.
    void TestBody() override {}
  } f;
  f.SetUp();
  auto& e = *f.engine;
  for (int i = 0; i < 4; ++i) e.insertModuleLast(kGain);
  for (int i = 0; i < 4; ++i) {
    e.m_chain[i]->setFloat(qelParamCode::kMix, static_cast<float>(i));
    e.setMidiMapping(i, pc::kMix, 0xB0, i);
  }
  // An entry of the engine itself has module -1. A move renumbers modules, and this entry shows
  // that the renumbering passes it by.
  e.setMidiMapping(-1, pc::kOutputLevel, 0xB0, 9);
  const int refreshes = f.notifier.moduleRefreshes;
  const MoveCase& c = GetParam();
  EXPECT_EQ(e.moveModule(c.from, c.to), c.result);
  std::vector<float> tags;
  for (auto* m : e.m_chain) {
    float v = -1;
    m->getFloat(qelParamCode::kMix, &v);
    tags.push_back(v);
  }
  EXPECT_EQ(tags, c.tags);
  // An entry lost in the move leaves -99 here, which matches no expected place.
  std::vector<int32_t> byTag(4, -99);
  bool engineEntryKept = false;
  for (const auto& entry : e.m_midiMap) {
    // The MIDI number serves as the index, which holds only because each of the four modules was
    // given a number from 0 to 3 above.
    if (entry.iCode == pc::kMix && entry.iModule >= 0) byTag[entry.iMidiNumber] = entry.iModule;
    if (entry.iModule == -1 && entry.iCode == pc::kOutputLevel && entry.iMidiNumber == 9) engineEntryKept = true;
  }
  EXPECT_EQ(byTag, c.mapByTag);
  EXPECT_TRUE(engineEntryKept);
  // Moving a module to its own place succeeds but changes nothing, so it returns true without a
  // refresh. A rejected move gives no refresh either.
  const bool moved = c.result && c.from != c.to;
  EXPECT_EQ(f.notifier.moduleRefreshes, refreshes + (moved ? 1 : 0));
  f.TearDown();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EngineMoveTest,
    ::testing::Values(MoveCase{"FirstToLast", 0, 3, true, {1, 2, 3, 0}, {3, 0, 1, 2}},
                      MoveCase{"LastToFirst", 3, 0, true, {3, 0, 1, 2}, {1, 2, 3, 0}},
                      MoveCase{"SamePlace", 2, 2, true, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      MoveCase{"FromMinusOne", -1, 2, false, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      MoveCase{"ToMinusOne", 2, -1, false, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      MoveCase{"FromBeyondChain", 4, 0, false, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      MoveCase{"ToBeyondChain", 0, 7, false, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      MoveCase{"ToBelowMinusOne", 1, -5, false, {0, 1, 2, 3}, {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TYPED_TEST(EngineChain, DeleteRemovesModuleAndItsEntries) {
  auto& e = *this->engine;
  this->build({kGain, kGain, kGain});
  this->tagModules();
  this->tagMap();
  e.setMidiMapping(-1, pc::kInputLevel, 0xB0, 5);
  // Drops the events recorded while building, so that the list holds the deletion alone.
  qelTestEvents().clear();
  e.deleteModule(e.m_chain[1]);
  EXPECT_EQ(this->tags(), (std::vector<float>{0.0f, 2.0f}));
  EXPECT_EQ(qelTestEvents(), (std::vector<std::string>{"unprepare:test_gain", "delete:test_gain"}));
  for (const auto& entry : e.m_midiMap) {
    EXPECT_LT(entry.iModule, 2);
    // The module tagged 2 has moved down from place 2 to place 1, and its entry must follow: place
    // 1 now carries MIDI number 2. An entry still carrying 1 would belong to the deleted module.
    if (entry.iCode == pc::kMix && entry.iModule == 1) {
      EXPECT_EQ(entry.iMidiNumber, 2);
    }
  }
  EXPECT_TRUE(std::any_of(e.m_midiMap.begin(), e.m_midiMap.end(),
                          [](const qelParamMapEntry& x) { return x.iModule == -1 && x.iCode == pc::kInputLevel; }));
  // The second call deletes what was the last module, as it has become the first. With the chain
  // empty, only entries with a negative module number may remain.
  e.deleteModule(e.m_chain[0]);
  e.deleteModule(e.m_chain[0]);
  EXPECT_EQ(e.getModuleCount(), 0);
  for (const auto& entry : e.m_midiMap) EXPECT_LT(entry.iModule, 0);
}

TYPED_TEST(EngineChain, ReplaceKeepsPlaceAndFailedCreationKeepsOldModule) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  auto* old = e.m_chain[1];
  e.replaceModule(old, 99);  // no such core: nothing changes
  // Comparing the pointer shows that the old module itself is still there, not a new one of the
  // same type.
  EXPECT_EQ(e.m_chain[1], old);
  e.replaceModule(old, kAmp);
  EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain", "test_amp"}));
}

TYPED_TEST(EngineChain, MergeModuleBringsSplitterPair) {
  auto& e = *this->engine;
  this->build({kGain, kGain});
  // One insertion adds three modules in a row, the splitter pair and then the merge, which pushes
  // the second gain from place 1 to place 4.
  e.insertModuleAfter(e.m_chain[0], kMerge);
  EXPECT_EQ(this->chainNames(),
            (std::vector<std::string>{"test_gain", "utl_splitter_a", "utl_splitter_b", "test_merge", "test_gain"}));
  EXPECT_EQ(e.getModuleChainRole(1), 1);
  EXPECT_EQ(e.getModuleChainRole(2), 2);
  EXPECT_EQ(e.getModuleChainRole(3), 3);
  // Places outside the chain, beyond the end or negative, answer 0, as an ordinary module does.
  EXPECT_EQ(e.getModuleChainRole(9), 0);
  EXPECT_EQ(e.getModuleChainRole(-1), 0);
  // A splitter offers only its enable switch to the map.
  std::vector<int32_t> splitterCodes;
  for (const auto& entry : e.m_midiMap)
    if (entry.iModule == 1) splitterCodes.push_back(entry.iCode);
  EXPECT_EQ(splitterCodes, (std::vector<int32_t>{pc::kModuleOn}));
}

struct SplitterDeleteCase {
  const char* name;
  int32_t deleteAt;  // index in {gain, A, B, merge, gain}
  bool replace;
  std::vector<std::string> after;
};

class SplitterDeleteTest : public ::testing::TestWithParam<SplitterDeleteCase> {};

// The chain is {gain, A, B, merge, gain}. Removing any of the middle three removes all of them,
// and a replacement lands at place 1, where A stood, whichever of the three was named. Replacing
// the merge at place 3 therefore puts the amplifier two places earlier.
TEST_P(SplitterDeleteTest, EveryBranchModuleGoesTogether) {
  struct Fixture : qelEngineFixture<qelPrecision<double, 1>> {
    void TestBody() override {}
  } f;
  f.SetUp();
  auto& e = *f.engine;
  e.insertModuleLast(kGain);
  e.insertModuleLast(kGain);
  e.insertModuleAfter(e.m_chain[0], kMerge);
  const SplitterDeleteCase& c = GetParam();
  if (c.replace) {
    e.replaceModule(e.m_chain[c.deleteAt], kAmp);
  } else {
    e.deleteModule(e.m_chain[c.deleteAt]);
  }
  EXPECT_EQ(f.chainNames(), c.after);
  // Deleting a group shortens the chain from five modules to two, so an entry renumbered by one
  // place instead of three would point past the end.
  for (const auto& entry : e.m_midiMap) EXPECT_LT(entry.iModule, e.getModuleCount());
  f.TearDown();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitterDeleteTest,
    ::testing::Values(SplitterDeleteCase{"DeleteA", 1, false, {"test_gain", "test_gain"}},
                      SplitterDeleteCase{"DeleteB", 2, false, {"test_gain", "test_gain"}},
                      SplitterDeleteCase{"DeleteMerge", 3, false, {"test_gain", "test_gain"}},
                      SplitterDeleteCase{"ReplaceAKeepsPlace", 1, true, {"test_gain", "test_amp", "test_gain"}},
                      SplitterDeleteCase{"ReplaceBOnePlaceEarlier", 2, true, {"test_gain", "test_amp", "test_gain"}},
                      SplitterDeleteCase{"ReplaceMergeTwoEarlier", 3, true, {"test_gain", "test_amp", "test_gain"}},
                      SplitterDeleteCase{"DeleteOrdinaryKeepsPair", 4, false,
                                         {"test_gain", "utl_splitter_a", "utl_splitter_b", "test_merge"}}),
    [](const auto& info) { return std::string(info.param.name); });

TYPED_TEST(EngineChain, SplitterBlockDefaultsAndRestore) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  utl_splitter_a<T, P> splitter(*this->engine);
  // The 80-byte block starts with three floats of 50, bytes 0 to 11, and the remaining 68 bytes
  // are zero.
  const std::vector<uint8_t> block = splitter.OnGetPreset();
  ASSERT_EQ(block.size(), 80u);
  float words[3];
  std::memcpy(words, block.data(), 12);
  EXPECT_EQ(words[0], 50.0f);
  EXPECT_EQ(words[1], 50.0f);
  EXPECT_EQ(words[2], 50.0f);
  EXPECT_TRUE(std::all_of(block.begin() + 12, block.end(), [](uint8_t b) { return b == 0; }));
  std::vector<uint8_t> stored(80, 0);
  const float mix = 25.0f;
  std::memcpy(stored.data(), &mix, 4);
  EXPECT_EQ(splitter.OnSetPreset(stored.data(), 80), 1);
  EXPECT_EQ(splitter.OnGetPreset(), stored);
  // A null block of length 0 is accepted and brings the defaults back, so the 25 stored just
  // before does not linger.
  EXPECT_EQ(splitter.OnSetPreset(nullptr, 0), 1);
  EXPECT_EQ(splitter.OnGetPreset(), block);
  float f = 0;
  bool b = false;
  EXPECT_EQ(splitter.getFloat(pc::kMix, &f), 0);
  EXPECT_EQ(splitter.getBool(pc::kFeature1, &b), 0);
}

TYPED_TEST(EngineChain, CreationRejectsBadIndicesAndBlankRecords) {
  auto& e = *this->engine;
  EXPECT_EQ(e.createNewModule(static_cast<uint32_t>(kTestCoreCount), false), nullptr);
  // This is -1 seen as an unsigned index, the largest value there is, so it has to fail the upper
  // bound. The insertion of -1 below must come to nothing as well.
  EXPECT_EQ(e.createNewModule(0xFFFFFFFFu, false), nullptr);
  // A product type this build has no module for keeps its index and creates nothing.
  EXPECT_EQ(e.findCoreIndex("convolver"), 19);
  EXPECT_EQ(e.createNewModule(19u, false), nullptr);
  EXPECT_EQ(e.createNewModule("convolver"), nullptr);
  e.insertModuleLast(-1);
  EXPECT_EQ(e.getModuleCount(), 0);
  // A record with a name but no factory of this precision creates nothing.
  (*e.getModuleCoreList())[kAmp].floatFactory = nullptr;
  (*e.getModuleCoreList())[kAmp].doubleFactory = nullptr;
  // The record is still listed and its index is in range, so the missing factory alone decides the
  // result.
  EXPECT_EQ(e.createNewModule(static_cast<uint32_t>(kAmp), false), nullptr);
  e.deleteModuleFromStock("test_gain");
  EXPECT_EQ(e.findCoreIndex("test_gain"), -1);
  EXPECT_EQ(e.findCoreIndex(""), kGain);
  EXPECT_EQ(e.getModuleCoreCategory(""), 9999);
  EXPECT_EQ(e.createNewModule(static_cast<uint32_t>(kGain), false), nullptr);
  EXPECT_EQ(e.createNewModule(""), nullptr);
  EXPECT_EQ(e.createNewModule(nullptr), nullptr);
  e.deleteModuleFromStock("test_gain");  // already gone: nothing
  // Taking a type out of the stock does not shift the indices of the others, so an index such as
  // kMerge stays usable.
  EXPECT_EQ(e.findCoreIndex("test_merge"), kMerge);
  EXPECT_EQ(e.getModuleCount(), 0);
}

TYPED_TEST(EngineChain, LookupsByTypeNameAreExact) {
  auto& e = *this->engine;
  EXPECT_EQ(e.findModule("test_gain"), nullptr);
  this->build({kGain, kAmp, kAmp});
  // Two amplifiers are in the chain, and the search gives the one nearest the front.
  EXPECT_EQ(e.findModule("test_amp"), e.m_chain[1]);
  EXPECT_EQ(e.findModule("Test_amp"), nullptr);
  EXPECT_EQ(e.findCoreIndex("TEST_GAIN"), -1);
  EXPECT_EQ(e.getModuleCoreCategory("test_amp"), 4);
  EXPECT_EQ(e.getModuleCoreCategory("utl_splitter_a"), -1);
}

TYPED_TEST(EngineChain, NewAmplifierAsksForItsCabinet) {
  auto& e = *this->engine;
  e.insertModuleLast(kGain);
  EXPECT_TRUE(this->notifier.cabinetRequests.empty());
  e.insertModuleLast(kAmp);
  ASSERT_EQ(this->notifier.cabinetRequests.size(), 1u);
  EXPECT_EQ(this->notifier.cabinetRequests[0].module, e.m_chain[1]);
  EXPECT_EQ(this->notifier.cabinetRequests[0].impulse, "Brennix Collection/test.wav");
  // Modules restored by name never ask.
  auto* restored = e.createNewModule("test_amp");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(this->notifier.cabinetRequests.size(), 1u);
  // Creating a module by name does not place it in the chain, so the test owns it and has to
  // delete it.
  delete restored;
}

TYPED_TEST(EngineChain, TeardownDeletesFrontFirst) {
  this->build({kGain, kAmp});
  qelTestEvents().clear();
  // Destroys the engine. The event list lives outside it and can still be read, and it shows each
  // module unprepared and deleted before the next one is touched.
  this->engine.reset();
  EXPECT_EQ(qelTestEvents(), (std::vector<std::string>{"unprepare:test_gain", "delete:test_gain",
                                                        "unprepare:test_amp", "delete:test_amp"}));
}

TYPED_TEST(EngineChain, PreparationHooksRunOverTheChain) {
  auto& e = *this->engine;
  this->build({kGain, kAmp});
  qelTestEvents().clear();
  EXPECT_TRUE(e.prepareProcessing());  // already prepared: nothing
  EXPECT_TRUE(qelTestEvents().empty());
  EXPECT_TRUE(e.unprepareProcessing());
  EXPECT_TRUE(e.prepareProcessing());
  // The whole chain is unprepared before any module is prepared again, front to back both times.
  EXPECT_EQ(qelTestEvents(), (std::vector<std::string>{"unprepare:test_gain", "unprepare:test_amp",
                                                        "prepare:test_gain", "prepare:test_amp"}));
  EXPECT_EQ(e.m_iSkipProcessing.load(), 0);
}

}  // namespace

namespace {

// Reading the option file while holding the engine lock would stall the audio
// thread behind a file read: the chain edits read "auto select cabs" first.
template <typename T, int P>
class LockProbeEngine : public qelTestEngine<T, P> {
 public:
  using qelTestEngine<T, P>::qelTestEngine;
  bool readAutoSelectCabs() override {
    bool free = false;
    // The attempt needs a thread of its own: tried from the thread that may already hold the lock,
    // it could not tell whether another thread would be kept waiting.
    std::thread probe([&] {
      free = this->getLock()->try_lock();
      if (free) this->getLock()->unlock();
    });
    // Joining first makes the result complete before it is read, and guarantees that the probe has
    // released the lock again.
    probe.join();
    lockFreeAtRead.push_back(free);
    return qelTestEngine<T, P>::readAutoSelectCabs();
  }
  std::vector<bool> lockFreeAtRead;
};

TEST(EngineChainOptions, AutoSelectCabsIsReadOutsideTheLock) {
  qelInstallTestModules();
  qelFakeHost host;
  LockProbeEngine<float, 0> engine(&host);
  engine.postCtor(-1, -1);
  // The chain grows from {gain} to {gain, amp} to {gain, gain, amp}, so place 2 in the last edit
  // is the amplifier. Each of the four kinds of edit reads the option once, which gives four
  // entries.
  engine.insertModuleLast(kGain);
  engine.insertModuleAfter(engine.m_chain[0], kAmp);
  engine.insertModuleBefore(engine.m_chain[0], kGain);
  engine.replaceModule(engine.m_chain[2], kGain);
  EXPECT_EQ(engine.lockFreeAtRead, (std::vector<bool>{true, true, true, true}));
  qelModuleRegistry::clearInstalled();
}

}  // namespace
