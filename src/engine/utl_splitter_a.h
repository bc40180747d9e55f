#pragma once

// Marks where branch A of the chain begins. It processes no sound; the chain walk
// reads its chain role. Created only by the engine's insertion routine, together
// with utl_splitter_b, when a merge module enters the chain.

#include "engine/qelParamCodes.h"
#include "framework/qelcModuleCore.h"

#include <cstdint>

// The splitters' parameter block as presets store it.
struct qelSplitterState {
  float dryWetMix;       // kMix
  float panChainA;       // kPanA
  float panChainB;       // kPanB
  int32_t invert;        // kFeature1; 2006 = on
  int32_t reserved[16];
};
static_assert(sizeof(qelSplitterState) == 80);

template <typename T, int P>
class utl_splitter_a : public qelcModuleCore<T, P> {
 public:
  static constexpr int32_t kCodeMix = qelParamCode::kMix;
  static constexpr int32_t kCodePanA = qelParamCode::kPanA;
  static constexpr int32_t kCodePanB = qelParamCode::kPanB;
  static constexpr int32_t kCodeInvert = qelParamCode::kFeature1;

  explicit utl_splitter_a(II_miscEngineServices& engine);

  const char* getTypeName() override { return "utl_splitter_a"; }
  int32_t getCategory() override { return 6; }
  int32_t getChainRole() override { return QEL_CHAIN_ROLE_BRANCH_A; }
  void OnPrepare() override;
  int32_t OnSetPreset(const uint8_t* block, int32_t size) override;
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof(qelSplitterState)); }

  static qelSplitterState defaultBlock();

 protected:
  void* stateBlock() override { return &m_block; }

  qelSplitterState m_block;
};

extern template class utl_splitter_a<float, 0>;
extern template class utl_splitter_a<double, 1>;
