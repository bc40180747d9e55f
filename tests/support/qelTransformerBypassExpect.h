#pragma once

// A bypassed output transformer (matching 0) in a model with a feedback tap: the
// transformer is its 20 Hz one-pole high-pass and nothing of the output returns to the
// phase inverter. For models that keep the loop gain in nfbAmount and show the tap as
// feedbackTap(c) (the Kesh line, the Oberlin).

#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Two rigs play the same DI with the transformer in the loop, so that their taps and
// feedback filters hold a signal (a prepare keeps filter histories). Then each is
// bypassed and prepared again, one at the stored loop gain and one at ten: the two play
// alike, with the tap at 0 on every block, a bounded output and a finite one.
template <typename Rig>
void qelExpectBypassFeedsNothingBack(const char* name) {
  const std::vector<double> di = qelPluckedStringDI(22050, 44100.0);
  const std::vector<double> first(di.begin(), di.begin() + 8192);
  Rig a, b;
  for (Rig* r : {&a, &b}) {
    r->model->prepare();
    r->play(first);
  }
  ASSERT_NE(a.model->feedbackTap(0), 0) << name << ": the loop carries a signal before the bypass";
  b.state().nfbAmount = 10.0f;
  std::vector<decltype(a.play(di))> outs;
  for (Rig* r : {&a, &b}) {
    r->state().transformer.iMatching = 0;
    r->model->unprepare();
    r->model->prepare();
    ASSERT_TRUE(r->model->transformer().m_bBypass) << name;
    EXPECT_EQ(r->model->transformer().m_highpass20.frequency, 20) << name;
    auto out = r->play(std::vector<double>(di.begin(), di.begin() + 128));
    EXPECT_EQ(r->model->feedbackTap(0), 0) << name << ": after the first block";
    const auto rest = r->play(di);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(r->model->feedbackTap(0), 0) << name;
    EXPECT_LT(qelFinitePeak(out), 2.0) << name;
    EXPECT_GT(qelRms(out), 1e-6) << name;
    outs.push_back(out);
  }
  EXPECT_EQ(outs[0], outs[1]) << name << ": the loop gain changes nothing";
}
