// The chain kept for the next start, captured while the user plays, on the program's own
// engine. Two chains: the plug-in host module holding the MIDI test plug-in with a state of
// 1 MiB that does not compress, and ten built-in modules.
//
// audioLockWait: 30 captures (the engine's getPreset), a knob set before each, while a
// thread in the audio thread's place takes the engine lock once per 128 frames at 48 kHz
// and times each wait. Counters: the longest wait (max_wait_ms) and the captures during
// which some block waited longer than one block period (captures_over_block). The time
// column is the capture on the calling thread.
//
// liveChainWrite: 30 writes of the live chain file (qelLiveChainFile::writeChanged), a knob
// set before each, on the ten modules. Counters: the calling thread's CPU time and the wall
// time per write, mean and longest: what the GUI thread spends on a write, up to the hand-over
// to the writer's thread, whose enciphering and file writes are waited for outside the count.

#include "app/main/qelLiveChainFile.h"
#include "engine/II_miscNativeAccess.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "modules/vsthost/qelVSTHostSettings.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "qelBenchLockProbe.h"
#include "qelBenchProgram.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;

constexpr int kCaptures = 30;
constexpr int32_t kMidiID = 0x51744701;
constexpr int32_t kPluginStateBytes = 1 << 20;
// One block of 128 frames at 48 kHz.
constexpr std::chrono::nanoseconds kBlockPeriod(128LL * 1000000000LL / 48000LL);
constexpr double kNsPerMs = 1e6;

// An amp with its cabinet, pedals before it, and time effects, an EQ and a volume after it.
constexpr const char* kTenModules[] = {"fx_noisegate", "ped_screamer", "compressor_simple", "amp_brennixDuskan",
                                       "convolver",    "eq8",          "chorus",            "delay2",
                                       "reverb_2",     "fx_volume"};

enum class Chain { Plugin, TenModules };

// The knob the user turns between captures: every turn changes the chain.
struct Knob {
  const char* module;
  int32_t code;
  float values[2];
};

Knob knobOf(Chain chain) {
  return chain == Chain::Plugin ? Knob{"vsthost", pc::kInputLevel, {0.0f, 1.0f}} : Knob{"delay2", pc::kMix, {20.0f, 30.0f}};
}

void turn(II_miscNativeAccess& engine, const Knob& knob, int step) {
  engine.findModule(knob.module)->setFloat(knob.code, knob.values[step % 2]);
}

// Each builder starts the engine with its chain in place and answers an empty string, or
// what went wrong.
std::string buildTenModules(qelBenchProgram& program) {
  II_miscNativeAccess& engine = program.start();
  for (const char* type : kTenModules) engine.insertModuleLast(engine.findCoreIndex(type));
  return engine.getModuleCount() == 10 ? "" : "the ten modules are not all in the chain";
}

// The plug-in host module holding the MIDI test plug-in, whose state call is watched
// through the library the host loads.
std::string buildPluginChain(qelBenchProgram& program, qelTestPlugin& plugin) {
  qelVSTPluginList list(program.dataDir());
  list.m_aPlugins = {{"Midi", qelTestPlugin::path("midi"), static_cast<uint32_t>(kMidiID), true}};
  if (!list.writePluginList()) return "the plug-in list was not written";
  plugin.setMode(QEL_TP_MODE_SIZED_NOISE_CHUNK);
  plugin.setChunkSize(kPluginStateBytes);
  II_miscNativeAccess& engine = program.start();
  engine.insertModuleLast(engine.findCoreIndex("vsthost"));
  II_miscCoreAccess* host = engine.findModule("vsthost");
  if (host == nullptr) return "no plug-in host module";
  qelVSTHostSettings s{};
  s.iUniqueID = kMidiID;
  std::strcpy(s.szPluginName, "Test Effect");
  const std::vector<uint8_t> record = qelVSTHostRecord(s);
  host->lockEngine();
  host->setPreset(record.data(), static_cast<int32_t>(record.size()), 10);
  host->unprepare();
  host->prepare();  // opens the plug-in the record names, through the list
  host->unlockEngine();
  const int32_t mark = plugin.mark();
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk)) return "no chain captured";
  const std::vector<int32_t> calls = plugin.opcodesSince(mark);
  return std::find(calls.begin(), calls.end(), effGetChunk) != calls.end() ? "" : "the plug-in was not asked for its state";
}

void audioLockWait(benchmark::State& state, Chain chain) {
  qelTestPlugin plugin("midi");
  qelBenchProgram program({"keys", "impulses", "reverbs"});
  const std::string failed = chain == Chain::Plugin ? buildPluginChain(program, plugin) : buildTenModules(program);
  if (!failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  II_miscNativeAccess& engine = *program.wrapper().currentEngine();
  const Knob knob = knobOf(chain);
  qelBenchLockProbe audio(*engine.getLock(), kBlockPeriod);
  audio.takeLongestWait();  // the probe's first blocks, before any capture
  std::chrono::nanoseconds longest(0);
  int overBlock = 0;
  int step = 0;
  std::vector<uint8_t> chunk;
  for (auto _ : state) {
    turn(engine, knob, step++);
    const bool captured = engine.getPreset(chunk);
    state.PauseTiming();
    const std::chrono::nanoseconds waited = audio.takeLongestWait();
    longest = std::max(longest, waited);
    overBlock += waited > kBlockPeriod ? 1 : 0;
    if (!captured) state.SkipWithError("a capture failed");
    state.ResumeTiming();
  }
  state.counters["max_wait_ms"] = static_cast<double>(longest.count()) / kNsPerMs;
  state.counters["captures_over_block"] = overBlock;
  plugin.setChunkSize(0);
  plugin.setMode(QEL_TP_MODE_CHUNK_NULL);
}

std::chrono::nanoseconds threadCpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void liveChainWrite(benchmark::State& state) {
  qelBenchProgram program({"keys", "impulses", "reverbs"});
  if (const std::string failed = buildTenModules(program); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  II_miscNativeAccess& engine = *program.wrapper().currentEngine();
  const Knob knob = knobOf(Chain::TenModules);
  qelLiveChainFile file(program.wrapper());
  std::chrono::nanoseconds cpuSum(0), cpuMax(0), wallSum(0), wallMax(0);
  int step = 0;
  std::string failure;
  for (auto _ : state) {
    turn(engine, knob, step++);
    const std::chrono::nanoseconds cpu = threadCpuNow();
    const auto wall = std::chrono::steady_clock::now();
    const qelLiveChainFile::Outcome handed = file.writeChanged(failure);
    const std::chrono::nanoseconds wallTaken = std::chrono::steady_clock::now() - wall;
    const std::chrono::nanoseconds cpuTaken = threadCpuNow() - cpu;
    state.PauseTiming();
    file.settle();
    const qelLiveChainFile::Outcome outcome =
        handed == qelLiveChainFile::Outcome::Handed ? file.writtenOutcome(failure).value_or(handed) : handed;
    state.ResumeTiming();
    cpuSum += cpuTaken;
    wallSum += wallTaken;
    cpuMax = std::max(cpuMax, cpuTaken);
    wallMax = std::max(wallMax, wallTaken);
    if (outcome != qelLiveChainFile::Outcome::Written) state.SkipWithError(("a write failed: " + failure).c_str());
  }
  const double writes = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["cpu_mean_ms"] = static_cast<double>(cpuSum.count()) / kNsPerMs / writes;
  state.counters["cpu_max_ms"] = static_cast<double>(cpuMax.count()) / kNsPerMs;
  state.counters["wall_mean_ms"] = static_cast<double>(wallSum.count()) / kNsPerMs / writes;
  state.counters["wall_max_ms"] = static_cast<double>(wallMax.count()) / kNsPerMs;
}

BENCHMARK_CAPTURE(audioLockWait, pluginState1MiB, Chain::Plugin)
    ->Name("ChainCapture/audioLockWait/pluginState1MiB")
    ->Iterations(kCaptures)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(audioLockWait, tenModules, Chain::TenModules)
    ->Name("ChainCapture/audioLockWait/tenModules")
    ->Iterations(kCaptures)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(liveChainWrite)->Name("ChainCapture/liveChainWrite/tenModules")->Iterations(kCaptures)->Unit(benchmark::kMillisecond);

}  // namespace
