#pragma once

// The stomp-box chorus: one chorus voice per channel (a swept delay line with negative
// feedback, three colouring filters and a dry/wet mix). Mono by default; the second
// voice serves the second channel of a stereo bus, its sweep ahead by the width.

#include "dsp/chorus/qelcChorus.h"
#include "modules/modulation/qelChorusState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelChorusTraits {
  using State = qelChorusState;
  static constexpr const char* kTypeName = "chorus";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class chorus : public qelcModelFrame<T, P, qelChorusTraits> {
  using Frame = qelcModelFrame<T, P, qelChorusTraits>;

 public:
  using Block = typename Frame::Block;

  explicit chorus(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;
  const qelcChorus<T, P>& voice(int c) const { return m_voices[c]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void* paramRecord() override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  qelcChorus<T, P> m_voices[2];
};

extern template class chorus<float, 0>;
extern template class chorus<double, 1>;

// Appends the record of "chorus" (category 5).
void chorus_register(std::vector<MODULE_CORE_INFO>& cores);
