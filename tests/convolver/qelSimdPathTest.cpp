// The vector paths of the FFT and the convolver, float and double: the SSE2 path, which
// every x86-64 runs, and the AVX path (where the processor has it) give the same bits on
// the same inputs.

#include "convolver/FFTReal.h"
#include "convolver/qelConvolverKernels.h"
#include "convolver/qelSimdPath.h"
#include "convolver/qelcFFTConvolver.h"

#include <gtest/gtest.h>

#include "qelcFFTConvolverTestSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0;
}

// Skips the test where the processor cannot run the AVX path.
#define QEL_NEED_AVX()                                                                \
  if (!qelSimdPathAvailable(qelSimdPath::kAvx)) GTEST_SKIP() << "no AVX on this processor"

template <typename T>
struct Transforms {
  std::vector<T> spectrum, samples;
};

template <typename T>
Transforms<T> transform(qelSimdPath path, const std::vector<T>& x) {
  const int32_t N = static_cast<int32_t>(x.size());
  FFTReal<T> fft(N, path);
  Transforms<T> r{std::vector<T>(N), std::vector<T>(N)};
  fft.forward(r.spectrum.data(), x.data());
  // The inverse of a spectrum that is not one of a real block of N/2 samples as well.
  fft.inverse(r.samples.data(), x.data());
  return r;
}

// Block path: several impulse lengths (one partition, many, the history ring wrapping),
// stereo blocks of uneven sizes; per-sample path: the built-in reverb's use.
template <typename T, int P, int log2N, int N>
std::vector<T> convolve(qelSimdPath path, int32_t taps, bool perSample) {
  auto conv = std::make_unique<qelcFFTConvolver<T, P, log2N, N>>(path);
  conv->setMix(7.0f);
  qelPrepareQuiet<qelcFFTConvolver<T, P, log2N, N>, T>(*conv, qelNoise(taps, 11, 0.05), 48000.0f);
  const std::vector<double> x = qelNoise(6 * N + 37, 12, 0.5);
  std::vector<T> out;
  if (perSample) {
    conv->setEnabled(true);
    for (double v : x) {
      out.push_back(conv->processSample(static_cast<T>(v), 0, 2));
      out.push_back(conv->processSample(static_cast<T>(-v), 1, 2));
    }
    return out;
  }
  const int32_t sizes[] = {1, 64, N / 2 + 3, 2 * N, 255};
  size_t at = 0;
  for (int k = 0; at < x.size(); ++k) {
    const size_t n = std::min<size_t>(sizes[k % 5], x.size() - at);
    std::vector<T> l(x.begin() + at, x.begin() + at + n), r(n);
    for (size_t i = 0; i < n; ++i) r[i] = static_cast<T>(x[at + i] * 0.5);
    T* blocks[2] = {l.data(), r.data()};
    conv->processBlock(blocks, static_cast<int32_t>(n), 2);
    out.insert(out.end(), l.begin(), l.end());
    out.insert(out.end(), r.begin(), r.end());
    at += n;
  }
  return out;
}

}  // namespace

TEST(SimdPath, TheSse2PathIsAlwaysAvailable) {
  EXPECT_TRUE(qelSimdPathAvailable(qelSimdPath::kSse2));
  EXPECT_TRUE(qelSimdPathAvailable(qelSimdPathBest()));
}

// Every length from the smallest: eight-float vectors hand the passes of stride 4 (and the
// whole first pass at N = 32) to four lanes, so short and long transforms take other routes.
template <typename T>
void expectSameTransforms() {
  for (int32_t N : {32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}) {
    SCOPED_TRACE(N);
    const std::vector<double> noise = qelNoise(N, static_cast<uint32_t>(N), 1.0);
    const std::vector<T> x(noise.begin(), noise.end());
    const Transforms<T> sse2 = transform(qelSimdPath::kSse2, x), avx = transform(qelSimdPath::kAvx, x);
    EXPECT_TRUE(sameBits(sse2.spectrum, avx.spectrum));
    EXPECT_TRUE(sameBits(sse2.samples, avx.samples));
  }
}

TEST(SimdPath, FFTForwardAndInverseGiveTheSameBitsOnBothPaths) {
  QEL_NEED_AVX();
  {
    SCOPED_TRACE("double");
    expectSameTransforms<double>();
  }
  {
    SCOPED_TRACE("float");
    expectSameTransforms<float>();
  }
}

TEST(SimdPath, ConvolverGivesTheSameBitsOnBothPaths) {
  QEL_NEED_AVX();
  struct Case {
    const char* name;
    int32_t taps;
    bool perSample;
  };
  const Case cases[] = {
      {"OnePartition", 100, false}, {"ManyPartitions", 5000, false}, {"PerSample", 3000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sse2 = convolve<double, 1, 9, 512>(qelSimdPath::kSse2, c.taps, c.perSample);
    ASSERT_LT(std::count(sse2.begin(), sse2.end(), 0.0), static_cast<std::ptrdiff_t>(sse2.size() / 2));
    EXPECT_TRUE(sameBits(sse2, convolve<double, 1, 9, 512>(qelSimdPath::kAvx, c.taps, c.perSample)));
    // The smallest and the largest transform as well.
    EXPECT_TRUE(sameBits(convolve<double, 1, 7, 128>(qelSimdPath::kSse2, c.taps, c.perSample),
                         convolve<double, 1, 7, 128>(qelSimdPath::kAvx, c.taps, c.perSample)));
    EXPECT_TRUE(sameBits(convolve<double, 1, 14, 16384>(qelSimdPath::kSse2, c.taps * 8, c.perSample),
                         convolve<double, 1, 14, 16384>(qelSimdPath::kAvx, c.taps * 8, c.perSample)));
    // The float engine's convolver, whose AVX path has eight lanes.
    const auto sse2f = convolve<float, 0, 9, 512>(qelSimdPath::kSse2, c.taps, c.perSample);
    ASSERT_LT(std::count(sse2f.begin(), sse2f.end(), 0.0f), static_cast<std::ptrdiff_t>(sse2f.size() / 2));
    EXPECT_TRUE(sameBits(sse2f, convolve<float, 0, 9, 512>(qelSimdPath::kAvx, c.taps, c.perSample)));
    EXPECT_TRUE(sameBits(convolve<float, 0, 7, 128>(qelSimdPath::kSse2, c.taps, c.perSample),
                         convolve<float, 0, 7, 128>(qelSimdPath::kAvx, c.taps, c.perSample)));
  }
}

// The cabinet's direct FIR: every output summed in tap order, whatever the lanes, so the
// paths agree bit for bit for any count (whole groups of vectors, single vectors, a rest).
TEST(SimdPath, FirGivesTheSameBitsOnBothPaths) {
  QEL_NEED_AVX();
  auto run = [](auto zero, qelSimdPath path, int32_t taps, int32_t n) {
    using T = decltype(zero);
    // Output j reads x[j .. j + taps - 1].
    const std::vector<double> noise = qelNoise(2 * taps + n, static_cast<uint32_t>(taps + n), 1.0);
    const std::vector<T> h(noise.begin(), noise.begin() + taps), x(noise.begin() + taps, noise.end());
    std::vector<T> y(static_cast<size_t>(n));
    qelConvolverKernelsFor<T>(path).fir(y.data(), x.data(), h.data(), taps, n);
    return y;
  };
  for (int32_t taps : {1, 32, 64, 80})
    for (int32_t n : {1, 3, 8, 31, 64, 128, 133}) {
      SCOPED_TRACE(testing::Message() << taps << " taps, " << n << " outputs");
      EXPECT_TRUE(sameBits(run(0.0f, qelSimdPath::kSse2, taps, n), run(0.0f, qelSimdPath::kAvx, taps, n)));
      EXPECT_TRUE(sameBits(run(0.0, qelSimdPath::kSse2, taps, n), run(0.0, qelSimdPath::kAvx, taps, n)));
    }
}
