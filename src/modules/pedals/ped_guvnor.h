#pragma once

// The distortion pedal: an input gain against fixed rails, gain-following filters, a
// second rail stage, an inverting diode curve between anti-alias low-passes, a passive
// tone stack and a post filter, mixed with the dry input at a level. The pre-shape
// filter, the tone stack and the post filter are edited on Tweak pages.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/misc/qelcDiode.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "framework/qelModuleCategory.h"
#include "modules/pedals/qelGuvnorSettings.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelGuvnorTraits {
  using State = qelGuvnorSettings;
  static constexpr const char* kTypeName = "ped_guvnor";
  static constexpr int32_t kCategory = QEL_CATEGORY_STOMP_BOXES;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_STOMP_BOXES;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class ped_guvnor : public qelcModelFrame<T, P, qelGuvnorTraits> {
  using Frame = qelcModelFrame<T, P, qelGuvnorTraits>;

 public:
  using Block = typename Frame::Block;

  explicit ped_guvnor(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  const qelGuvnorSettings& settings() { return this->state(); }
  const qelcDiode<T, P>& diode() const { return m_diode; }
  const qelcTonestack<T, P>& tonestack() const { return m_tonestack; }
  const qelcGenfilter<T, P>& gainHighpass() const { return m_gainHighpass; }
  const qelcGenfilter<T, P>& gainLowpass() const { return m_gainLowpass; }
  const qelcGenfilter<T, P>& preShapeFilter() const { return m_preShapeFilter; }
  const qelcGenfilter<T, P>& postFilter() const { return m_postFilter; }
  const qelcGenfilter<T, P>& antiAlias(int i) const { return m_antiAlias[i]; }
  T inputGain() const { return m_fInputGain; }
  T outputGain() const { return m_fOutputGain; }
  T wet() const { return m_fWet; }
  T dry() const { return m_fDry; }

 protected:
  using Frame::m_state;
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void applyLaw(int32_t law, float v);

  T m_fInputGain = T(0);
  T m_fOutputGain = T(0);
  qelcTonestack<T, P> m_tonestack;
  qelcGenfilter<T, P> m_preShapeFilter;
  qelcGenfilter<T, P> m_gainLowpass;
  qelcGenfilter<T, P> m_gainHighpass;
  qelcGenfilter<T, P> m_postFilter;
  qelcDiode<T, P> m_diode;
  qelcGenfilter<T, P> m_dcBlocker;
  qelcGenfilter<T, P> m_antiAlias[3];
  T m_fWet = T(1);
  T m_fDry = T(0);
};

extern template class ped_guvnor<float, 0>;
extern template class ped_guvnor<double, 1>;

// Appends the record of "ped_guvnor" (category 5).
void ped_guvnor_register(std::vector<MODULE_CORE_INFO>& cores);
