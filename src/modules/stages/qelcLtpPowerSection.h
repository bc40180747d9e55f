#pragma once

// The power section of the models with a long-tail-pair phase inverter: the two
// inverter halves, a push-pull output stage on the sagging supply, the output
// transformer and the negative-feedback loop from the transformer back to the
// inverter, optionally through the presence and resonance network. The owner keeps the
// records (inside its own block) and the supply; this piece keeps the running stages.

#include "dsp/filter/qelFlush.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/II_miscTweakPages.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcPresence.h"

// The components of a presence and resonance network (ohm, farad).
struct qelPresenceParts {
  double r1, r2, presencePot, c1, resonancePot, c2;
};

// The records of the three stages, inside the owner's block.
struct qelLtpPowerRecords {
  qelTubeStageParams* positive;
  qelTubeStageParams* negative;
  qelTubeStageParams* output;
  const qelTransformerSettings* transformer;
};

template <typename T, int P>
class qelcLtpPowerSection {
 public:
  // The network's parts are there from the start, at 44100 Hz, so a knob turned before
  // the first prepare designs a usable network.
  explicit qelcLtpPowerSection(const qelPresenceParts& parts);

  // Sets the stages up from the records at fs with the prepared supply's dry factor
  // (qelSetupTubeStages), couples the inverter halves at 16 kHz, builds the
  // transformer, clears the feedback and computes the loop gain:
  // 0.9 normaliser / (output gain x (sum of the halves' gains)) x coefficient.
  void prepare(T fs, const qelLtpPowerRecords& records, qelcPowerSupply<T, P>& supply, float nfbCoefficient,
               double normaliser);
  // Knob positions 0..10 of the network (made safe by the caller).
  void setPresence(T position);
  void setResonance(T position);

  // One sample of channel c: d is the inverter's drive, t the supply tap the inverter
  // runs on, s the supply level before this sample. The output stage drains the
  // supply; the result is the transformer's output, flushed. With shaped false the
  // feedback returns unfiltered (only flushed).
  T process(T d, T t, T s, int c, qelcPowerSupply<T, P>& supply, bool shaped) {
    T& f = m_nfbState[c];
    f = shaped ? m_presence.process(f, c) : qelFlush<T>(f);
    T positive, negative;
    m_tubeLtpPositive.processLongTailPair(d, f, positive, negative, t, c);
    const T o = static_cast<T>(0.25f) * m_tubeOutput.processOutputStage(positive, negative, s, c);
    supply.drain(o, c);
    supply.recharge(c);
    // A bypassed transformer has no feedback tap: the loop gets nothing back, instead
    // of its last value scaled again every sample (which grows without bound above
    // gain 1).
    if (m_transformer.m_bBypass) f = T(0);
    const T y = m_transformer.process(o, c, s, &f);
    f = f * m_nfbGain;
    return qelFlush<T>(y);
  }

  // The section's Tweak pages as the long-tail-pair models show them after their preamp:
  // the inverter halves, the output stage, then the supply, the transformer, the feedback
  // amount and the owner's signal input and output, each group in a column of its own.
  // Record is the owner's block, with fields tubeLtpPositive, tubeLtpNegative, tubeOutput,
  // powerSupply, transformer and signalIO.
  template <typename Record>
  void addPages(II_miscTweakPages* pages, Record& s, float* nfb, II_qelcPowerSupply* supply, II_qelcSignalIO* io,
                const char* outputLabel = "Output stage") {
    pages->addTube(&s.tubeLtpPositive, "LTP (Positive input)", &m_tubeLtpPositive, 0, 0);
    pages->addTube(&s.tubeLtpNegative, "LTP (Negative input)", &m_tubeLtpNegative, 0, 0);
    pages->nextColumn();
    pages->addTube(&s.tubeOutput, outputLabel, &m_tubeOutput, 0, 0);
    pages->nextColumn();
    pages->addPowerSupply(&s.powerSupply, supply);
    pages->addTransformer(&s.transformer);
    pages->addNFB(nfb);
    pages->addSignalIO(&s.signalIO, io);
  }

  qelcTube3<T, P>& positive() { return m_tubeLtpPositive; }
  qelcTube3<T, P>& negative() { return m_tubeLtpNegative; }
  qelcTube3<T, P>& output() { return m_tubeOutput; }
  const qelcTransformer<T, P>& transformer() const { return m_transformer; }
  const qelcPresence<T, P>& presence() const { return m_presence; }
  T nfbGain() const { return m_nfbGain; }
  T nfbState(int c) const { return m_nfbState[c]; }

 private:
  void loadParts(T fs);

  qelPresenceParts m_parts;
  qelcTube3<T, P> m_tubeLtpPositive;
  qelcTube3<T, P> m_tubeLtpNegative;
  qelcTube3<T, P> m_tubeOutput;
  qelcTransformer<T, P> m_transformer;
  T m_nfbState[2] = {};
  T m_nfbGain = 0;
  qelcPresence<T, P> m_presence;
};

extern template class qelcLtpPowerSection<float, 0>;
extern template class qelcLtpPowerSection<double, 1>;
