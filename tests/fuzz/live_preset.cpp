// "live_preset.dat", the chain applied at start: any file is applied or refused.
#include "engine/preset/qelLivePreset.h"
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"

#include <filesystem>
#include <string>

std::vector<std::string> qelFuzzSeeds() {
  std::vector<std::string> seeds = qelFuzzPresetChunkSeeds();
  seeds.push_back(std::string());
  return seeds;
}

void qelFuzzSetUp() { qelFuzzEngine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qelFuzzEngineType& engine = qelFuzzEngineForRun();
  const std::string path = qelFuzzWriteFile("live_preset.dat", data, size);
  qelApplyLivePreset(engine, path);
  // A file not read whole is kept aside; without this each run would keep one more.
  std::error_code ec;
  std::filesystem::remove(path + ".unreadable", ec);
  return 0;
}
