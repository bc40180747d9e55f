// Fingerprints of the numeric kernels: fixed inputs rendered through the FFT, the
// convolver, the filters of every type, the tube stages, the DSP blocks and the processing
// road of both engines, each output hashed bit for bit and compared with
// tests/data/kernel_fingerprints.txt. A compiler, a flag (-O2 or -O3, contraction) or a
// code change that alters any result bit fails here.
//
// Regenerating: only after checking that every changed result is intended (say so in the
// commit), run
//   QEL_WRITE_FINGERPRINTS=1 build/test/tests/modules_tests --gtest_filter='KernelFingerprint.*'
// which rewrites the file. A change to the double engine's output limiter alters only the
// road/double rows; a change meant to keep the bits (speed work) must alter none.

#include "convolver/FFTReal.h"
#include "convolver/qelQuickDoubleHalf.h"
#include "convolver/qelcFFTConvolver.h"
#include "dsp/chorus/qelcChorus.h"
#include "dsp/delay/qelcAllpass.h"
#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/misc/qelcDiffint.h"
#include "dsp/misc/qelcDiode.h"
#include "dsp/misc/qelcSimpleCompressor.h"
#include "dsp/phaser/qelcPhaser.h"
#include "dsp/reverb/qelcReverbchannel.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelTubeRandom.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "engine/KeloNative_jyx.h"
#include "qelFingerprintTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// QEL_SOURCE_DIR has to expand to a string literal, since it is joined to the path at compile
// time. The table is therefore found in the source tree whatever directory the test runs from.
const char* const kFile = QEL_SOURCE_DIR "/tests/data/kernel_fingerprints.txt";
constexpr double kRate = 48000.0;

using Hash = qelFingerprintHash;

// The test signal: two sines, a burst at 2.5 times full scale and white noise from a
// fixed integer generator, so it is the same on every platform.
template <typename T>
std::vector<T> signal(int32_t n, double scale = 1.0) {
  std::vector<T> x(n);
  // The generator's state is local and starts from the same seed on every call, so two calls with
  // the same arguments give the same samples. The seed must not be zero: shifts and XORs would
  // keep it at zero, and the noise would become a constant -0.5.
  uint32_t s = 0x12345678u;
  for (int32_t i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    const double noise = static_cast<double>(s) / 4294967296.0 - 0.5;
    // The burst covers the second of every three runs of 700 samples: 700 to 1399, then 2800 to
    // 3499. A signal of 700 samples or fewer, such as the 32 and 512 point FFT inputs, has none.
    const double burst = (i / 700) % 3 == 1 ? 2.5 * std::sin(i * 0.013) : 0.0;
    // The sum is formed in double and rounded to T only here, so both precisions start from the
    // same values.
    x[i] = static_cast<T>(scale * (0.4 * std::sin(i * 0.021) + 0.2 * std::sin(i * 0.37) + 0.1 * noise + burst));
  }
  return x;
}

using Renderer = qelFingerprintRenderer;

template <typename T>
uint64_t fft(int32_t N) {
  FFTReal<T> f(N);
  const std::vector<T> x = signal<T>(N);
  std::vector<T> spectrum(N), back(N), odd(N);
  f.forward(spectrum.data(), x.data());
  f.inverse(back.data(), spectrum.data());
  f.inverse(odd.data(), x.data());  // a spectrum that is not a block padded with zeros
  // The hash depends on the order of its values. Reordering, adding or dropping an add changes the
  // row even when the kernel's results are the same; this holds for every renderer below.
  Hash h;
  h.add(spectrum);
  h.add(back);
  h.add(odd);
  return h.value();
}

template <typename T, int P>
uint64_t convolver(bool perSample, float fileRate) {
  auto conv = std::make_unique<qelcFFTConvolver<T, P, 9, 512>>();
  conv->setMix(6.0f);
  std::vector<T> ir = signal<T>(2 * 2900, 0.3);
  // Only the even places, the first channel of the interleaved impulse, get the decay. The second
  // stays undamped, so mixing up the two channels' impulses shows in the result.
  for (int32_t i = 0; i < 2900; ++i) ir[2 * i] *= static_cast<T>(std::exp(-i / 600.0));
  int32_t frames = 2900;
  conv->prepareImpulse(ir.data(), &frames, 2, fileRate, static_cast<float>(kRate));
  const std::vector<T> x = signal<T>(9000);
  Hash h;
  if (perSample) {
    conv->setEnabled(true);
    // The channels alternate sample by sample, the second fed the negated signal, where the block
    // road below hands over a run of both at once.
    for (T v : x) {
      h.add(conv->processSample(v, 0, 2));
      h.add(conv->processSample(-v, 1, 2));
    }
    return h.value();
  }
  for (int32_t at = 0, k = 0; at < 9000; ++k) {
    // Block lengths run from 1 to 1100 in a scattered order: k = 0, 1, 2, 3 gives 1, 398, 795 and
    // 92. The added 1 guarantees progress, and the minimum cuts the last block so that it ends
    // exactly at 9000.
    const int32_t n = std::min<int32_t>(at + 1 + (k * 397) % 1100, 9000) - at;
    std::vector<T> l(x.begin() + at, x.begin() + at + n), r(l);
    for (T& v : r) v = -v;
    T* blocks[2] = {l.data(), r.data()};
    // The convolver overwrites the blocks it is given, so l and r hold input before this call and
    // output after it.
    conv->processBlock(blocks, n, 2);
    h.add(l);
    h.add(r);
    at += n;
  }
  return h.value();
}

template <typename T, int P>
uint64_t halfRate() {
  qelQuickDoubleHalf<T, P> q;
  std::vector<T> x = signal<T>(4096);
  Hash h;
  for (int32_t at = 0; at < 4096; at += 256) {
    T* b = x.data() + at;
    // Both steps work in place on the same 256 samples. After the downsample only the first half
    // values are results, so only those are hashed; the upsample then spreads them over the whole
    // block again.
    const int32_t half = q.downsample(b, 256, 0);
    h.add(std::vector<T>(b, b + half));
    q.upsample(b, half, 256, 0);
    h.add(std::vector<T>(b, b + 256));
  }
  return h.value();
}

template <typename T, int P>
uint64_t filter(int type) {
  qelcGenfilter<T, P> f(type, static_cast<T>(kRate));
  f.setFrequency(static_cast<T>(1234.5));
  f.setGain(static_cast<T>(7.5));
  f.setQ(static_cast<T>(0.8));
  f.setOutputGain(static_cast<T>(0.9));
  const std::vector<T> x = signal<T>(3000);
  Hash h;
  for (T v : x) {
    h.add(f.processBiquad(v, 0));
    h.add(f.processFirstOrder(v, 1));
  }
  return h.value();
}

// Seeding right before setup gives each stage the same random draws. Without it a row would depend
// on how many stages were built earlier, and so on which cases ran before.
template <typename T, int P>
std::unique_ptr<qelcTube3<T, P>> tubeStage(int type) {
  auto t = std::make_unique<qelcTube3<T, P>>();
  qelTubeStageParams p;
  qelTubeDefaultParams(type, p);
  qelTubeRandomSeed(1);  // the random corner of the stage's high-cut
  t->setup(static_cast<float>(kRate), &p);
  return t;
}

template <typename T, int P>
uint64_t tube(int type) {
  // Each way of processing gets a stage of its own, so none sees history left by the others.
  auto single = tubeStage<T, P>(type), twice = tubeStage<T, P>(type), stereo = tubeStage<T, P>(type);
  const std::vector<T> x = signal<T>(3000, 0.5);
  const T supply = static_cast<T>(0.95);
  Hash h;
  for (T v : x) {
    h.add(single->process(v, supply, 0));
    h.add(twice->process2x(v, supply, 1));
    T l = v, r = -v;
    stereo->processStereo(l, r, supply);
    h.add(l);
    h.add(r);
  }
  return h.value();
}

template <typename T, int P>
uint64_t tubePairs(int type) {
  auto out = tubeStage<T, P>(type), a = tubeStage<T, P>(type), b = tubeStage<T, P>(type);
  // b is never processed directly here; it takes part only through the pointer given to a.
  a->setupLongTailPair(b.get(), static_cast<T>(20));
  const std::vector<T> x = signal<T>(3000, 0.5);
  Hash h;
  T feedback = 0;
  for (T v : x) {
    h.add(out->processOutputStage(v, -v, static_cast<T>(0.9), 0));
    T pos = 0, neg = 0;
    a->processLongTailPair(v, feedback, pos, neg, static_cast<T>(0.9), 0);
    // One hundredth of the pair's output difference returns as the next sample's feedback,
    // starting from 0. This closes a loop: a changed bit in one sample can carry on into the later
    // ones.
    feedback = static_cast<T>(0.01) * (pos - neg);
    h.add(pos);
    h.add(neg);
  }
  return h.value();
}

template <typename T, int P>
uint64_t reverb() {
  qelcReverbchannel<T, P> ch;
  ch.setupTank(T(kRate), T(2.5), T(1));
  const qelVoiceParams voice{1.2f, 5.0f, {}};
  ch.voice.setup(T(kRate), &voice);
  Hash h;
  for (T v : signal<T>(6000)) h.add(ch.process(v, 6, 3, true));
  return h.value();
}

template <typename T, int P>
uint64_t tonestack(int type) {
  qelcTonestack<T, P> ts;
  qelTonestackSettings s;
  // Fields not assigned below must be zero; stack leftovers would make the row vary from run to
  // run.
  std::memset(&s, 0, sizeof s);
  s.fBass = 3;
  s.fMid = 6;
  s.fTreble = 8;
  s.iType = type;
  ts.prepare(T(kRate), s);
  Hash h;
  for (T v : signal<T>(3000)) h.add(ts.process(v, 0));
  return h.value();
}

template <typename T, int P>
uint64_t transformer() {
  qelcTransformer<T, P> tr;
  // The settings are filled by position, so reordering the struct's members would change this
  // case, possibly without a compile error.
  tr.setup(T(kRate), qelTransformerSettings{3, 10, 12000, 0.05f, -1, 0.0003f}, false, 0.5f);
  Hash h;
  for (T v : signal<T>(4000)) h.add(tr.process(v, 0, T(0.9), nullptr));
  return h.value();
}

template <typename T, int P>
uint64_t chorus() {
  // The voice runs on the shared defaults, so editing those defaults alters this row although no
  // processing code changed. The phaser, the tube stages and the diode presets are tied to their
  // tables in the same way.
  const qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  qelcChorus<T, P> voice;
  voice.setup(static_cast<float>(kRate), &s, 0);
  Hash h;
  for (T v : signal<T>(6000)) h.add(voice.processSample(v));
  return h.value();
}

template <typename T, int P>
uint64_t phaser() {
  qelcPhaser<T, P> ph;
  qelPhaserSettings s = qelPhaserSettings::defaults();
  s.fPreDelay = 2.0f;
  ph.applySettings(T(kRate), &s);
  Hash h;
  for (T v : signal<T>(6000)) {
    h.add(ph.processSwept(v, 0));
    h.add(ph.processSwept(-v, 1));
  }
  return h.value();
}

// Eleven diode presets, the compressor's gain and the integrator feeding the differentiator share
// one hash. A mismatch tells only that one of them changed, not which.
template <typename T, int P>
uint64_t dynamics() {
  Hash h;
  const std::vector<T> x = signal<T>(3000);
  for (int type = 1; type <= 11; ++type) {
    qelDiodeSettings d;
    std::memset(&d, 0, sizeof d);
    qelcDiode<T, P>::getPresetParams(type, d);
    qelcDiode<T, P> diode;
    diode.setup(T(kRate), d, true);
    for (T v : x) h.add(diode.transfer(v));
  }
  qelcSimpleCompressor<T, P> comp;
  comp.setup(T(kRate), qelSimpleCompressorSettings{-20.0f, 3.0f, 15.0f}, true);
  for (T v : x) h.add(comp.gainFor(v));
  qelcDiffint<T, P> di;
  di.setup(T(kRate), T(30), T(9000));
  for (T v : x) h.add(di.differentiate(0, di.integrate(0, v)));
  return h.value();
}

template <typename T, int P>
uint64_t delays() {
  // The 3000 samples run several times past the delays of 613 and 443, so the hash covers delayed
  // signal and not just the lines' starting contents.
  qelcDelayline<T, P> line(700);
  line.setDelay(613);
  qelcAllpass<T, P> ap(500);
  ap.setDelay(443);
  ap.setCoefficient(T(0.6));
  Hash h;
  for (T v : signal<T>(3000)) {
    h.add(line.process(v));
    // One object serves both calls for each sample, so their order is part of the result.
    h.add(ap.processAllpass(v));
    h.add(ap.processComb(v));
  }
  return h.value();
}

// The whole road with an empty chain: levels, the double engine's resampling, the
// anti-denormal noise and the output limiter (the signal drives it well over full scale).
template <typename T, int P>
uint64_t road() {
  auto engine = std::make_unique<KeloNative_jyx<T, P>>(nullptr);
  engine->setChannels(2);
  engine->setExternalSampleRate(static_cast<float>(kRate));
  engine->prepareProcessing();
  engine->setOutputLimiter(true);
  const std::vector<float> x = signal<float>(48000);
  Hash h;
  // The loop makes 46 steps of 1024 samples. Even steps play all of them, odd steps only the first
  // 333 and skip the other 691, so the engine meets changing block sizes and jumps in the input.
  for (int32_t at = 0, k = 0; at + 1024 <= 48000; at += 1024, ++k) {
    const int32_t frames = k % 2 == 0 ? 1024 : 333;
    std::vector<float> l(x.begin() + at, x.begin() + at + frames), r(frames), ol(frames), orr(frames);
    for (int32_t i = 0; i < frames; ++i) r[i] = -0.5f * l[i];
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    engine->processReplacing(in, out, frames);
    // The outputs are float for both engines, so a change in the double engine shows only if it
    // survives rounding to float.
    h.add(ol);
    h.add(orr);
  }
  return h.value();
}

// Nothing renders here: each case is stored as a function under its row name. The type numbers are
// captured by value because the functions run after these loops have ended. Names sort as text, so
// type10 comes before type2.
template <typename T, int P>
void addPrecision(std::map<std::string, Renderer>& cases, const std::string& p) {
  for (int32_t n : {32, 512, 4096, 16384}) cases["fft/" + p + "/" + std::to_string(n)] = [n] { return fft<T>(n); };
  cases["convolver/" + p + "/block"] = [] { return convolver<T, P>(false, static_cast<float>(kRate)); };
  cases["convolver/" + p + "/block-resampled"] = [] { return convolver<T, P>(false, 44100.0f); };
  cases["convolver/" + p + "/per-sample"] = [] { return convolver<T, P>(true, static_cast<float>(kRate)); };
  cases["convolver/" + p + "/half-rate"] = [] { return halfRate<T, P>(); };
  for (int type = 1; type <= 11; ++type)
    cases["filter/" + p + "/type" + std::to_string(type)] = [type] { return filter<T, P>(type); };
  // The bound follows the tube type count, so a new type adds one row per precision to the table.
  for (int type = 0; type < QEL_TUBE_TYPE_COUNT; ++type)
    cases["tube/" + p + "/type" + std::to_string(type)] = [type] { return tube<T, P>(type); };
  cases["tube/" + p + "/output-and-long-tail-pair"] = [] { return tubePairs<T, P>(3); };
  cases["block/" + p + "/reverb"] = [] { return reverb<T, P>(); };
  for (int type = 0; type <= 10; ++type)
    cases["block/" + p + "/tonestack" + std::to_string(type)] = [type] { return tonestack<T, P>(type); };
  cases["block/" + p + "/transformer"] = [] { return transformer<T, P>(); };
  cases["block/" + p + "/chorus"] = [] { return chorus<T, P>(); };
  cases["block/" + p + "/phaser"] = [] { return phaser<T, P>(); };
  cases["block/" + p + "/dynamics"] = [] { return dynamics<T, P>(); };
  cases["block/" + p + "/delays"] = [] { return delays<T, P>(); };
  cases["road/" + p] = [] { return road<T, P>(); };
}

std::map<std::string, Renderer> allCases() {
  std::map<std::string, Renderer> cases;
  // T and P go together: float with 0, double with 1. The precision is part of every name; without
  // it the second call would silently replace the first one's cases.
  addPrecision<float, 0>(cases, "float");
  addPrecision<double, 1>(cases, "double");
  return cases;
}

}  // namespace

// All cases belong to this single test, so a gtest filter selects the whole table and not one
// kernel.
TEST(KernelFingerprint, EveryKernelRendersItsCommittedResult) {
  qelExpectCommittedFingerprints(kFile,
                                 "# Bit fingerprints of the numeric kernels (FNV-1a 64 of every output value).\n"
                                 "# Written by QEL_WRITE_FINGERPRINTS=1 modules_tests --gtest_filter='KernelFingerprint.*';\n"
                                 "# see tests/modules/qelKernelFingerprintTest.cpp before regenerating.\n",
                                 allCases());
}
