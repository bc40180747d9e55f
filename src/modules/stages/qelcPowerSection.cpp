/*
 * Prepares the shared shaping, supply and transformer and hands their records to the Tweak dialog.
 * prepare comes first: coupleTubes and prepareTransformer ask the supply for its dry factor and
 * influence, which follow from the settings it copied there.
 */
#include "modules/stages/qelcPowerSection.h"

#include "framework/II_miscTweakPages.h"

template <typename T, int P>
void qelcPowerSection<T, P>::prepare(T fs, const qelSignalIOSettings& io, qelPowerSupplySettings& supply) {
  m_signalIO.prepare(fs, io);
  m_powerSupply.prepare(fs, supply);
}

// The dry factor is 1 when a sag has no influence and falls to 0.5 at full influence.
template <typename T, int P>
void qelcPowerSection<T, P>::coupleTubes(std::initializer_list<qelTubeStageParams*> records) {
  const float dry = static_cast<float>(m_powerSupply.getDryFactor());
  for (qelTubeStageParams* t : records) t->fSupplyScale = dry;
}

template <typename T, int P>
void qelcPowerSection<T, P>::coupleTubes(qelTubeStageParams* records, int count) {
  // The braces make a list of one pointer, which selects the other overload.
  for (int k = 0; k < count; ++k) coupleTubes({&records[k]});
}

template <typename T, int P>
void qelcPowerSection<T, P>::prepareTransformer(T fs, const qelTransformerSettings& settings) {
  m_transformer.setup(fs, settings, false, static_cast<float>(m_powerSupply.getInfluence()));
}

template <typename T, int P>
void qelcPowerSection<T, P>::addTweakPages(II_miscTweakPages* pages, qelPowerSupplySettings& supply,
                                           qelTransformerSettings& transformer, float* nfbCoefficient,
                                           qelSignalIOSettings& io) {
  pages->addPowerSupply(&supply, &m_powerSupply);
  pages->addTransformer(&transformer);
  pages->addNFB(nfbCoefficient);
  pages->addSignalIO(&io, &m_signalIO);
}

template class qelcPowerSection<float, 0>;
template class qelcPowerSection<double, 1>;
