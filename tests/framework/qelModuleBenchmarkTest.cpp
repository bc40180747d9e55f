/*
 * Runs qelModuleBenchmark against a fake host and checks the order of its calls, the work each
 * module gets, the log and the cost file. The benchmark saves the user's chain, empties it, then
 * adds, measures and deletes one module type at a time, and finally restores the chain. The host
 * writes each step into a list of events and copies a module's counters just before deleting it,
 * so the tests can judge modules that no longer exist. The last test reads the written file back
 * through qelModuleCostTable.
 */
#include "qelModuleCoreTestKit.h"

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleBenchmark.h"
#include "framework/qelModuleCostTable.h"
#include "framework/qelModuleRegistry.h"
#include "framework/qelProcessorInfo.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <sstream>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Host with five records, whose positions are the indexes seen in the events: 0 bench_a, 1
// bench_b, 2 removed, 3 bench_missing, 4 bench_broken. Only 0, 1 and 4 are expected to be
// appended.
template <typename T, int P>
class qelTestBenchHost : public II_miscBenchmarkHost<T, P> {
 public:
  qelTestBenchHost() {
    cores.push_back(qelMakeModuleCoreInfo<qelTestGainModule>("bench_a", 1));
    cores.push_back(qelMakeModuleCoreInfo<qelTestGainModule>("bench_b", 5));
    MODULE_CORE_INFO removed;  // a record removed from stock: not measured
    removed.category = 9999;
    removed.available = false;
    cores.push_back(removed);
    cores.push_back(qelModuleRegistry::notInstalledRecord("bench_missing", 1));  // not measured either
    // With no factory set, appendNewModule returns null for this record.
    MODULE_CORE_INFO broken;  // offered, but its module cannot be created
    broken.sname = "bench_broken";
    cores.push_back(broken);
    chain.push_back(std::make_unique<qelTestGainModule<T, P>>(engine));  // the user's chain
  }

  II_miscEngineServices& benchmarkServices() override { return engine; }
  bool hasMainGUI() override { return gui; }
  const std::vector<MODULE_CORE_INFO>& benchmarkCoreList() override { return cores; }
  // The event keeps the engine's lock depth, so the test can require that the chain is captured
  // under the lock. The three bytes are a marker: "restore 3" later shows that the same size came
  // back.
  bool captureChain(std::vector<uint8_t>& chunk) override {
    events.push_back("capture " + std::to_string(chain.size()) + " lock " + std::to_string(engine.lockDepth));
    chunk = {7, 8, 9};
    return captureWorks;
  }
  bool restoreChain(const std::vector<uint8_t>& chunk) override {
    events.push_back("restore " + std::to_string(chunk.size()) + " lock " + std::to_string(engine.lockDepth));
    chain.push_back(std::make_unique<qelTestGainModule<T, P>>(engine));
    return true;
  }
  // The counters must be copied before clear() destroys the modules. Deleting an empty chain adds
  // an event but no entry to processed or prepared.
  void deleteCurrentModules() override {
    for (auto& m : chain) {
      m->destroyGUI();
      processed.push_back(m->processed);
      prepared.push_back(m->prepareCalls == 1 && m->unprepareCalls == 1 && !m->isPrepared());
    }
    chain.clear();
    events.push_back("delete");
  }
  qelcModuleCore<T, P>* appendNewModule(int32_t coreIndex) override {
    // Logged before the check for a factory, so a failed creation still leaves its "append" event,
    // with no "rebuild" after it.
    events.push_back("append " + std::to_string(coreIndex));
    if (cores[static_cast<size_t>(coreIndex)].floatFactory == nullptr) return nullptr;
    auto* module = new qelTestGainModule<T, P>(engine);
    module->params.gain = 0.5f;  // resetPreset must bring back the default
    // The chain takes ownership; the returned pointer is good until deleteCurrentModules.
    chain.emplace_back(module);
    return module;
  }
  void rebuildPanelColumn() override {
    events.push_back("rebuild");
    for (auto& m : chain) m->getGUI(nullptr);
  }

  qelTestEngine engine;
  std::vector<MODULE_CORE_INFO> cores;
  std::vector<std::unique_ptr<qelTestGainModule<T, P>>> chain;
  std::vector<std::string> events;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> processed;  // per deleted module, its process calls
  // Runs parallel to processed. The user's module at index 0 was never prepared by the benchmark,
  // so its entry is false and the checks start at 1.
  std::vector<bool> prepared;  // per deleted module: prepared once and unprepared again
  bool gui = true;
  bool captureWorks = true;
};

template <typename Pair>
class ModuleBenchmark : public ::testing::Test {};

// Each test below runs once in float and once in double.
TYPED_TEST_SUITE(ModuleBenchmark, qelModuleTestPrecisions);

}  // namespace

TYPED_TEST(ModuleBenchmark, MeasuresEveryTypeAndPutsTheUserChainBack) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelTestLogRecorder log;
  qelTestPanelFactory panels;
  qelTestBenchHost<T, P> host;
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((qelModuleBenchmark<T, P>::run(host, "")));

  // One delete comes before each append and one more before the restore. The delete after "append
  // 4" finds an empty chain, which is why four deletes leave just three modules in processed.
  const std::vector<std::string> expected = {
      "capture 1 lock 1", "delete", "append 0", "rebuild", "delete", "append 1", "rebuild",
      "delete",           "append 4", "delete", "restore 3 lock 1", "rebuild"};
  EXPECT_EQ(host.events, expected);
  // Both counters must be back at zero, or the engine would stay locked or muted after the run.
  EXPECT_EQ(host.engine.lockDepth, 0);
  EXPECT_EQ(host.engine.skipCount, 0);
  ASSERT_EQ(host.chain.size(), 1u);  // the restored chain

  // The user's module, then the two measured ones: each measured module ran 100
  // blocks of 1024 frames mono, then 100 stereo, at its default settings.
  ASSERT_EQ(host.processed.size(), 3u);
  EXPECT_TRUE(host.processed[0].empty());
  for (size_t k = 1; k < 3; ++k) {
    const auto& calls = host.processed[k];
    ASSERT_EQ(calls.size(), 200u) << k;
    // 100 blocks of 1024 frames make the 102400 samples named in the log rows below.
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(calls[i], std::make_pair(1024, i < 100 ? 1 : 2)) << k;
    EXPECT_TRUE(host.prepared[k]) << k;
  }
  ASSERT_EQ(panels.panels.size(), 3u);
  // Each with its registry record's category: bench_a 1, bench_b 5.
  EXPECT_EQ(panels.panels[0]->documented, std::vector<int32_t>{1});
  EXPECT_EQ(panels.panels[1]->documented, std::vector<int32_t>{5});
  EXPECT_TRUE(panels.panels[2]->documented.empty());  // the restored chain's panel

  // Without a file every measured type says so; the uncreatable one is reported.
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_ERROR, "Could not open or create performance file"), 2);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_ERROR, "Benchmark could not create module "), 1);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_TEXTDUMP, "uS per sample (1 channels). Tested on 102400 samples."), 2);
  EXPECT_EQ(qelCountLogRows(log, QEL_LOG_TEXTDUMP, "uS per sample (2 channels). Tested on 102400 samples."), 2);
}

// Without a main GUI the run returns false before it touches the chain. A failed capture does not
// stop the run: it still returns true and rebuilds the panels, but there is nothing to restore and
// the chain stays empty.
TYPED_TEST(ModuleBenchmark, NothingWithoutMainGuiAndEmptyChainWhenCaptureFails) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelTestBenchHost<T, P> host;
  host.gui = false;
  EXPECT_FALSE((qelModuleBenchmark<T, P>::run(host, "")));
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(host.chain.size(), 1u);

  host.gui = true;
  host.captureWorks = false;
  EXPECT_TRUE((qelModuleBenchmark<T, P>::run(host, "")));
  EXPECT_EQ(host.events.back(), "rebuild");
  for (const std::string& e : host.events) EXPECT_EQ(e.rfind("restore", 0), std::string::npos);
  EXPECT_TRUE(host.chain.empty());
}

TYPED_TEST(ModuleBenchmark, MeanLoadLine) {
  using B = qelModuleBenchmark<typename TypeParam::type, TypeParam::precision>;
  // The total is divided by the number of samples and scaled to a second: 2.0 / 4 = 0.5 us, times
  // 44100 is 22050 us per second, or 2.205 %. A count of zero gives 0 instead of a division by
  // zero.
  EXPECT_EQ(B::formatMeanLoad(2.0, 4), "2.2050 %");   // 0.5 us per sample at 44100 Hz
  EXPECT_EQ(B::formatMeanLoad(10.0, 1), "44.1000 %");
  EXPECT_EQ(B::formatMeanLoad(0.0, 0), "0.0000 %");
}

TYPED_TEST(ModuleBenchmark, WritesTheCostFileNewestEntryFirst) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  const std::string path = qelTestDataDir() + "/performance.ini";
  qelTestWriteFile(path, "[Processor]\r\nstale mono = 9.0000\r\n");  // an earlier run's file is replaced
  qelTestBenchHost<T, P> host;
  ASSERT_TRUE((qelModuleBenchmark<T, P>::run(host, path)));

  std::istringstream text(qelTestReadFile(path));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  std::string name, identifier, extra;
  qelGetProcessorInfo(name, identifier, extra);
  // Read from the bottom up, this is the order of writing: processor data, then each type's mono
  // and stereo cost, then the mean. Neither the stale entry nor bench_broken may appear.
  const std::vector<std::string> keys = {"[Processor]",     "Mean CPU load", "bench_b stereo", "bench_b mono",
                                         "bench_a stereo", "bench_a mono",  "Extra2",         "Identifier",
                                         "ProcessorNameString"};
  ASSERT_EQ(lines.size(), keys.size()) << text.str();
  // Only the start of each line is compared, since the timings differ from run to run.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(lines[i].rfind(keys[i], 0), 0u) << lines[i];
  EXPECT_EQ(lines[6], "Extra2 = " + extra);
  EXPECT_EQ(lines[8], "ProcessorNameString = " + name);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), " %");

  // What the run wrote reads back as measured costs.
  qelModuleCostTable table;
  ASSERT_TRUE(table.load(path, host.cores));
  // The table holds a record for each of the host's five cores, measured or not.
  ASSERT_EQ(table.records().size(), 5u);
  for (size_t k = 0; k < 2; ++k) {
    // Zero or more tells a measured cost from the -1 that marks a missing one.
    EXPECT_GE(table.records()[k].mono, 0.0) << k;
    EXPECT_GE(table.records()[k].stereo, 0.0) << k;
  }
  for (size_t k = 2; k < 5; ++k) EXPECT_EQ(table.records()[k].mono, -1.0) << k;  // not measured
}
