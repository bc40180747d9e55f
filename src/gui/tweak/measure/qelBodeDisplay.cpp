/*
 * Turns a recorder's probes into dialogs. With a title, each probe after the first is compared
 * with probe 0 and gets its own modal graph, one after the other. With an empty title, compare
 * hands the raw snapshots and the simulator files to one qelMultipleBodePresenter, which does the
 * analysis itself.
 */
#include "gui/tweak/measure/qelBodeDisplay.h"

#include "gui/controls/graph/qelGraph.h"
#include "gui/tweak/measure/qelAutoGraph.h"
#include "gui/tweak/measure/qelMeasureControls.h"
#include "gui/tweak/measure/qelMultipleBodePresenter.h"

#include <vector>

void qelBodeDisplay::showResults(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent, const wxString& title) {
  if (parent == nullptr) return;
  if (title.empty()) {
    compare(recorder, parent);
    return;
  }
  // Starts at 1 because probe 0 is the reference; a recorder with only that probe shows nothing.
  for (size_t i = 1; i < recorder.probes.size(); ++i) {
    qelBodeResult r = recorder.computeBode(static_cast<int32_t>(i), 0);
    if (!r.magnitudeDb) continue;
    // Bin 0 takes its neighbour's value, so the zero-frequency result can't stretch the y range
    // that plot fits to the curve. This needs at least two bins.
    r.magnitudeDb[0] = r.magnitudeDb[1];
    r.phase[0] = r.phase[1];
    const auto n = static_cast<size_t>(recorder.length / 2);
    const std::vector<float> magnitude(r.magnitudeDb.get(), r.magnitudeDb.get() + n);
    const std::vector<float> phase = qelMeasureControls::degrees(r.phase.get(), n);
    // Marked as the other spectrum plots: whole dB, degrees and round frequencies.
    qelAutoGraph dialog(parent, -1, title);
    dialog.plot(magnitude.data(), static_cast<unsigned>(n), 0.0f, 22050.0f, 8.0f, "dB", "Hz", 0);
    dialog.plot(phase.data(), static_cast<unsigned>(n), 0.0f, 22050.0f, 8.0f, "Phase", "Hz", 1);
    qelMeasureControls::markSpectrumAxes(*dialog.m_pGraph);
    dialog.ShowModal();
  }
}

void qelBodeDisplay::compare(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent) {
  qelMultipleBodePresenter dialog(parent, 10000, wxGetTranslation("qelMultipleBodePresenter"), wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  for (const auto& probe : recorder.probes) {
    // A negative id marks the reference, which is listed here like any other probe.
    wxString label = probe->id < 0 ? wxString("Reference") : wxString::Format("Probe at line: %d", probe->id);
    if (!probe->name.empty()) label += " (" + probe->name + ")";
    dialog.addCurve(probe->snapshot.pData, recorder.length, 44100.0f, label, "Hz", 22050.0f);
  }
  for (const wxString& file : recorder.spiceFiles) dialog.loadSpiceExport(file);
  dialog.ShowModal();
}
