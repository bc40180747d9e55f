#pragma once

// The steps every model's power section takes per sample, around its phase inverter
// and output stage: the feedback return through the presence network, the sag of the
// supply, and the output transformer with its feedback tap; and the factor that
// normalises the feedback to the stages' gain.

#include "dsp/filter/qelFlush.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcPresence.h"

#include <cmath>

// The feedback stored on the previous sample goes through the presence network (kept
// as the new feedback state) and is added to the drive.
template <typename T, int P>
inline T qelFeedbackReturn(qelcPresence<T, P>& presence, T& feedback, T drive, int c) {
  feedback = presence.process(feedback, c);
  return feedback + drive;
}

// The output stage's current drains the supply, which then recharges by one sample.
template <typename T, int P>
inline void qelSag(qelcPowerSupply<T, P>& supply, T out, int c) {
  supply.drain(out, c);
  supply.recharge(c);
}

// One transformer sample at supply level s; its feedback tap, scaled by factor, becomes
// the feedback state (a bypassed transformer leaves the tap alone). Returns the output,
// flushed.
template <typename T, int P>
inline T qelTransformerStep(qelcTransformer<T, P>& transformer, T x, int c, T s, T& feedback, T factor) {
  const T y = transformer.process(x, c, s, &feedback);
  feedback = feedback * factor;
  return qelFlush<T>(y);
}

// A stored feedback coefficient as a loop takes it: its sign inverts the loop, and beyond
// ten times the design value it would only make the loop oscillate (clamped to -10..10).
inline double qelHeldFeedbackCoefficient(float stored) {
  return std::fmin(std::fmax(static_cast<double>(qelSafeFloat(stored)), -10.0), 10.0);
}

// The feedback factor: numerator / ((1 + depth) * boost * stage gains), the numerator
// alone when that product is 0 or NaN (a stage record that yields no usable gain), times
// the coefficient (its sign inverts the loop; clamped to -10..10).
// boostDb is in the system's decibel; depth and coefficient are stored floats.
inline double qelFeedbackFactor(double numerator, double boostDb, double stageGains, float depth, float coefficient) {
  const double p = (1.0 + static_cast<double>(qelSafeFloat(depth))) * std::exp(boostDb / QEL_DB_FACTOR) * stageGains;
  const double f = (p == 0.0 || std::isnan(p)) ? numerator : numerator / p;
  return f * qelHeldFeedbackCoefficient(coefficient);
}

// The feedback factor of the long-tail-pair models: 0.9 K n / (gOut (gPos + gNeg)), the
// stage gains' product taken as 1 when it is 0; n is the stored amount (its sign
// inverts the loop), clamped to -10..10 as in qelFeedbackFactor.
template <typename T>
inline T qelLongTailFeedbackFactor(T gOut, T gPos, T gNeg, double k, float amount) {
  T d = gOut * (gPos + gNeg);
  if (d == T(0)) d = T(1);
  return static_cast<T>(1.0 / static_cast<double>(d) * static_cast<double>(0.9f) * k *
                        qelHeldFeedbackCoefficient(amount));
}

// The long-tail-pair phase inverter on supply level inverter (fed with the drive and the
// feedback sample), then the push-pull output stage on supply level s. Returns the
// output stage's sample, which the caller scales before it sags the supply.
template <typename T, int P>
inline T qelPushPullSection(qelcTube3<T, P>& ltpPositive, qelcTube3<T, P>& output, T drive, T feedback, T inverter,
                            T s, int c) {
  T positive, negative;
  ltpPositive.processLongTailPair(drive, feedback, positive, negative, inverter, c);
  return output.processOutputStage(positive, negative, s, c);
}
