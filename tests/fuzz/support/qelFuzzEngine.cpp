/*
 * Builds one engine on the first call and hands the same one out ever after. That first call also
 * stores the one-module preset which later runs and the seed builder reload, so whoever changes
 * the chain has to load program 0 again. Input runs go through qelFuzzEngineForRun, which reloads
 * before it clears the records.
 */
#include "support/qelFuzzEngine.h"
#include "engine/qelParamCodes.h"

#include "engine/preset/qelPresetKeyStore.h"
#include "engine/qelOptionsStore.h"
#include "engine/qelPresetTestKit.h"
#include "support/qelFuzzTarget.h"

#include <memory>

namespace {

// The engine and the notifier hook are handed the addresses of these two, so they must stay alive
// as long as the engine does.
qelFakeHost g_host;
qelRecordingNotifier g_notifier;

std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

qelFuzzEngineType& qelFuzzEngine() {
  static const std::unique_ptr<qelFuzzEngineType> engine = [] {
    qelTextFile* options = qelOptionsStore::open(true);
    qelOptionsStore::putString(options, qelPresetKeyStore::kFolderOption, qelShippedKeyFolder());
    qelOptionsStore::close(options);
    qelInstallTestModules();
    qelInstallGuiNotifier(&g_notifier);
    auto e = std::make_unique<qelFuzzEngineType>(&g_host);
    e->postCtor(-1, -1);
    e->insertModuleLast(kTestGainCore);
    QEL_FUZZ_CHECK(e->m_chain.size() == 1);
    e->m_chain[0]->setFloat(qelParamCode::kMix, 0.5f);
    // savePresetToBank reports success as 0, setBank as true, hence the two forms of check.
    QEL_FUZZ_CHECK(e->savePresetToBank("Bank", 0, "Fuzz", -1) == 0);
    QEL_FUZZ_CHECK(e->setBank(0));
    e->loadProgram(0);
    // Still one module: a load that added to the chain would give two.
    QEL_FUZZ_CHECK(e->m_chain.size() == 1);
    return e;
  }();
  return *engine;
}

qelFuzzEngineType& qelFuzzEngineForRun() {
  qelFuzzEngineType& engine = qelFuzzEngine();
  engine.loadProgram(0);
  // Cleared after the load, so that anything the load itself records is dropped too.
  qelTestEvents().clear();
  engine.loadedPrograms.clear();
  g_host.gestureEnds.clear();
  g_notifier.cabinetRequests.clear();
  return engine;
}

std::vector<std::string> qelFuzzPresetChunkSeeds() {
  qelFuzzEngineType& engine = qelFuzzEngine();
  std::vector<std::string> seeds;
  std::vector<uint8_t> chunk;
  engine.getPreset(chunk);
  seeds.push_back(asText(chunk));

  engine.insertModuleLast(kTestAmpCore);
  engine.insertModuleLast(kTestMergeCore);
  engine.insertModuleLast(kTestGainCore);
  engine.getPreset(chunk);
  seeds.push_back(asText(chunk));
  // Takes the three inserted modules out again, because later callers share this engine.
  engine.loadProgram(0);

  qelChunkBuilder mapped;
  mapped.addEntry(0, qelParamCode::kMix, 1, 3);
  mapped.addModule("test_gain", 0.25f, 7);
  mapped.addModule("test_amp", 1.0f, 2, 11);
  seeds.push_back(asText(mapped.bytes));

  qelChunkBuilder unknown(11);
  unknown.addModule("no_such_module", 0.5f, 1, 11);
  seeds.push_back(asText(unknown.bytes));

  qelChunkBuilder cut;
  cut.addModule("test_gain", 0.5f, 1);
  cut.bytes.resize(cut.bytes.size() - 5);
  seeds.push_back(asText(cut.bytes));
  return seeds;
}
