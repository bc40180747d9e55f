/*
 * Checks the real-input FFT against known spectra, a direct summation and its own inverse, in
 * float and in double. A spectrum of N values is packed into N slots: cosine sums in 0 to N/2,
 * sine sums in N/2 + 1 to N - 1. The sine has a positive sign, and neither direction scales, so a
 * round trip multiplies by N.
 */
#include "convolver/FFTReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The tests reach tolerance through this-> because the base class depends on the sample type.
template <typename T>
struct FFTRealTest : ::testing::Test {
  // Relative to the largest bin; the transforms run in the sample type.
  static constexpr double tolerance = sizeof(T) == 4 ? 2e-6 : 1e-13;
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FFTRealTest, SampleTypes);

// Every power of two from 2^5 to 2^14, so both odd and even exponents are covered.
const int32_t kLengths[] = {32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384};

// The contract written out directly: f[k] = sum x cos, f[N/2 + k] = sum x sin.
std::vector<double> directSpectrum(const std::vector<double>& x) {
  const size_t N = x.size();
  std::vector<double> f(N, 0.0);
  for (size_t k = 0; k <= N / 2; ++k) {
    long double re = 0, im = 0;
    for (size_t n = 0; n < N; ++n) {
      // Reducing n * k modulo N keeps the angle below one full turn, so large products cost no
      // precision.
      const long double a = 2.0L * M_PIl * static_cast<long double>((n * k) % N) / N;
      re += x[n] * std::cos(a);
      im += x[n] * std::sin(a);
    }
    f[k] = static_cast<double>(re);
    // The sine sums at k = 0 and k = N/2 are zero for real input and have no slot. For N = 32 that
    // leaves 17 cosines and 15 sines.
    if (k > 0 && k < N / 2) f[N / 2 + k] = static_cast<double>(im);
  }
  return f;
}

}  // namespace

TYPED_TEST(FFTRealTest, UnitImpulseAtZeroGivesFlatRealSpectrum) {
  using T = TypeParam;
  for (int32_t N : kLengths) {
    FFTReal<T> fft(N);
    // The output starts at -7, so a slot the transform fails to write shows up.
    std::vector<T> x(N, T(0)), f(N, T(-7));
    x[0] = 1;
    fft.forward(f.data(), x.data());
    for (int32_t k = 0; k <= N / 2; ++k) ASSERT_NEAR(f[k], 1.0, this->tolerance) << N << " " << k;
    for (int32_t k = N / 2 + 1; k < N; ++k) ASSERT_NEAR(f[k], 0.0, this->tolerance) << N << " " << k;
  }
}

// An impulse at zero has no sine part; moving it to sample one exposes the sign of the sine and
// the order of the bins.
TYPED_TEST(FFTRealTest, UnitImpulseAtOneGivesCosineAndPositiveSine) {
  using T = TypeParam;
  for (int32_t N : kLengths) {
    FFTReal<T> fft(N);
    std::vector<T> x(N, T(0)), f(N);
    x[1] = 1;
    fft.forward(f.data(), x.data());
    for (int32_t k = 0; k <= N / 2; ++k)
      ASSERT_NEAR(f[k], std::cos(2 * M_PI * k / N), this->tolerance) << N << " " << k;
    for (int32_t k = 1; k < N / 2; ++k)
      ASSERT_NEAR(f[N / 2 + k], std::sin(2 * M_PI * k / N), this->tolerance) << N << " " << k;
  }
}

TYPED_TEST(FFTRealTest, ConstantAndAlternatingSignals) {
  using T = TypeParam;
  struct Row {
    const char* name;
    bool alternating;
  };
  for (const Row row : {Row{"constant", false}, Row{"alternating", true}}) {
    for (int32_t N : kLengths) {
      FFTReal<T> fft(N);
      std::vector<T> x(N), f(N);
      for (int32_t n = 0; n < N; ++n) x[n] = (row.alternating && (n & 1)) ? T(-1) : T(1);
      fft.forward(f.data(), x.data());
      // All the energy falls into one bin, 0 or N/2, with the value N; dividing by N brings it to
      // 1.
      const int32_t peak = row.alternating ? N / 2 : 0;
      for (int32_t k = 0; k < N; ++k)
        ASSERT_NEAR(f[k] / N, k == peak ? 1.0 : 0.0, this->tolerance) << row.name << " " << N << " " << k;
    }
  }
}

TYPED_TEST(FFTRealTest, MatchesDirectTransformOfNoise) {
  using T = TypeParam;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  // The direct sum takes on the order of N squared steps, so only a few lengths up to 2048 are
  // compared.
  for (int32_t N : {32, 128, 512, 2048}) {
    std::vector<double> xd(N);
    // Rounding to the sample type first gives the reference and the transform identical input.
    for (double& v : xd) v = static_cast<T>(dist(rng));
    const std::vector<double> expected = directSpectrum(xd);
    std::vector<T> x(xd.begin(), xd.end()), f(N);
    const std::vector<T> before = x;
    FFTReal<T> fft(N);
    fft.forward(f.data(), x.data());
    EXPECT_EQ(x, before) << "input must stay unchanged";
    double scale = 0;
    // Errors are judged against the largest bin, since small bins carry rounding from the large
    // ones.
    for (double v : expected) scale = std::max(scale, std::abs(v));
    for (int32_t k = 0; k < N; ++k) ASSERT_NEAR(f[k], expected[k], this->tolerance * 4 * scale) << N << " " << k;
  }
}

TYPED_TEST(FFTRealTest, InverseOfForwardIsNTimesInput) {
  using T = TypeParam;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (int32_t N : kLengths) {
    FFTReal<T> fft(N);
    std::vector<T> x(N), f(N), y(N);
    for (T& v : x) v = static_cast<T>(dist(rng));
    fft.forward(f.data(), x.data());
    const std::vector<T> spectrum = f;
    fft.inverse(y.data(), f.data());
    EXPECT_EQ(f, spectrum) << "spectrum must stay unchanged";
    for (int32_t n = 0; n < N; ++n) ASSERT_NEAR(y[n] / N, x[n], this->tolerance * 8) << N << " " << n;
  }
}

// Bins 0 and N/2 count once, while the others stand for a mirrored pair and count twice. The row
// "sine 5" sets index 32 + 5 = 37, and subtracting N/2 recovers frequency 5.
TYPED_TEST(FFTRealTest, InverseFollowsItsFormula) {
  using T = TypeParam;
  const int32_t N = 64;
  FFTReal<T> fft(N);
  struct Row {
    const char* name;
    int32_t bin;    // index into f set to 1
  };
  for (const Row row : {Row{"dc", 0}, Row{"nyquist", N / 2}, Row{"cosine 3", 3}, Row{"sine 5", N / 2 + 5}}) {
    std::vector<T> f(N, T(0)), x(N);
    f[row.bin] = 1;
    fft.inverse(x.data(), f.data());
    for (int32_t n = 0; n < N; ++n) {
      double expected;
      if (row.bin == 0)
        expected = 1;
      else if (row.bin == N / 2)
        expected = (n & 1) ? -1 : 1;
      else if (row.bin < N / 2)
        expected = 2 * std::cos(2 * M_PI * row.bin * n / N);
      else
        expected = 2 * std::sin(2 * M_PI * (row.bin - N / 2) * n / N);
      ASSERT_NEAR(x[n], expected, this->tolerance * 8) << row.name << " " << n;
    }
  }
}
