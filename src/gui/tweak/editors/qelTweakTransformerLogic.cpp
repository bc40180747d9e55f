#include "gui/tweak/editors/qelTweakTransformerLogic.h"

#include "dsp/transformer/qelTransformerSettings.h"
#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"

#include <cmath>

const qelTweakSliderForm qelTweakTransformerLogic::kSliders[kSliderCount] = {
    {kMatching, 175, 16, -1.0f, 1, 1.0f, "Matching", 1.0f, 0.01f, "%.2f",
     "Select a \"dimension\" to match this particular amp."},
    {kPrimaryHighpass, 175, 16, 3.0f, 1, 1.0f, "Primary High Pass", 100.0f, 5.0f, "%.2f",
     "The primary winding of the transformer will yield this high pass response."},
    {kSecondaryLowpass, 175, 16, 3.0f, 1, 1.0f, "Secondary Low Pass", 30000.0f, 3000.0f, "%.2f",
     "The Secondary winding of the transformer will yield this low pass response."},
    {kDirect, 175, 16, 6.0f, 1, 1.0f, "Direct Contribution", 0.25f, 0.001f, "%.3f",
     "The direct amount of magnetic flux, not going through the core."},
    {kFluxLeakage, 175, 16, 8.0f, 1, 1.0f, "Flux leakage", 0.1f, 0.0001f, "%.5f",
     "A smaller leakage yields a fuller but more saturated sound."},
};

void qelTweakTransformerLogic::set(qelTransformerSettings* record) {
  m_pRecord = record;
  if (record == nullptr) return;
  if (record->fFluxLeakage == 0.0f || std::isnan(record->fFluxLeakage)) record->fFluxLeakage = 0.0003f;
  // An unset coefficient takes the one that gives the old integer's matching factor:
  // 3000 n = 9000 e^(6 (c - 0.5)).
  if (!(qelSafeFloat(record->fMatching) > 0.0f)) {
    const int32_t n = record->iMatching;
    record->fMatching = n != 0 ? static_cast<float>(std::log(n / 3.0) / 6.0 + 0.5) : 0.5f;
  }
  const struct {
    int32_t id;
    float* field;
  } bound[] = {{kPrimaryHighpass, &record->fPrimaryHighpassHz},
               {kSecondaryLowpass, &record->fSecondaryLowpassHz},
               {kDirect, &record->fDirectContribution},
               {kMatching, &record->fMatching},
               {kFluxLeakage, &record->fFluxLeakage}};
  for (const auto& b : bound) {
    m_view.slider(b.id).m_pfBound = b.field;
    m_view.setSliderValue(b.id, qelSafeFloatLogged(*b.field));
  }
  updateMatchingLabel();
}

const char* qelTweakTransformerLogic::matchingClass(float c) {
  const double v = c;
  if (v < 0.15) return "Dropout";
  if (v < 0.25) return "Breakup";
  if (v < 0.35) return "Crunch";
  if (v < 0.45) return "Undermatched";
  if (v < 0.55) return "Matched";
  if (v < 0.7) return "Overmatched";
  if (v >= 0.85) return "Transparent";
  return "Solid";
}

std::string qelTweakTransformerLogic::matchingFormat(float c) {
  return std::string("(") + matchingClass(c) + ") %0.2f";
}

void qelTweakTransformerLogic::updateMatchingLabel() {
  m_view.setSliderFormat(kMatching, matchingFormat(m_view.slider(kMatching).getValue()));
}

void qelTweakTransformerLogic::onDone() { m_view.endModal(0); }
