// Every registered module type by itself, and an amplifier followed by its cabinet, in
// ns per host sample at 48 kHz with blocks of 128 host frames, in the float engine
// (modules run at 48 kHz) and the double engine (modules run at four times the rate),
// on a generated plucked-string DI. Mono modules get one channel, the others two.
// Setters that rebuild tables under the engine lock are timed in microseconds per call.
// Measuring modules (the tuners) run with the analysis switch on, as with their panel
// open, and their worst host block (the one that runs an analysis) is measured apart.
// With QEL_BENCH_WAV=<folder> the amplifier-and-cabinet runs also write what they
// rendered (float engine, ten seconds) as WAV files for listening.

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscEngineServices.h"
#include "framework/qelcModuleCore.h"
#include "framework/qelmmFileHandling.h"
#include "modules/cabinet/convolver.h"
#include "qelBenchModuleTypes.h"
#include "support/qelPluckedString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr double kHostRate = 48000.0;
constexpr int32_t kHostBlock = 128;

class BenchEngine : public II_miscEngineServices {
 public:
  explicit BenchEngine(float rate) : m_rate(rate) {}
  void lockEngine() override { m_lock.lock(); }
  void unlockEngine() override { m_lock.unlock(); }
  void doSkipProcessing(bool, bool) override {}
  void dontSkipProcessing() override {}
  float getInternalSampleRate() override { return m_rate; }

 private:
  float m_rate;
  std::recursive_mutex m_lock;
};

template <typename T, int P>
std::unique_ptr<qelcModuleCore<T, P>> create(const MODULE_CORE_INFO& type, II_miscEngineServices& engine) {
  std::unique_ptr<qelcModuleCore<T, P>> m;
  if constexpr (P == 0) {
    m.reset(type.floatFactory(engine));
  } else {
    m.reset(type.doubleFactory(engine));
  }
  m->resetChannels();
  return m;
}

// A cabinet stand-in when the amplifier's cabinet cannot be loaded (no cabinet module, or
// its impulse file missing): a generated 2048-tap speaker impulse (a decaying resonance over
// a low-passed noise tail) through the FFT convolver.
template <typename T, int P>
class GeneratedCabinet {
 public:
  explicit GeneratedCabinet(float rate) {
    std::vector<T> ir(2048);
    uint32_t seed = 12345u;
    for (size_t n = 0; n < ir.size(); ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double t = static_cast<double>(n) / rate;
      const double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
      ir[n] = static_cast<T>(std::exp(-t * 900.0) * (std::sin(6.283185 * 110.0 * t) + 0.3 * noise));
    }
    int32_t frames = static_cast<int32_t>(ir.size());
    m_conv.prepareImpulse(ir.data(), &frames, 1, rate, rate);
    m_conv.setMix(10.0f);
  }
  void process(qelAlignedBuffer<T>* block, int32_t frames, int32_t channels) {
    T* ch[2] = {block[0].pData, block[1].pData};
    m_conv.processBlock(ch, frames, channels);
  }

 private:
  qelcFFTConvolver<T, P, 9, 512> m_conv;
};

// Runs one module, or an amplifier with a cabinet behind it, block after block over the DI.
template <typename T, int P>
class Rig {
 public:
  Rig(const MODULE_CORE_INFO& type, bool withCabinet)
      : m_rate(static_cast<float>(P == 0 ? kHostRate : 4.0 * kHostRate)), m_engine(m_rate) {
    m_module = create<T, P>(type, m_engine);
    // Measuring modules (the tuners) measure as with their panel open.
    m_module->setAnalysisActive(true);
    m_module->prepare();
    m_frames = P == 0 ? kHostBlock : 4 * kHostBlock;
    if (withCabinet) {
      if (const MODULE_CORE_INFO* cab = qelBenchModuleType("convolver")) {
        m_cabinet = create<T, P>(*cab, m_engine);
        m_cabinet->setChannels(m_module->getChannels());
        m_cabinet->loadDefaultCabinet(m_module->getDefaultCabinet());
        m_cabinet->prepare();
        // Without its impulse the cabinet would be timed doing almost nothing.
        const auto* loaded = dynamic_cast<const convolver<T, P>*>(m_cabinet.get());
        if (loaded == nullptr || loaded->impulse() == nullptr || loaded->impulse()->m_iLength == 0) {
          std::fprintf(stderr, "%s: default cabinet \"%s\" not loaded; timing a generated 2048-tap impulse\n",
                       type.sname.c_str(), m_module->getDefaultCabinet().c_str());
          m_cabinet.reset();
        }
      }
      if (!m_cabinet) m_generated = std::make_unique<GeneratedCabinet<T, P>>(m_rate);
    }
    const std::vector<double> di = qelPluckedStringDI(static_cast<int32_t>(m_rate * 10), m_rate);
    m_input.assign(di.begin(), di.end());
    m_block[0].allocate(m_frames);
    m_block[1].allocate(m_frames);
  }

  int32_t channels() const { return m_module->getChannels(); }
  int32_t rate() const { return static_cast<int32_t>(m_rate); }

  // One host block; returns channel 0 of the result.
  const T* step() {
    const int32_t ch = channels();
    if (m_pos + m_frames > static_cast<int32_t>(m_input.size())) m_pos = 0;
    for (int32_t c = 0; c < ch; ++c)
      for (int32_t i = 0; i < m_frames; ++i) m_block[c].pData[i] = m_input[static_cast<size_t>(m_pos + i)];
    m_pos += m_frames;
    m_module->process(m_block, m_frames, ch);
    if (m_cabinet) m_cabinet->process(m_block, m_frames, ch);
    if (m_generated) m_generated->process(m_block, m_frames, ch);
    return m_block[0].pData;
  }
  int32_t frames() const { return m_frames; }
  size_t inputLength() const { return m_input.size(); }
  // Prepares the module again and starts the input over.
  void restart() {
    m_module->unprepare();
    m_module->prepare();
    m_pos = 0;
  }
  qelcModuleCore<T, P>& module() { return *m_module; }

 private:
  float m_rate;
  BenchEngine m_engine;
  std::unique_ptr<qelcModuleCore<T, P>> m_module;
  std::unique_ptr<qelcModuleCore<T, P>> m_cabinet;
  std::unique_ptr<GeneratedCabinet<T, P>> m_generated;
  std::vector<T> m_input;
  qelAlignedBuffer<T> m_block[2];
  int32_t m_frames = kHostBlock;
  int32_t m_pos = 0;
};

// Times the rig's host blocks: the mean per host sample and, when asked, the worst block
// (the reverb's convolver does its partition work on some blocks only).
template <typename T, int P>
void timeBlocks(benchmark::State& state, Rig<T, P>& rig, bool reportWorst) {
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(rig.step());
    benchmark::ClobberMemory();
    if (reportWorst)
      worst = std::max(worst, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  const double hostSamples = static_cast<double>(state.iterations()) * kHostBlock;
  state.counters["per_host_sample"] =
      benchmark::Counter(hostSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["channels"] = rig.channels();
  if (reportWorst) state.counters["worst_block_ns"] = worst;
}

// Modules whose defaults leave them idle, measured with their work switched on: the
// type and the switch codes set on after preparing.
struct BusyCase {
  const char* type;
  const char* label;
  int32_t switches[8];
};
constexpr BusyCase kBusy[] = {
    {"eq8", "all_bands", {61, 62, 63, 76, 82, 88, 94, 100}},
    {"fx_01", "all_bands", {61, 62, 63, 0, 0, 0, 0, 0}},
};

template <typename T, int P>
void runRig(benchmark::State& state, const MODULE_CORE_INFO& type, bool withCabinet, const BusyCase* busy = nullptr) {
  Rig<T, P> rig(type, withCabinet);
  if (busy != nullptr)
    for (int32_t code : busy->switches)
      if (code != 0) rig.module().setBool(code, true);
  timeBlocks(state, rig, false);
}

// An amplifier and its cabinet with the amplifier's built-in reverb at half amount.
template <typename T, int P>
void runWithReverb(benchmark::State& state, const MODULE_CORE_INFO& type) {
  Rig<T, P> rig(type, true);
  rig.module().setFloat(qelParamCode::kReverbAmount, 50.0f);
  timeBlocks(state, rig, true);
}

// Modules that analyse their input on some blocks only (the tuners, measuring as with their
// panel open): the worst host block, the one that runs an analysis. Each iteration is a
// pass of 2.5 s from a fresh prepare (the six-string tuner's first analysis comes after
// about 1.5 s), so the analyses fall on the same blocks in every pass; the fastest pass at
// each block position, then the slowest position, keeps a loaded machine's preemptions out.
constexpr const char* kMeasuringTypes[] = {"utl_tuner", "utl_multi_tuner"};

template <typename T, int P>
void runWorstBlock(benchmark::State& state, const MODULE_CORE_INFO& type) {
  Rig<T, P> rig(type, false);
  std::vector<double> fastest(static_cast<size_t>(2.5 * kHostRate / kHostBlock), 1e300);
  for (auto _ : state) {
    rig.restart();
    for (double& best : fastest) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(rig.step());
      benchmark::ClobberMemory();
      best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const double worst = *std::max_element(fastest.begin(), fastest.end());
  state.counters["worst_block_ns"] = worst;
  state.counters["share_of_block"] = worst / (1e9 * kHostBlock / kHostRate);
}

// Ten seconds of the float rig as a mono float WAV in the folder of QEL_BENCH_WAV.
void writeRendering(const MODULE_CORE_INFO& type) {
  const char* folder = std::getenv("QEL_BENCH_WAV");
  if (folder == nullptr || *folder == 0) return;
  Rig<float, 0> rig(type, true);
  std::vector<float> out;
  const size_t total = rig.inputLength();
  while (out.size() + static_cast<size_t>(rig.frames()) <= total) {
    const float* y = rig.step();
    out.insert(out.end(), y, y + rig.frames());
  }
  const std::string path = std::string(folder) + "/" + type.sname + "_cabinet.wav";
  qelmmFileHandling file(wxString::FromUTF8(path), qelContainerKind::kRiff, true);
  if (file.isOpen() && file.writeFloatWave(out.data(), static_cast<int32_t>(out.size()), 1, rig.rate())) file.close();
}

// Setters that rebuild tables or designs while the audio thread waits for the engine
// lock: the type, the code and two values the runs alternate between.
struct RebuildCase {
  const char* type;
  int32_t code;
  float a, b;
  bool isSwitch = false;  // a switch code, set on through setBool every run
};
constexpr RebuildCase kRebuilds[] = {
    {"fx_03", 29, 150.0f, 160.0f},
    {"ped_screamer", 60, 0.0f, 0.0f, true},         // the germanium diode table
    {"compressor_simple", 111, -30.0f, -31.0f},     // both gain tables
    {"fx_noisegate", 16, -16.0f, -17.0f},           // the four gate bands
    {"wah", 11, 200.0f, 210.0f},
};

template <typename T, int P>
void runRebuild(benchmark::State& state, const MODULE_CORE_INFO& type, const RebuildCase& c) {
  BenchEngine engine(static_cast<float>(P == 0 ? kHostRate : 4.0 * kHostRate));
  std::unique_ptr<qelcModuleCore<T, P>> m = create<T, P>(type, engine);
  m->prepare();
  bool flip = false;
  for (auto _ : state) {
    if (c.isSwitch) m->setBool(c.code, true);
    else m->setFloat(c.code, flip ? c.a : c.b);
    flip = !flip;
    benchmark::ClobberMemory();
  }
}

const bool g_registered = [] {
  for (const RebuildCase& c : kRebuilds) {
    const MODULE_CORE_INFO* type = qelBenchModuleType(c.type);
    if (type == nullptr) continue;
    const std::string name = "Rebuild/" + type->sname + "/" + std::to_string(c.code);
    benchmark::RegisterBenchmark((name + "/float").c_str(), [type, &c](benchmark::State& s) {
      runRebuild<float, 0>(s, *type, c);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/double").c_str(), [type, &c](benchmark::State& s) {
      runRebuild<double, 1>(s, *type, c);
    })->Unit(benchmark::kMicrosecond);
  }
  for (const BusyCase& c : kBusy) {
    const MODULE_CORE_INFO* type = qelBenchModuleType(c.type);
    if (type == nullptr) continue;
    const std::string name = "Busy/" + type->sname + "/" + c.label;
    benchmark::RegisterBenchmark((name + "/float").c_str(),
                                 [type, &c](benchmark::State& s) { runRig<float, 0>(s, *type, false, &c); });
    benchmark::RegisterBenchmark((name + "/double").c_str(),
                                 [type, &c](benchmark::State& s) { runRig<double, 1>(s, *type, false, &c); });
  }
  for (const char* name : kMeasuringTypes) {
    const MODULE_CORE_INFO* type = qelBenchModuleType(name);
    if (type == nullptr) continue;
    benchmark::RegisterBenchmark(("WorstBlock/" + type->sname + "/float").c_str(), [type](benchmark::State& s) {
      runWorstBlock<float, 0>(s, *type);
    })->Iterations(12)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WorstBlock/" + type->sname + "/double").c_str(), [type](benchmark::State& s) {
      runWorstBlock<double, 1>(s, *type);
    })->Iterations(12)->Unit(benchmark::kMillisecond);
  }
  for (const MODULE_CORE_INFO& type : qelBenchModuleTypes()) {
    benchmark::RegisterBenchmark(("Module/" + type.sname + "/float").c_str(),
                                 [&type](benchmark::State& s) { runRig<float, 0>(s, type, false); });
    benchmark::RegisterBenchmark(("Module/" + type.sname + "/double").c_str(),
                                 [&type](benchmark::State& s) { runRig<double, 1>(s, type, false); });
    if (type.sname.rfind("amp_", 0) != 0) continue;
    benchmark::RegisterBenchmark(("AmpAndCabinet/" + type.sname + "/float").c_str(),
                                 [&type](benchmark::State& s) { runRig<float, 0>(s, type, true); });
    benchmark::RegisterBenchmark(("AmpAndCabinet/" + type.sname + "/double").c_str(),
                                 [&type](benchmark::State& s) { runRig<double, 1>(s, type, true); });
    benchmark::RegisterBenchmark(("AmpReverbAndCabinet/" + type.sname + "/float").c_str(),
                                 [&type](benchmark::State& s) { runWithReverb<float, 0>(s, type); });
    writeRendering(type);
  }
  return true;
}();

}  // namespace
