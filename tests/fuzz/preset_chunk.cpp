// Preset chunks restored by the engine (programs from banks, a host's saved state): any
// bytes are refused or applied, the import check refuses exactly what loading refuses,
// and the state of an applied chunk passes the check and restores again.
#include "engine/preset/qelPresetChunkCheck.h"
#include "support/qelFuzzEngine.h"
#include "support/qelFuzzTarget.h"

std::vector<std::string> qelFuzzSeeds() { return qelFuzzPresetChunkSeeds(); }

void qelFuzzSetUp() { qelFuzzEngine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > INT32_MAX) return 0;
  qelFuzzEngineType& engine = qelFuzzEngineForRun();
  const qelPresetChunkCheck::Result judged =
      qelPresetChunkCheck::check(data, static_cast<int64_t>(size), engine.presetChunkEngine());
  const bool opens = qelPresetChunkReader(data, static_cast<int64_t>(size), engine.presetChunkEngine()).opening() ==
                     qelPresetChunkReader::Opening::Read;
  const bool loaded = engine.setPreset(data, static_cast<int32_t>(size), false);
  QEL_FUZZ_CHECK(loaded == opens);
  QEL_FUZZ_CHECK(judged.verdict != qelPresetChunkCheck::Verdict::Whole || loaded);
  QEL_FUZZ_CHECK((judged.verdict == qelPresetChunkCheck::Verdict::Whole) == judged.detail.empty());
  if (!loaded) return 0;
  std::vector<uint8_t> captured;
  QEL_FUZZ_CHECK(engine.getPreset(captured));
  QEL_FUZZ_CHECK(qelPresetChunkCheck::check(captured.data(), static_cast<int64_t>(captured.size()),
                                            engine.presetChunkEngine())
                     .verdict == qelPresetChunkCheck::Verdict::Whole);
  QEL_FUZZ_CHECK(engine.setPreset(captured.data(), static_cast<int32_t>(captured.size()), false));
  return 0;
}
