// Preset chunks restored by the engine (programs from banks, a host's saved state): any
// bytes are refused or applied, and the state of an applied chunk restores again.
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"

std::vector<std::string> qelFuzzSeeds() { return qelFuzzPresetChunkSeeds(); }

void qelFuzzSetUp() { qelFuzzEngine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > INT32_MAX) return 0;
  qelFuzzEngineType& engine = qelFuzzEngineForRun();
  if (!engine.setPreset(data, static_cast<int32_t>(size), false)) return 0;
  std::vector<uint8_t> captured;
  QEL_FUZZ_CHECK(engine.getPreset(captured));
  QEL_FUZZ_CHECK(engine.setPreset(captured.data(), static_cast<int32_t>(captured.size()), false));
  return 0;
}
