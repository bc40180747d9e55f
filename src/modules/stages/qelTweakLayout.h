#pragma once

// A model's Tweak pages as data: rows of tube pages, tone-stack pages, pictures and
// column steps, then the four standard pages, added through the page sink in order.

#include "framework/II_miscTweakPages.h"

#include <cstddef>
#include <cstdint>

struct qelTonestackSettings;
struct qelPowerSupplySettings;
struct qelTransformerSettings;
struct qelSignalIOSettings;
struct qelTubeStageParams;

enum class qelTweakRow {
  Tube,       // tube page index
  Tonestack,  // tone-stack page index
  Gain,       // "tweak_gain.png" with the label
  Merge,      // "tweak_add_2.png" with the label
  Arrow,      // "tweak_arrow_right.png", no label
  Next,       // the next column
  Standard,   // power supply, transformer, feedback, signal in/out
};

struct qelTweakLayoutRow {
  qelTweakRow kind;
  int index = 0;
  const char* label = "";
};

// What the rows point into: the model's records and running stages.
struct qelTweakTargets {
  qelTubeStageParams* tubes;
  II_qelcTube* const* tubeStages;
  const char* const* tubeLabels;
  qelTonestackSettings* const* tonestacks;
  const char* const* tonestackLabels;
  qelPowerSupplySettings* supply;
  II_qelcPowerSupply* supplyStage;
  qelTransformerSettings* transformer;
  float* nfb;
  qelSignalIOSettings* signalIO;
  II_qelcSignalIO* signalIOStage;
};

void qelAddTweakLayout(II_miscTweakPages& pages, const qelTweakLayoutRow* rows, size_t count,
                       const qelTweakTargets& to);

template <size_t N>
void qelAddTweakLayout(II_miscTweakPages& pages, const qelTweakLayoutRow (&rows)[N], const qelTweakTargets& to) {
  qelAddTweakLayout(pages, rows, N, to);
}
