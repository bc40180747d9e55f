#pragma once

// A model of the Tarn line (the amplifier unless told) of either precision on a test
// engine, and the checks the models with the long-tail-pair power section share.

#include "engine/qelParamCodes.h"
#include "modules/tarn/amp_brennixTarn.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelSignalLevel.h"
#include "support/qelTransformerBypassCheck.h"

#include <cstddef>
#include <vector>

template <typename T, int P, template <typename, int> class M = amp_brennixTarn>
using qelTarnRig = qelModelRig<T, P, M>;

inline bool qelAllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

// Presence and resonance turned before the first prepare design the feedback network at
// 44100 Hz from its parts: the network of a model prepared at 44100 Hz and turned alike.
template <typename Rig>
void qelExpectPresenceBeforeFirstPrepare() {
  Rig fresh, prepared;
  prepared.model->prepare();
  for (Rig* r : {&fresh, &prepared}) {
    EXPECT_EQ(r->model->setFloat(qelParamCode::kAmpPresence, 8.0f), 1);
    EXPECT_EQ(r->model->setFloat(qelParamCode::kAmpResonance, 3.0f), 1);
  }
  const auto& a = fresh.model->powerSection().presence();
  const auto& b = prepared.model->powerSection().presence();
  for (int k = 0; k < 2; ++k) {
    const auto& x = k == 0 ? a.presenceSection() : a.resonanceSection();
    const auto& y = k == 0 ? b.presenceSection() : b.resonanceSection();
    SCOPED_TRACE(k == 0 ? "presence" : "resonance");
    EXPECT_EQ(x.sampleRate, 44100.0f);
    EXPECT_EQ(x.frequency, y.frequency);
    EXPECT_EQ(x.foPole, y.foPole);
    EXPECT_EQ(x.foGain, y.foGain);
    EXPECT_EQ(x.foZero, y.foZero);
    EXPECT_EQ(x.dryGain, y.dryGain);
  }
}

// A model with the long-tail-pair power section plays a DI for a while, is prepared again
// with its transformer bypassed (matching 0) and ten times its feedback coefficient (the
// State field nfb), and plays on: the histories a prepare keeps are live, yet the output
// is the 20 Hz one-pole high-pass of the output stage's sample and nothing is fed back.
template <typename Rig, typename State>
void qelExpectLtpBypassIsTheHighpass(float State::*nfb) {
  Rig r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  r.play(std::vector<double>(di.begin(), di.begin() + 11025));
  r.model->unprepare();
  r.state().transformer.iMatching = 0;
  r.state().*nfb = 10.0f;
  r.model->prepare();
  const auto& power = r.model->powerSection();
  qelExpectBypassIsTheHighpass(r, power.transformer(), std::vector<double>(di.begin() + 11025, di.end()),
                               [&] { return power.nfbState(0) == 0; });
}
