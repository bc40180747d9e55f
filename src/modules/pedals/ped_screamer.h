#pragma once

// The overdrive pedal: the driven, high-passed input bent by a soft diode curve and added
// back to the clean input, then a low-pass, a tone shelf, a bass shelf and a mid peak,
// mixed with the dry input at a level. Guard words stand at the object's seams.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/misc/qelcDiode.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelcModuleCore.h"
#include "modules/pedals/qelScreamerSettings.h"

#include <cstdint>
#include <vector>

template <typename T, int P>
class ped_screamer : public qelcModuleCore<T, P> {
 public:
  using Block = typename qelcModuleCore<T, P>::Block;

  static constexpr int32_t kCodeDrive = 51;
  static constexpr int32_t kCodeTone = 52;
  static constexpr int32_t kCodeVolume = 109;
  static constexpr int32_t kCodeMix = 141;
  static constexpr int32_t kCodeBass = 12;
  static constexpr int32_t kCodeMid = 16;
  static constexpr int32_t kCodeGermanium = 60;

  explicit ped_screamer(II_miscEngineServices& engine);
  ~ped_screamer() override;

  const char* getTypeName() override { return "ped_screamer"; }
  int32_t getCategory() override { return 5; }
  void OnPrepare() override;
  void process(Block block, int32_t frames, int32_t channels) override;
  int32_t OnSetPreset(const uint8_t* block, int32_t size) override;
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof(qelScreamerSettings)); }
  int32_t OnSetValue(int32_t code, float f, int32_t i, bool b) override;
  int32_t OnGetValue(int32_t code, float* f, int32_t* i, bool* b) override;
  int32_t getDefaultChannels() override { return 1; }

  // The tone knob's shelf corner (Hz) and gain (dB).
  static void toneLaw(float knob, float* cornerHz, float* gainDb);

  const qelScreamerSettings& settings() const { return m_settings; }
  const qelcDiode<T, P>& diode() const { return m_diode; }
  const qelcGenfilter<T, P>& toneShelf() const { return m_toneShelf; }
  const qelcGenfilter<T, P>& bassShelf() const { return m_bassShelf; }
  const qelcGenfilter<T, P>& midPeak() const { return m_midPeak; }
  T driveGain() const { return m_fDriveGain; }
  T outputGain() const { return m_fOutputGain; }
  T wet() const { return m_fWet; }
  T dry() const { return m_fDry; }

 protected:
  void* stateBlock() override { return &m_settings; }

 private:
  void applyLaw(int32_t action, float stored);
  void rebuildDiode();

  uint32_t m_guardBytes00 = QEL_GUARD_BYTES;
  qelcGenfilter<T, P> m_clipHighpass;
  qelcGenfilter<T, P> m_postLowpass;
  qelcGenfilter<T, P> m_toneShelf;
  T m_fDriveGain = T(0);
  T m_fOutputGain = T(0);
  uint32_t m_guardBytes01 = QEL_GUARD_BYTES;
  qelScreamerSettings m_settings;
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
