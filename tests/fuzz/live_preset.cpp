// "live_preset.dat", the chain applied at start: any file is applied or refused.
#include "engine/preset/qelLivePreset.h"
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"

std::vector<std::string> qelFuzzSeeds() {
  std::vector<std::string> seeds = qelFuzzPresetChunkSeeds();
  seeds.push_back(std::string());
  return seeds;
}

void qelFuzzSetUp() { qelFuzzEngine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelFuzzEngineType& engine = qelFuzzEngineForRun();
  qelApplyLivePreset(engine, qelFuzzWriteFile("live_preset.dat", data, size));
  return 0;
}
