/*
 * Holds the splitter's parameter block: defaults at construction, replaced by presets and handed
 * to the module's setters on prepare. No samples are touched here.
 */
#include "engine/utl_splitter_a.h"

#include "engine/qelEngineScope.h"
#include "framework/qelNumeric.h"

template <typename T, int P>
utl_splitter_a<T, P>::utl_splitter_a(II_miscEngineServices& engine)
    : qelcModuleCore<T, P>(engine), m_block(defaultBlock()) {}

template <typename T, int P>
qelSplitterState utl_splitter_a<T, P>::defaultBlock() {
  // The empty braces zero invert and the reserved words; only the three 50 values differ from
  // zero.
  qelSplitterState block{};
  block.dryWetMix = 50.0f;
  block.panChainA = 50.0f;
  block.panChainB = 50.0f;
  return block;
}

template <typename T, int P>
void utl_splitter_a<T, P>::OnPrepare() {
  QEL_ENGINE_SCOPE("utl_splitter_a", "OnPrepare");
  // The values only pass through the module's own setters, which keep nothing.
  this->setFloat(kCodePanA, qelSafeFloat(m_block.panChainA));
  this->setFloat(kCodePanB, qelSafeFloat(m_block.panChainB));
  this->setFloat(kCodeMix, qelSafeFloat(m_block.dryWetMix));
  this->setBool(kCodeInvert, qelIsOn(m_block.invert));
}

template <typename T, int P>
int32_t utl_splitter_a<T, P>::OnSetPreset(const uint8_t* block, int32_t size) {
  // A null block means reset to defaults, and it too reports 1.
  if (!block) {
    m_block = defaultBlock();
    return 1;
  }
  this->copyIntoStateBlock(block, size);
  return 1;
}

// The header declares these two instantiations extern, so their code has to be generated here.
template class utl_splitter_a<float, 0>;
template class utl_splitter_a<double, 1>;
