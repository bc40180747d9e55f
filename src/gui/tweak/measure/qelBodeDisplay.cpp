#include "gui/tweak/measure/qelBodeDisplay.h"

#include "gui/tweak/measure/qelAutoGraph.h"

void qelBodeDisplay::showResults(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent, const wxString& title) {
  if (parent == nullptr) return;
  const wxString caption = title.empty() ? wxString("Bode") : title;
  for (size_t i = 1; i < recorder.probes.size(); ++i) {
    qelBodeResult r = recorder.computeBode(static_cast<int32_t>(i), 0);
    if (!r.magnitudeDb) continue;
    r.magnitudeDb[0] = r.magnitudeDb[1];
    r.phase[0] = r.phase[1];
    qelAutoGraph::showCurves(parent, r.magnitudeDb.get(), static_cast<unsigned>(recorder.length / 2), 0.0f, 22050.0f,
                             WXK_RETURN, r.phase.get(), 8.0f, "dB", "Radians", "Hz", caption);
  }
}
