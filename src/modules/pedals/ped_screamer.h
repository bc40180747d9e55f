#pragma once

// The overdrive pedal: the driven, high-passed input bent by a soft diode curve and added
// back to the clean input, then a low-pass, a tone shelf, a bass shelf and a mid peak,
// mixed with the dry input at a level. Guard words stand at the object's seams: the
// frame's on both sides of the record, the pedal's own between and after its stages.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/misc/qelcDiode.h"
#include "framework/qelModuleCategory.h"
#include "modules/pedals/qelScreamerSettings.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <vector>

struct qelScreamerTraits {
  using State = qelScreamerSettings;
  static constexpr const char* kTypeName = "ped_screamer";
  static constexpr int32_t kCategory = QEL_CATEGORY_STOMP_BOXES;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_STOMP_BOXES;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr bool kGuardedRecord = true;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class ped_screamer : public qelcModelFrame<T, P, qelScreamerTraits> {
  using Frame = qelcModelFrame<T, P, qelScreamerTraits>;

 public:
  using Block = typename Frame::Block;

  explicit ped_screamer(II_miscEngineServices& engine);
  ~ped_screamer() override;

  void OnPrepare() override;
  // The bass and mid knobs read back by their own rule; the frame answers the other codes.

  // The tone knob's shelf corner (Hz) and gain (dB).
  static void toneLaw(float knob, float* cornerHz, float* gainDb);

  const qelScreamerSettings& settings() { return this->state(); }
  const qelcDiode<T, P>& diode() const { return m_diode; }
  const qelcGenfilter<T, P>& toneShelf() const { return m_toneShelf; }
  const qelcGenfilter<T, P>& bassShelf() const { return m_bassShelf; }
  const qelcGenfilter<T, P>& midPeak() const { return m_midPeak; }
  T driveGain() const { return m_fDriveGain; }
  T outputGain() const { return m_fOutputGain; }
  T wet() const { return m_fWet; }
  T dry() const { return m_fDry; }

 protected:
  using Frame::m_state;
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  void paramRead(const qelParamRow& row, float* value, int32_t* intValue, bool* on) override;

 private:
  void applyLaw(int32_t action, float stored);
  void rebuildDiode();

  qelcGenfilter<T, P> m_clipHighpass;
  qelcGenfilter<T, P> m_postLowpass;
  qelcGenfilter<T, P> m_toneShelf;
  T m_fDriveGain = T(0);
  T m_fOutputGain = T(0);
  uint32_t m_guardBytes02 = QEL_GUARD_BYTES;
  qelcDiode<T, P> m_diode;
  T m_fWet = T(1);
  T m_fDry = T(0);
  qelcGenfilter<T, P> m_bassShelf;
  qelcGenfilter<T, P> m_midPeak;
  uint32_t m_guardBytes03 = QEL_GUARD_BYTES;
};

extern template class ped_screamer<float, 0>;
extern template class ped_screamer<double, 1>;

// Appends the record of "ped_screamer" (category 5).
void ped_screamer_register(std::vector<MODULE_CORE_INFO>& cores);
