#include "gui/tweak/measure/qelBodeDisplay.h"

#include "gui/tweak/measure/qelAutoGraph.h"
#include "gui/tweak/measure/qelMultipleBodePresenter.h"

void qelBodeDisplay::showResults(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent, const wxString& title) {
  if (parent == nullptr) return;
  if (title.empty()) {
    compare(recorder, parent);
    return;
  }
  const wxString& caption = title;
  for (size_t i = 1; i < recorder.probes.size(); ++i) {
    qelBodeResult r = recorder.computeBode(static_cast<int32_t>(i), 0);
    if (!r.magnitudeDb) continue;
    r.magnitudeDb[0] = r.magnitudeDb[1];
    r.phase[0] = r.phase[1];
    qelAutoGraph::showCurves(parent, r.magnitudeDb.get(), static_cast<unsigned>(recorder.length / 2), 0.0f, 22050.0f,
                             WXK_RETURN, r.phase.get(), 8.0f, "dB", "Radians", "Hz", caption);
  }
}

void qelBodeDisplay::compare(const qelBodeFlogger<double, 1>& recorder, wxWindow* parent) {
  qelMultipleBodePresenter dialog(parent, 10000, wxGetTranslation("qelMultipleBodePresenter"), wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  for (const auto& probe : recorder.probes) {
    wxString label = probe->id < 0 ? wxString("Reference") : wxString::Format("Probe at line: %d", probe->id);
    if (!probe->name.empty()) label += " (" + probe->name + ")";
    dialog.addCurve(probe->snapshot.pData, recorder.length, 44100.0f, label, "Hz", 22050.0f);
  }
  for (const wxString& file : recorder.spiceFiles) dialog.loadSpiceExport(file);
  dialog.ShowModal();
}
