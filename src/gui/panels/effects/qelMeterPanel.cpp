/*
 * Builds the compressor and limiter panels from tables and keeps their gain-reduction bar moving
 * with a one-shot timer. The factory finds a table row by type name and passes its layout and
 * meter settings to the constructor, which starts the timer. Each tick reads the module, sets the
 * bar and arms the next tick itself, so slow drawing delays the following tick instead of piling
 * ticks up.
 */
#include "gui/panels/effects/qelMeterPanel.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/qelPanelReadings.h"
#include "gui/panels/qelPanelLayouts.h"

#include <cstring>

namespace {
namespace pc = qelParamCode;
using B = qelPanelBinding;
namespace pc = qelParamCode;

// The lamp row names no parameter: OnTimer finds the bar by its id and sets it directly.
constexpr B kCompressor2[] = {
    B::knob("IDS_COMPRESSION", pc::kCompression), B::knob("IDS_THRESHOLD", pc::kThreshold),
    B::knob("IDS_ATTACK", pc::kAttackMs),         B::knob("IDS_RELEASE", pc::kReleaseMs),
    B::knob("IDS_VOLUME", pc::kEffectOutput),     B::lamp("IDS_PROGRESS_COMPRESSION"),
};
constexpr B kCompressorTube[] = {
    B::knob("IDS_COMPRESSION", pc::kCompression), B::knob("IDS_THRESHOLD", pc::kThreshold),
    B::knob("IDS_ATTACK", pc::kAttackMs),         B::knob("IDS_RELEASE", pc::kReleaseMs),
    B::knob("IDS_VOLUME", pc::kEffectOutput),     B::knob("IDS_SATURATION", pc::kSaturation),
    B::toggle("IDS_BASSCUT", pc::kFeature1).startingAt(true), B::lamp("IDS_PROGRESS_COMPRESSION"),
};
constexpr B kCompressorSimple[] = {
    B::knob("IDS_COMPRESSION", pc::kCompression), B::knob("IDS_THRESHOLD", pc::kThreshold),
    B::knob("IDS_ATTACK_MS", pc::kAttackSpeedMs), B::knob("IDS_VOLUME", pc::kEffectOutput),
    B::lamp("IDS_PROGRESS_COMPRESSION"),
};
// The limiter's volume goes to kOutputLevel2, where the compressors use kEffectOutput, so the
// tables cannot share that row.
constexpr B kLimiter[] = {
    B::knob("IDS_THRESHOLD", pc::kThreshold), B::knob("IDS_ATTACK_MS", pc::kAttackSpeedMs),
    B::knob("IDS_VOLUME", pc::kOutputLevel2), B::lamp("IDS_PROGRESS_COMPRESSION"),
};

// Pairs a layout with its meter settings, so that one match on the type name yields both.
struct Instance {
  qelPanelLayout layout;
  qelMeterPanel::Meter meter;
};
// The sign of the scale follows the sign of the module's reading: -12 on a scale of -24 fills half
// the bar, just as 12 does on a scale of 24.
const Instance kInstances[] = {
    {{"compressor2", "IDS_COMPRESSOR2_GUI", "compressor2_background.jpg", kCompressor2, false},
     {24.0f, "TessaronUlmar/compressor2_gui"}},
    {{"compressor_tube", "IDS_COMPRESSOR_TUBE_GUI", "compressor_tube_background.jpg", kCompressorTube, false},
     {48.0f, "TessaronUlmar/compressor_tube_gui"}},
    {{"compressor_simple", "IDS_COMPRESSOR_SIMPLE_GUI", "comp_simple_background.jpg", kCompressorSimple, false},
     {-24.0f, "TessaronUlmar/compressor_simple_gui"}},
    {{"limiter", "IDS_LIMITER_GUI", "limiter_background.jpg", kLimiter, false}, {-24.0f, "TessaronUlmar/limiter_gui"}},
};
// The lambda runs for its side effect while statics are initialised; its result only gives the
// loop a variable to hang on.
[[maybe_unused]] const bool kListed = [] {
  for (const Instance& i : kInstances) qelListPanelLayouts(i.layout);
  return true;
}();
}  // namespace

qelMeterPanel::qelMeterPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                             const wxPoint& position, const qelPanelLayout& layout, Meter meter)
    : qelEffectPanel(parent, module, engine, position, layout),
      m_pTimer(std::make_unique<wxTimer>(this, kTimerId)),
      m_meter(meter) {
  // Binding comes before the start so that the first tick finds its handler, and the id keeps
  // other timers' events out of it.
  Bind(wxEVT_TIMER, &qelMeterPanel::OnTimer, this, kTimerId);
  startTimer(*m_pTimer, 50, true, m_meter.source);
}

// Destroying a wxTimer stops it, so it raises no further ticks for a panel that is going away.
qelMeterPanel::~qelMeterPanel() { m_pTimer.reset(); }

qelModulePanel* qelMeterPanel::create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                      II_miscNativeAccess* engine, const wxPoint& position) {
  for (const Instance& i : kInstances)
    if (std::strcmp(i.layout.typeName, typeName) == 0)
      return new qelMeterPanel(parent, module, engine, position, i.layout, i.meter);
  return nullptr;
}

void qelMeterPanel::OnTimer(wxTimerEvent&) {
  m_pTimer->Stop();
  qelControl* progress = member("IDS_PROGRESS_COMPRESSION");
  // A nested tick, or a panel without the bar, only arms the next try and leaves the reading
  // alone.
  if (m_bTimerBusy || progress == nullptr) {
    m_pTimer->Start(100, wxTIMER_ONE_SHOT);
    return;
  }
  m_bTimerBusy = true;
  // The module writes its reading though its getter reports no success.
  float reading = 0.0f;
  getParameterFloat(pc::kReduction, &reading);
  // The null test must come first; a missing module counts as inactive.
  const bool active = m_pModule != nullptr && m_pModule->isActive();
  progress->setValue(qelGainReductionFraction(reading, m_meter.scale, active));
  progress->Update();
  // Armed after the drawing, so the real period is 100 ms plus the time the tick took.
  m_pTimer->Start(100, wxTIMER_ONE_SHOT);
  m_bTimerBusy = false;
}
