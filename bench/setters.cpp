// One knob each of six modules, set and read through the module's public setFloat and
// getFloat, as the panel and the host's automation call them: a module made from the
// registry by its type name in the float engine, prepared at 44.1 kHz. Every set
// alternates between two values inside the knob's range, so each one changes the record;
// the plug-in host module runs without a plug-in (its level still goes through the frame).
//
// Timed: ns per call. With --instructions (run under valgrind's callgrind with
// --instr-atstart=no, as scripts/bench-setters does) the program instead counts the
// instructions of 1000 calls per knob after a warm-up, one callgrind dump per knob and
// call, named set/<knob> and get/<knob>: instruction counts do not move with the
// machine's load, so a change to the model frame can be judged by them. The dumps include
// the loop around the calls, a few instructions per call.

#include "engine/qelParamCodes.h"
#include "framework/qelcModuleCore.h"
#include "qelBenchModuleTypes.h"
#include "support/qelTestEngine.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;

struct Knob {
  const char* type;
  const char* name;  // the knob, as the table and the benchmark names show it
  int32_t code;
  float a, b;  // two values inside the knob's range
};
constexpr Knob kKnobs[] = {
    {"vsthost", "output_level", pc::kOutputLevel, -6.0f, -3.0f},
    {"amp_brennixDuskan", "gain", pc::kGain1, 4.0f, 6.0f},
    {"ped_screamer", "drive", pc::kScreamerDrive, 4.0f, 6.0f},
    {"utl_tube", "output", pc::kOutputLevel, -12.0f, -10.0f},
    {"power_01", "drive", pc::kPowerDrive, 4.0f, 6.0f},
    {"compressor_tube", "saturation", pc::kSaturation, 4.0f, 6.0f},
};

constexpr int kCountedCalls = 1000;
constexpr int kWarmUpCalls = 100;

// The module of a knob, prepared, its knob checked to read back what was set; null, with
// the reason in why, when it cannot be measured.
struct Rig {
  qelTestEngine engine;
  std::unique_ptr<qelcModuleCore<float, 0>> module;
  std::string why;

  explicit Rig(const Knob& k) {
    engine.sampleRate = 44100.0f;
    const MODULE_CORE_INFO* type = qelBenchModuleType(k.type);
    if (type == nullptr) {
      why = std::string("no registered type ") + k.type;
      return;
    }
    module.reset(type->floatFactory(engine));
    module->resetChannels();
    module->prepare();
    // A set that did not reach the record would be measured doing nothing.
    for (float v : {k.a, k.b}) {
      module->setFloat(k.code, v);
      float read = 0.0f;
      if (module->getFloat(k.code, &read) != 1 || read != v) {
        why = std::string(k.type) + " code " + std::to_string(k.code) + " set " + std::to_string(v) + " reads back " +
              std::to_string(read);
        module.reset();
        return;
      }
    }
  }
};

void runSet(benchmark::State& state, const Knob& k) {
  Rig rig(k);
  if (!rig.module) {
    state.SkipWithError(rig.why.c_str());
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.module->setFloat(k.code, flip ? k.a : k.b));
    flip = !flip;
    benchmark::ClobberMemory();
  }
}

void runGet(benchmark::State& state, const Knob& k) {
  Rig rig(k);
  if (!rig.module) {
    state.SkipWithError(rig.why.c_str());
    return;
  }
  float value = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.module->getFloat(k.code, &value));
    benchmark::DoNotOptimize(value);
  }
}

// The counted calls of every knob, one callgrind dump each; the instructions outside the
// brackets (start-up, module making, warm-up) are not collected. Non-zero when a knob
// cannot be measured.
int countInstructions() {
  if (RUNNING_ON_VALGRIND == 0)
    std::fprintf(stderr, "not running under callgrind: nothing is counted (see scripts/bench-setters)\n");
  int failed = 0;
  for (const Knob& k : kKnobs) {
    Rig rig(k);
    if (!rig.module) {
      std::fprintf(stderr, "%s %s: %s\n", k.type, k.name, rig.why.c_str());
      ++failed;
      continue;
    }
    qelcModuleCore<float, 0>& m = *rig.module;
    const float values[2] = {k.a, k.b};
    float value = 0.0f;
    for (int i = 0; i < kWarmUpCalls; ++i) {
      m.setFloat(k.code, values[i & 1]);
      m.getFloat(k.code, &value);
    }
    // Named: the dump request reads the name after the statement that makes it.
    const std::string knob = std::string(k.type) + "/" + k.name;
    const std::string setDump = "set/" + knob;
    const std::string getDump = "get/" + knob;

    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < kCountedCalls; ++i) benchmark::DoNotOptimize(m.setFloat(k.code, values[i & 1]));
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(setDump.c_str());

    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < kCountedCalls; ++i) {
      benchmark::DoNotOptimize(m.getFloat(k.code, &value));
      benchmark::DoNotOptimize(value);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(getDump.c_str());
  }
  std::printf("counted %d calls per dump\n", kCountedCalls);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--instructions") == 0) return countInstructions();
  for (const Knob& k : kKnobs) {
    const std::string name = std::string(k.type) + "/" + k.name;
    benchmark::RegisterBenchmark(("Set/" + name).c_str(), [&k](benchmark::State& s) { runSet(s, k); });
    benchmark::RegisterBenchmark(("Get/" + name).c_str(), [&k](benchmark::State& s) { runGet(s, k); });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
