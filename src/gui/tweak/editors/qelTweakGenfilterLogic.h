#pragma once

// The generic filter editor without its window: the record's five fields on a type list
// and four bound sliders, every change applied at once to count consecutive filters of
// the module's precision, each apply under the module's engine lock. Option bits
// disable controls and mark those a module parameter drives.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_miscCoreAccess;
class II_qelTweakEditorView;
struct qelFilterSettings;
template <typename T, int P>
class qelcGenfilter;

class qelTweakGenfilterLogic {
 public:
  static constexpr int32_t kType = 10025;
  static constexpr int32_t kFrequency = 10128;
  static constexpr int32_t kBandGain = 10000;
  static constexpr int32_t kQ = 10001;
  static constexpr int32_t kOverallGain = 10002;
  static constexpr int32_t kDone = 10027;
  // The markers beside the controls and the legend (static texts without ids of their own).
  static constexpr int32_t kTypeMarker = -10025;
  static constexpr int32_t kFrequencyMarker = -10128;
  static constexpr int32_t kBandGainMarker = -10000;
  static constexpr int32_t kQMarker = -10001;
  static constexpr int32_t kOverallGainMarker = -10002;
  static constexpr int32_t kLegend = -10027;
  static constexpr int32_t kSliderCount = 4;
  static const qelTweakSliderForm kSliders[kSliderCount];  // frequency, band gain, Q, overall gain

  // Option bits: disabled controls, and controls marked as set through a controller.
  static constexpr uint32_t kFrequencyOff = 0x1, kBandGainOff = 0x2, kQOff = 0x4, kOverallGainOff = 0x8,
                            kTypeOff = 0x10;
  static constexpr uint32_t kFrequencyMarked = 0x10000, kBandGainMarked = 0x20000, kQMarked = 0x40000,
                            kOverallGainMarked = 0x80000, kTypeMarked = 0x100000;

  enum class Field { Frequency, BandGain, Q, OverallGain };

  explicit qelTweakGenfilterLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Binds the record and the filters of one precision (the other is cleared) and shows
  // the record; no filter is touched. module: whose engine lock guards each apply.
  void set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, uint32_t options,
           II_miscCoreAccess* module = nullptr);
  void set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, uint32_t options,
           II_miscCoreAccess* module = nullptr);
  void setModule(II_miscCoreAccess* module) { m_pModule = module; }
  void updateControls();
  // A slider moved: its record field (already written by the binding) to every filter.
  void onScroll(Field field);
  void onTypeSelected();
  void onDone();

 private:
  void showField(int32_t id, float* field, bool enabled, bool marked, int32_t marker);
  void markThroughController(int32_t marker);
  bool bandGainEnabled() const;
  template <typename T, int P>
  void applyTo(qelcGenfilter<T, P>* filters, Field field);

  II_qelTweakEditorView& m_view;
  qelFilterSettings* m_pSettings = nullptr;          // not owned
  qelcGenfilter<float, 0>* m_pFloatFilters = nullptr;   // not owned
  qelcGenfilter<double, 1>* m_pDoubleFilters = nullptr; // not owned
  int32_t m_count = 0;
  uint32_t m_options = 0;
  II_miscCoreAccess* m_pModule = nullptr;  // not owned
};
