// The spectrum analyser tap: its record of display settings, the two sample rings and
// what a reader gets from them.

#include "qelUtilityTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_fanalyzer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
namespace pc = qelParamCode;

template <typename T, int P>
using AnalyzerRig = qelUtilityRig<utl_fanalyzer, T, P>;

template <typename M>
std::vector<float> samples(M& module, int32_t code, int32_t count, int32_t expectResult = 1) {
  std::vector<float> dst(static_cast<size_t>(std::max(count, 0)) + 4, -7.0f);
  EXPECT_EQ(module.getSamples(code, dst.data(), count), expectResult) << code << " " << count;
  return dst;
}

std::vector<float> ramp(int32_t n, float from) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = from + static_cast<float>(i);
  return x;
}

}  // namespace

TEST(UtilityAnalyzer, RecordDefaultsAndCodes) {
  AnalyzerRig<float, 0> r;
  qelExpectToolIdentity(*r.module, "utl_fanalyzer", 80, 2);
  EXPECT_EQ(r.read(pc::kAnalyzerLinearity), 6.0f);
  EXPECT_EQ(r.read(pc::kAnalyzerDbOffset), 0.0f);
  bool on = true;
  EXPECT_EQ(r.module->getBool(pc::kAnalyzerMean, &on), 1);
  EXPECT_FALSE(on);
  EXPECT_EQ(r.module->getBool(pc::kAnalyzerSlow, &on), 1);
  EXPECT_TRUE(on);

  // Floats are stored raw and read safe; switches store 2006 or 0.
  EXPECT_EQ(r.module->setFloat(pc::kAnalyzerLinearity, std::numeric_limits<float>::quiet_NaN()), 1);
  EXPECT_TRUE(std::isnan(r.module->state().fALinearity));
  EXPECT_EQ(r.read(pc::kAnalyzerLinearity), 0.5f);
  EXPECT_EQ(r.module->setFloat(pc::kAnalyzerDbOffset, -24.0f), 1);
  EXPECT_EQ(r.read(pc::kAnalyzerDbOffset), -24.0f);
  EXPECT_EQ(r.module->setBool(pc::kAnalyzerMean, true), 1);
  EXPECT_EQ(r.module->state().iBuildMean, 2006);
  EXPECT_EQ(r.module->setBool(pc::kAnalyzerSlow, false), 1);
  EXPECT_EQ(r.module->state().iSlow, 0);
  // Neighbours of the answered codes, and a sample code, which is no value.
  qelExpectCodesRefused(*r.module, {pc::kAnalyzerLinearity - 1, pc::kAnalyzerLinearity + 1, pc::kAnalyzerMean - 1,
                                     pc::kAnalyzerLeft, pc::kAnalyzerSlow + 1});

  // A reset writes the four defaults and keeps the reserved bytes.
  r.module->state().reserved[3] = 0x5a;
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(r.read(pc::kAnalyzerLinearity), 6.0f);
  EXPECT_EQ(r.read(pc::kAnalyzerDbOffset), 0.0f);
  EXPECT_EQ(r.module->state().iBuildMean, 0);
  EXPECT_EQ(r.module->state().iSlow, 2006);
  EXPECT_EQ(r.module->state().reserved[3], 0x5a);
}

// Element 0 is the oldest sample held, then the newest backwards; the audio passes unchanged.
template <typename T, int P>
void expectRingOrder() {
  AnalyzerRig<T, P> r;
  r.module->prepare();
  for (float v : samples(*r.module, pc::kAnalyzerLeft, 4096)) ASSERT_EQ(v, v == -7.0f ? -7.0f : 0.0f);
  std::vector<T> s(10);
  for (int i = 0; i < 10; ++i) s[static_cast<size_t>(i)] = static_cast<T>(i + 1);
  EXPECT_EQ(r.run1(s), s);
  std::vector<float> got = samples(*r.module, pc::kAnalyzerLeft, 4096);
  EXPECT_EQ(got[0], 0.0f);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], static_cast<float>(11 - i)) << i;
  for (size_t i = 11; i < 4096; ++i) ASSERT_EQ(got[i], 0.0f) << i;
  EXPECT_EQ(got[4096], -7.0f);  // nothing past the count

  // After 5000 samples: element 1 the newest, 4095 the one 4094 before it, 0 the oldest.
  const std::vector<float> x = ramp(4990, 11.0f);
  r.run1(std::vector<T>(x.begin(), x.end()));
  got = samples(*r.module, pc::kAnalyzerLeft, 4096);
  EXPECT_EQ(got[1], 5000.0f);
  EXPECT_EQ(got[4095], 5000.0f - 4094.0f);
  EXPECT_EQ(got[0], 5000.0f - 4095.0f);
}

TEST(UtilityAnalyzer, RingOrder) {
  expectRingOrder<float, 0>();
  expectRingOrder<double, 1>();
}

TEST(UtilityAnalyzer, ChannelsAndLongReads) {
  AnalyzerRig<double, 1> r;
  r.module->prepare();
  const std::vector<float> left = ramp(4096, 1.0f), right = ramp(4096, -5000.0f);
  r.run({std::vector<double>(left.begin(), left.end()), std::vector<double>(right.begin(), right.end())});
  std::vector<float> got = samples(*r.module, pc::kAnalyzerRight, 8192);
  EXPECT_EQ(got[0], -5000.0f);
  EXPECT_EQ(got[1], -5000.0f + 4095.0f);
  for (size_t i = 4096; i < 8192; ++i) ASSERT_EQ(got[i], 0.0f) << i;

  // A mono bus feeds ring 0 only: ring 1 keeps what it held.
  r.run({std::vector<double>(100, 0.25)});
  EXPECT_EQ(samples(*r.module, pc::kAnalyzerLeft, 4096)[1], 0.25f);
  EXPECT_EQ(samples(*r.module, pc::kAnalyzerRight, 4096), got = samples(*r.module, pc::kAnalyzerRight, 4096));
  EXPECT_EQ(got[1], -5000.0f + 4095.0f);

  // Another prepare empties both rings.
  r.module->unprepare();
  r.module->prepare();
  for (int32_t code : {pc::kAnalyzerLeft, pc::kAnalyzerRight})
    for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(samples(*r.module, code, 4096)[i], 0.0f);
}

// Before the first prepare the rings are empty: the audio passes and a reader gets zeros.
TEST(UtilityAnalyzer, BeforePrepare) {
  AnalyzerRig<float, 0> r;
  const std::vector<float> x = ramp(64, 1.0f);
  EXPECT_EQ(r.run1(x), x);
  const std::vector<float> got = samples(*r.module, pc::kAnalyzerLeft, 16);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(got[i], 0.0f);
}

// Counts of 0 or less write nothing; counts past 65536 are refused, so a reader cannot make
// the module allocate without bound; other codes leave the destination alone.
TEST(UtilityAnalyzer, SampleCountsFromTheReader) {
  AnalyzerRig<float, 0> r;
  r.module->prepare();
  r.run1(ramp(10, 1.0f));
  struct Case {
    int32_t code, count, result;
  };
  const int32_t left = pc::kAnalyzerLeft, right = pc::kAnalyzerRight;
  for (const Case& c : {Case{left, 0, 1}, Case{left, -1, 1}, Case{right, INT32_MIN, 1}, Case{left, 65537, 0},
                        Case{right, INT32_MAX, 0}, Case{left - 1, 16, 0}, Case{pc::kAnalyzerSlow, 16, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.code << " " << c.count);
    std::vector<float> dst(32, -7.0f);
    EXPECT_EQ(r.module->getSamples(c.code, dst.data(), c.count), c.result);
    for (float v : dst) ASSERT_EQ(v, -7.0f);
  }
  std::vector<float> big(65536, -7.0f);
  EXPECT_EQ(r.module->getSamples(pc::kAnalyzerLeft, big.data(), 65536), 1);
  EXPECT_EQ(big[1], 10.0f);
  EXPECT_EQ(big[10], 1.0f);
  EXPECT_EQ(big.back(), 0.0f);
}
