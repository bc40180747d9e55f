#include "gui/tweak/editors/qelTweakGenfilterLogic.h"

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelEngineLockHold.h"
#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "modules/qelHeldControl.h"

namespace {
// Every slider reaches as far as the modules hold the filters the editor sets (qelHeldControl.h).
constexpr qelControlRange kGain = kQelFilterEditorGainRange;
constexpr qelControlRange kHz = kQelFilterEditorFrequencyRange;
constexpr qelControlRange kQuality = kQelFilterEditorQRange;
}  // namespace

const qelTweakSliderForm qelTweakGenfilterLogic::kSliders[kSliderCount] = {
    {kFrequency, 200, 24, 6.0f, 1, 1.0f, "Frequency", kHz.hi, kHz.lo, "%.02f Hz", nullptr},
    {kBandGain, 200, 24, -1.0f, 1, 0.0f, "Band gain", kGain.hi, kGain.lo, "%.02f dB", nullptr},
    {kQ, 200, 24, 4.0f, 1, 0.7f, "Q (bandwidth)", kQuality.hi, kQuality.lo, "%.02f", nullptr},
    {kOverallGain, 200, 16, -1.0f, 1, 0.0f, "Overall gain", kGain.hi, kGain.lo, "%.02f dB", nullptr},
};

void qelTweakGenfilterLogic::set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count,
                                 uint32_t options, II_miscCoreAccess* module) {
  m_pSettings = settings;
  m_pFloatFilters = filters;
  m_pDoubleFilters = nullptr;
  m_count = count;
  m_options = options;
  if (module != nullptr) m_pModule = module;
  updateControls();
}

void qelTweakGenfilterLogic::set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count,
                                 uint32_t options, II_miscCoreAccess* module) {
  m_pSettings = settings;
  m_pFloatFilters = nullptr;
  m_pDoubleFilters = filters;
  m_count = count;
  m_options = options;
  if (module != nullptr) m_pModule = module;
  updateControls();
}

bool qelTweakGenfilterLogic::bandGainEnabled() const {
  // Low and high pass have no band gain.
  const int32_t type = m_pSettings->type;
  return (m_options & kBandGainOff) == 0 && type != 4 && type != 5;
}

void qelTweakGenfilterLogic::updateControls() {
  if (m_pSettings == nullptr) return;
  qelFilterSettings& s = *m_pSettings;
  showField(kFrequency, &s.frequency, (m_options & kFrequencyOff) == 0, (m_options & kFrequencyMarked) != 0,
            kFrequencyMarker);
  showField(kBandGain, &s.gain, bandGainEnabled(), (m_options & kBandGainMarked) != 0, kBandGainMarker);
  showField(kQ, &s.Q, (m_options & kQOff) == 0, (m_options & kQMarked) != 0, kQMarker);
  showField(kOverallGain, &s.level, (m_options & kOverallGainOff) == 0, (m_options & kOverallGainMarked) != 0,
            kOverallGainMarker);
  m_view.select(kType, qelFilterTypeEntry(s.type));
  m_view.enable(kType, (m_options & kTypeOff) == 0);
  if ((m_options & kTypeMarked) != 0) markThroughController(kTypeMarker);
}

void qelTweakGenfilterLogic::showField(int32_t id, float* field, bool enabled, bool marked, int32_t marker) {
  m_view.slider(id).m_pfBound = field;
  m_view.setSliderValue(id, qelSafeFloatLogged(*field));
  m_view.enable(id, enabled);
  if (marked) markThroughController(marker);
}

void qelTweakGenfilterLogic::markThroughController(int32_t marker) {
  m_view.setLabel(kLegend, "* Through controller");
  m_view.setDarkRed(kLegend);
  m_view.setLabel(marker, m_view.label(marker) + "*");
  m_view.setDarkRed(marker);
}

template <typename T, int P>
void qelTweakGenfilterLogic::applyTo(qelcGenfilter<T, P>* filters, Field field) {
  const qelFilterSettings& s = *m_pSettings;
  for (int32_t i = 0; i < m_count; ++i) {
    qelcGenfilter<T, P>& f = filters[i];
    switch (field) {
      case Field::Frequency: f.setFrequency(static_cast<T>(qelSafeFloat(s.frequency))); break;
      case Field::BandGain: f.setGain(static_cast<T>(qelSafeFloat(s.gain))); break;
      case Field::Q: f.setQ(static_cast<T>(qelSafeFloat(s.Q))); break;
      case Field::OverallGain: f.setGainDB(static_cast<T>(qelSafeFloat(s.level))); break;
    }
  }
}

void qelTweakGenfilterLogic::onScroll(Field field) {
  if (m_pSettings == nullptr || m_count < 1) return;
  // The audio thread runs these filters: one short hold keeps it from a half-made design.
  qelEngineLockHold hold(m_pModule);
  if (m_pFloatFilters != nullptr) applyTo(m_pFloatFilters, field);
  if (m_pDoubleFilters != nullptr) applyTo(m_pDoubleFilters, field);
}

void qelTweakGenfilterLogic::onTypeSelected() {
  if (m_pSettings == nullptr) return;
  const int32_t entry = m_view.selection(kType);
  if (entry < 0) return;
  m_pSettings->type = qelFilterTypeOfEntry(entry);
  if (m_count >= 1) {
    qelEngineLockHold hold(m_pModule);
    for (int32_t i = 0; i < m_count; ++i) {
      if (m_pFloatFilters != nullptr) m_pFloatFilters[i].setType(m_pSettings->type);
      if (m_pDoubleFilters != nullptr) m_pDoubleFilters[i].setType(m_pSettings->type);
    }
  }
  m_view.enable(kBandGain, bandGainEnabled());
}

void qelTweakGenfilterLogic::onDone() { m_view.endModal(0); }
