/*
 * Tests the input and output conditioning of a signal, a level and three switchable filter
 * sections on the way in and three on the way out, together with the functions that clear or
 * default the stage records. Records are filled first, then handed to prepare or applySettings,
 * and samples are run per channel. Several tests prefill a record with a byte pattern, so that a
 * field left unwritten shows up.
 */
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelcSignalIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

qelSignalIOSettings defaults() {
  qelSignalIOSettings r;
  // Clearing comes first because the defaults leave the reserved bytes as they find them, and r
  // starts uninitialised.
  clearSignalIOSettings(&r);
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&r);
  return r;
}

}  // namespace

TEST(SignalIORecord, Defaults) {
  qelSignalIOSettings r;
  std::memset(&r, 0x5a, sizeof r);
  qelcSignalIO<double, 1>::setDefaultSignalIOSettings(&r);
  // The exponential is taken in double and then narrowed, so the stored float can be compared
  // exactly.
  EXPECT_EQ(r.inputLevel, static_cast<float>(std::exp(-2.3105359077453613)));
  EXPECT_NEAR(r.inputLevel, 0.099208, 1e-6);
  const float freq[6] = {160, 550, 4250, 50, 750, 4250};
  const float q[6] = {0.5f, 0.4f, 0.5f, 0.5f, 0.4f, 0.5f};
  const int32_t type[6] = {2, 1, 3, 2, 1, 3};
  for (int k = 0; k < 6; ++k) {
    // Indices 0 to 2 are the input sections and 3 to 5 the output sections, matching the order of
    // the expected arrays.
    const qelFilterSettingsSlot& s = k < 3 ? r.inputSection[k] : r.outputSection[k - 3];
    EXPECT_EQ(s.settings.frequency, freq[k]);
    EXPECT_EQ(s.settings.gain, 0.0f);
    EXPECT_EQ(s.settings.Q, q[k]);
    EXPECT_EQ(s.settings.level, 0.0f);
    EXPECT_EQ(s.settings.type, type[k]);
    EXPECT_EQ(s.reserved[3], 0x5a) << "slot reserve kept";
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.inputOn[k], 0);
    EXPECT_EQ(r.outputOn[k], 0);
  }
}

TEST(SignalIO, DefaultRecordScalesTheInputAndPassesTheOutput) {
  qelSignalIOSettings r = defaults();
  qelcSignalIO<double, 1> io;
  io.prepare(44100.0, r);
  for (double x : {0.5, -0.25, 1.0}) {
    EXPECT_DOUBLE_EQ(io.processInput(x, 0), x * static_cast<double>(r.inputLevel));
    EXPECT_EQ(io.processOutput(x, 1), x);
  }
}

TEST(SignalIO, SwitchesLevelAndChannels) {
  qelSignalIOSettings r = defaults();
  r.inputOn[1] = 1;  // not 2006: stays off
  r.inputSection[0].settings.gain = 12.0f;
  r.inputOn[0] = 2006;
  // A NaN level is read as 0.5, which also sets the scale of the shelf check at the end.
  r.inputLevel = std::numeric_limits<float>::quiet_NaN();
  qelcSignalIO<float, 0> io;
  io.prepare(44100.0f, r);
  EXPECT_EQ(io.inputLevel(), 0.5f);
  EXPECT_TRUE(io.sectionOn(0));
  EXPECT_FALSE(io.sectionOn(1));
  // Channel 0 runs a signal; channel 1, run after it, answers as a fresh channel.
  qelcSignalIO<float, 0> fresh;
  fresh.prepare(44100.0f, r);
  for (int n = 0; n < 100; ++n) io.processInput(std::sin(n * 0.1f), 0);
  // Exact equality holds only if the 100 samples on channel 0 left no trace in the filter state of
  // channel 1.
  for (int n = 0; n < 10; ++n) EXPECT_EQ(io.processInput(0.3f, 1), fresh.processInput(0.3f, 0)) << n;
  // The low shelf of +12 dB raises a constant input.
  float y = 0;
  for (int n = 0; n < 20000; ++n) y = fresh.processInput(0.1f, 0);
  // 12 dB is a factor of about 4, so the settled output is near 0.1 * 0.5 * 4 = 0.2; the bound of
  // 0.15 leaves room for the filter's own gain law.
  EXPECT_GT(y, 0.1f * 0.5f * 3.0f);
}

TEST(SignalIO, ClearedRecordSilencesTheInput) {
  qelSignalIOSettings r;
  std::memset(&r, 0x77, sizeof r);
  EXPECT_EQ(clearSignalIOSettings(&r), &r);
  qelcSignalIO<float, 0> io;
  // The record is applied without a prepare. Its zero level alone is enough to silence the input,
  // and its zero switches leave all six sections off.
  io.applySettings(r);
  EXPECT_EQ(io.processInput(0.8f, 0), 0.0f);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(io.sectionOn(k));
}

TEST(StageRecordDefaults, TubeAndTransformerRecords) {
  qelTubeStageParams t;
  std::memset(&t, 0x33, sizeof t);
  EXPECT_EQ(clearTubeSettings(&t), &t);
  const qelTubeStageParams zero{};
  // Comparing whole records covers every byte, not just the named fields.
  EXPECT_EQ(std::memcmp(&t, &zero, sizeof t), 0);

  qelTransformerSettings a, b;
  setDefaultTransformerSettings(5, &a);
  setDefaultTransformerSettingsByCoefficient(0.5f, &b);
  const float fa[5] = {a.fPrimaryHighpassHz, a.fSecondaryLowpassHz, a.fDirectContribution, a.fMatching, a.fFluxLeakage};
  const float fb[5] = {b.fPrimaryHighpassHz, b.fSecondaryLowpassHz, b.fDirectContribution, b.fMatching, b.fFluxLeakage};
  // The two setters differ only in how matching is given: by index, 5 is stored and the
  // coefficient is -1; by coefficient, 0.5 is stored and the index is -1. The other four values
  // are shared.
  const float ea[5] = {10.0f, 12000.0f, 0.05f, -1.0f, 0.0003f};
  const float eb[5] = {10.0f, 12000.0f, 0.05f, 0.5f, 0.0003f};
  EXPECT_EQ(a.iMatching, 5);
  EXPECT_EQ(b.iMatching, -1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(fa[k], ea[k]) << k;
    EXPECT_EQ(fb[k], eb[k]) << k;
  }
}
