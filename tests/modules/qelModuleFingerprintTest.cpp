// Proof that a restructuring changed nothing: for every registered module type, the bits
// of its output (default record, both engines, the suite's DI, eight blocks) and the bytes
// of its default record, and the plug-in host's output through a plug-in between levels
// other than 0 dB; for a fixed chain on the engine, the bytes of the live chain the
// engine stores, of the bank it saves that chain into, and the bits of the chain's output.
// Each is hashed and compared with tests/data/module_fingerprints.txt.
//
// Re-recording, after checking that every changed row is meant to change (name the modules
// and why in the commit), is one command that rewrites the whole file:
//   QEL_WRITE_FINGERPRINTS=1 build/test/tests/modules_tests --gtest_filter='ModuleFingerprint.*'
// then `git diff tests/data/module_fingerprints.txt` shows exactly the rows that moved. A
// change to one module's sound alters its module/ rows only (and the chain/ output rows when it
// is in the chain); a change to its stored record alters its record/ row and, in the chain,
// the chain/ and bank rows; a change meant to keep every bit (restructuring, speed work) must
// alter none. A new module type adds its rows the same way. A new code in the table of a
// module of kChain (a knob added) alone moves the chain/*/live and chain/float/bank rows,
// even when its sound and default record keep every bit: the engine stores each module's
// code map with the chain.

#include "engine/KeloNative_jyx.h"
#include "engine/qelParamCodes.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "dsp/tube/qelTubeRandom.h"
#include "framework/qelAppPaths.h"
#include "modules/vsthost/vsthost.h"
#include "qelFingerprintTable.h"
#include "qelModuleSuiteKit.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kFile = QEL_SOURCE_DIR "/tests/data/module_fingerprints.txt";
constexpr float kRate = 44100.0f;
constexpr int32_t kBlock = 512;
constexpr int32_t kBlocks = 8;

// The chain the engine rows are taken from: a whole amplifier, its cabinet, and effects
// before and after it, each with its default record.
const char* const kChain[] = {"ped_screamer", "compressor_simple", "pre_brennixLorimer", "power_brennixLorimer",
                              "convolver",    "chorus",            "stereo_delay",       "reverb_2"};

// Each row starts from the same draw of the tube stages' corners, so a row does not depend on
// which rows were rendered before it.
void restartDraws() { qelTubeRandomSeed(1); }

// A type's output with its default record, after setUp (when given) has turned it.
template <typename T, int P>
uint64_t moduleOutput(const MODULE_CORE_INFO& type, const std::function<void(qelcModuleCore<T, P>&)>& setUp = {}) {
  restartDraws();
  qelSuiteRunner<T, P> r(type, kRate);
  if (setUp) setUp(*r.module);
  r.module->prepare();
  const qelSuiteSignal<T> out = r.run(qelSuiteDI<T>(r.channels(), kBlock * kBlocks, kRate), {kBlock});
  qelFingerprintHash h;
  for (const std::vector<T>& channel : out) h.add(channel);
  return h.value();
}

// The plug-in host passes the sound on unscaled while it has no plug-in, so its default
// rows never see its levels: this row runs it through the test gain plug-in (unity at its
// parameters' starts) with an input level of -6 dB and an output level of -3 dB.
template <typename T, int P>
void hostBetweenLevels(qelcModuleCore<T, P>& module) {
  auto& host = dynamic_cast<vsthost<T, P>&>(module);
  ASSERT_TRUE(host.host().loadPlugin(qelTestPlugin::path("gain")));
  const float unity[3] = {0.5f, 0.25f, 0.75f};
  ASSERT_TRUE(host.host().setParams(unity, 3));
  host.setFloat(qelParamCode::kInputLevel, -6.0f);
  host.setFloat(qelParamCode::kOutputLevel, -3.0f);
}

uint64_t defaultRecord(const MODULE_CORE_INFO& type) {
  restartDraws();
  qelSuiteRunner<float, 0> r(type, kRate);
  const std::vector<uint8_t> record = r.module->getPreset(QEL_PRESET_CHUNK_VERSION);
  qelFingerprintHash h;
  h.add(static_cast<uint64_t>(record.size()));
  h.add(record);
  return h.value();
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What the engine gives for the chain: the live chain's bytes, the bytes of the bank file
// that a save of it writes into a fresh data directory, and the chain's output.
struct ChainRows {
  uint64_t live = 0, bank = 0, output = 0;
};

template <typename T, int P>
ChainRows chain() {
  restartDraws();
  // A data directory of its own: the engine starts with an empty chain and no bank.
  qelSetInstallationDir(qelTestMakeTempDir("qel-fingerprint-chain"));
  qelSetDataDir("");
  auto engine = std::make_unique<KeloNative_jyx<T, P>>(nullptr);
  engine->postCtor(-1, -1);
  engine->setExternalSampleRate(48000.0f);
  engine->setChannels(2);
  engine->prepareProcessing();
  for (const char* name : kChain) engine->insertModuleLast(engine->findCoreIndex(name));
  EXPECT_EQ(engine->getModuleCount(), static_cast<int32_t>(std::size(kChain)));

  ChainRows rows;
  std::vector<uint8_t> live;
  EXPECT_TRUE(engine->getPreset(live));
  qelFingerprintHash l;
  l.add(live);
  rows.live = l.value();
  EXPECT_EQ(engine->savePresetToBank("Fingerprints", -1, "Whole chain", -1), 0);
  const std::vector<uint8_t> bank = fileBytes(engine->getPresetManager()->getBankFileName(engine->getCurrentBank()));
  EXPECT_FALSE(bank.empty());
  qelFingerprintHash b;
  b.add(bank);
  rows.bank = b.value();

  const qelSuiteSignal<float> in = qelSuiteDI<float>(2, kBlock * kBlocks, 48000.0f);
  qelFingerprintHash o;
  std::vector<float> left(kBlock), right(kBlock);
  for (int32_t at = 0; at < kBlock * kBlocks; at += kBlock) {
    float* i[2] = {const_cast<float*>(in[0].data()) + at, const_cast<float*>(in[1].data()) + at};
    float* out[2] = {left.data(), right.data()};
    engine->processReplacing(i, out, kBlock);
    o.add(left);
    o.add(right);
  }
  rows.output = o.value();
  return rows;
}

std::map<std::string, qelFingerprintRenderer> allCases() {
  std::map<std::string, qelFingerprintRenderer> cases;
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes()) {
    cases["module/" + type.sname + "/float"] = [type] { return moduleOutput<float, 0>(type); };
    cases["module/" + type.sname + "/double"] = [type] { return moduleOutput<double, 1>(type); };
    cases["record/" + type.sname] = [type] { return defaultRecord(type); };
    if (type.sname == "vsthost") {
      cases["module/vsthost/levels/float"] = [type] { return moduleOutput<float, 0>(type, hostBetweenLevels<float, 0>); };
      cases["module/vsthost/levels/double"] = [type] { return moduleOutput<double, 1>(type, hostBetweenLevels<double, 1>); };
    }
  }
  const ChainRows single = chain<float, 0>(), twice = chain<double, 1>();
  cases["chain/float/live"] = [single] { return single.live; };
  cases["chain/float/bank"] = [single] { return single.bank; };
  cases["chain/float/output"] = [single] { return single.output; };
  cases["chain/double/live"] = [twice] { return twice.live; };
  cases["chain/double/output"] = [twice] { return twice.output; };
  return cases;
}

// The shipped data (impulses, reverbs, preset keys) beside a stand-in program, as the
// installed program finds it; the data directory is the test's own empty one.
class ModuleFingerprint : public ::testing::Test {
 protected:
  void SetUp() override {
    qelResetAppPaths();
    qelSetExecutableDir(QEL_SOURCE_DIR);
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    qelModuleRegistry::clearInstalled();
    qelInstallModuleRegistrations();
  }
  void TearDown() override {
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }
  qelTestMessagePresenter boxes;  // a module that reports a missing file must not block the run
};

}  // namespace

TEST_F(ModuleFingerprint, EveryModuleAndTheStoredChainKeepTheirCommittedBits) {
  qelExpectCommittedFingerprints(kFile,
                                 "# Bit fingerprints of every module's output and default record, and of a chain's\n"
                                 "# live bytes, bank file and output (FNV-1a 64). Written by\n"
                                 "# QEL_WRITE_FINGERPRINTS=1 modules_tests --gtest_filter='ModuleFingerprint.*';\n"
                                 "# see tests/modules/qelModuleFingerprintTest.cpp before regenerating.\n",
                                 allCases());
}
