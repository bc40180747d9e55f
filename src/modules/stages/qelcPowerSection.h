#pragma once

// What the power sections of the maker models share around their own tubes: the signal
// input and output shaping, the sagging supply read through its taps, and the output
// transformer with its feedback tap. A model holds one by value and runs it inline from
// its per-sample loop (nothing virtual on that path); its tubes, phase split and
// feedback network stay its own.

#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"

#include <initializer_list>

class II_miscTweakPages;

template <typename T, int P>
class qelcPowerSection {
 public:
  // One sample's supply: the level before this sample's sag, and taps 2 and 3.
  struct Taps {
    T level, tap2, tap3;
  };

  // The shaping and the supply from their records (the supply repairs an unusable
  // capacitor in the caller's record).
  void prepare(T fs, const qelSignalIOSettings& io, qelPowerSupplySettings& supply);
  // The supply's dry factor into each tube record the model owns, before its stages read
  // them; values no editor can set are repaired on the way.
  void coupleTubes(std::initializer_list<qelTubeStageParams*> records);
  void coupleTubes(qelTubeStageParams* records, int count);
  // The transformer sags by the supply's influence.
  void prepareTransformer(T fs, const qelTransformerSettings& settings);

  // Every tap advances once per sample and channel, in order, whichever the model uses.
  Taps taps(int c) {
    const T level = m_powerSupply.getTapVoltage(0, c);
    m_powerSupply.getTapVoltage(1, c);
    const T tap2 = m_powerSupply.getTapVoltage(2, c);
    const T tap3 = m_powerSupply.getTapVoltage(3, c);
    return {level, tap2, tap3};
  }
  T input(T x, int c) { return m_signalIO.processInput(x, c); }
  // The output stage's result o drains the supply, passes the transformer at the level
  // before the sag (its tap, times factor, becomes feedback) and the output shaping.
  T output(T o, int c, T level, T& feedback, T factor) {
    qelSag(m_powerSupply, o, c);
    return m_signalIO.processOutput(qelTransformerStep(m_transformer, o, c, level, feedback, factor), c);
  }

  // The pages of the supply, the transformer, the feedback coefficient and the shaping,
  // in that order, in the dialog's current column.
  void addTweakPages(II_miscTweakPages* pages, qelPowerSupplySettings& supply, qelTransformerSettings& transformer,
                     float* nfbCoefficient, qelSignalIOSettings& io);

  bool transformerBypassed() const { return m_transformer.m_bBypass; }

  qelcSignalIO<T, P> m_signalIO;
  qelcPowerSupply<T, P> m_powerSupply;
  qelcTransformer<T, P> m_transformer;
};

extern template class qelcPowerSection<float, 0>;
extern template class qelcPowerSection<double, 1>;
