#pragma once

// The check of a bypassed output transformer (matching 0) inside a prepared model of
// either engine: the model's output is its output gain times the 20 Hz one-pole
// high-pass of the sample the transformer receives, and nothing else of the transformer
// runs.

#include "dsp/transformer/qelcTransformer.h"
#include "framework/qelAlignedBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Plays di one sample at a time. The high-pass (p = e^(-20 x 6.283 / fs), b0 = (1 + p) / 2,
// b1 = -b0, the system's 6.283 for two pi) continues from the transformer's stored
// history and is fed the sample the transformer took in; holds() is asked after every
// sample and must answer true each time. Rig is a qelModelRig whose model has outputGain().
// The reference runs in double: the float engine's own rounding is allowed for.
template <typename Rig, typename T, int P, typename Holds>
void qelExpectBypassIsTheHighpass(Rig& r, const qelcTransformer<T, P>& t, const std::vector<double>& di, Holds holds) {
  ASSERT_TRUE(t.m_bBypass);
  const double fs = r.model->getSampleRate();
  const double p = std::exp(-20.0 * static_cast<double>(6.283f) / fs);
  const double b0 = (1.0 + p) / 2.0;
  double x1 = static_cast<double>(t.m_highpass20.x1[0]), y1 = static_cast<double>(t.m_highpass20.y1[0]);
  double worst = 0.0, peak = 0.0;
  int failed = 0;
  qelAlignedBuffer<T> block[1];
  block[0].allocate(1);
  for (double x : di) {
    block[0].pData[0] = static_cast<T>(x);
    r.model->process(block, 1, 1);
    const double o = static_cast<double>(t.m_highpass20.x1[0]);
    const double y = b0 * o - b0 * x1 + p * y1;
    x1 = o;
    y1 = y;
    const double expected = static_cast<double>(r.model->outputGain()) * y;
    worst = std::max(worst, std::fabs(static_cast<double>(block[0].pData[0]) - expected));
    peak = std::max(peak, std::fabs(expected));
    if (!holds()) ++failed;
  }
  EXPECT_GT(peak, 1e-4) << "the output stage drives the transformer";
  EXPECT_LE(worst, (P == 0 ? 3e-5 : 1e-12) * peak);
  EXPECT_EQ(failed, 0) << "samples after which the check did not hold";
}
