/*
 * Runs a burst through the module or a tube stage and plots the result over the clean input. set
 * remembers its arguments, gets the burst from the derived view's makeBurst, processes a copy and
 * fills the graph; Refresh repeats set with the remembered arguments. The graph has to exist
 * before set is called with a core.
 */
#include "gui/tweak/measure/qelBurstDialog.h"

#include "convolver/measure/qelAxisFit.h"
#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSkipBracket.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <optional>

wxIMPLEMENT_ABSTRACT_CLASS(qelBurstDialog, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(qelBurstDialog, qelTweakEditorFrame)
  EVT_BUTTON(10033, qelBurstDialog::OnRefresh)
wxEND_EVENT_TABLE()

int qelBurstDialog::set(II_miscCoreAccess* core, qelcTube3<float, 0>* stage) {
  // Stored before the null check, so a null core also makes later refreshes do nothing and leaves
  // the old plot standing.
  m_pCore = core;
  m_pStage = stage;
  if (core == nullptr) return 0;
  qelGraph& graph = *m_pGraph;
  // A stage is the caller's private object: the module is neither muted nor locked for it.
  std::optional<qelSkipBracket> bracket;
  if (stage == nullptr) bracket.emplace(*core);
  const float fs = core->getSampleRate();
  const std::vector<float> burst = makeBurst(fs);
  const int n = static_cast<int>(burst.size());
  graph.setXUnit("ms", 0);
  graph.setYUnit("V", 0);
  graph.setYUnit("V", 1);
  qelMeasureControls::markWaveformAxes(graph);
  // The sample count becomes milliseconds: 48000 samples at 48000 Hz give an axis of 0 to 1000.
  graph.setXRange(0.0f, 1000.0f * static_cast<float>(n) / fs, 0);
  // The run overwrites its buffer, so it gets a copy and the clean burst remains for the input
  // curve.
  std::vector<float> output = burst;
  qelOfflineRun::burst(*core, stage, output.data(), n);
  const qelAxisRange out = qelFitPeak(output.data(), n);
  const qelAxisRange in = qelFitPeak(burst.data(), n);
  graph.setYRange(out.from, out.to, 0);
  graph.setYRange(in.from, in.to, 1);
  graph.clearMarkers();
  graph.addMarker(0.0f, 0.0f, "Output (Red)", false, -1);
  graph.addMarker(0.0f, 0.0f, "Input (Blue)", false, -1);
  graph.setYAxisColour(outputAxisColour(), 0);
  graph.setYAxisColour(inputAxisColour(), 1);
  graph.setCurve(output.data(), n, 0, 0, wxColour(128, 33, 33), 0);
  graph.setCurve(burst.data(), n, 1, 1, wxColour(66, 66, 192), 1);
  return 0;
}

void qelBurstDialog::OnRefresh(wxCommandEvent&) { set(m_pCore, m_pStage); }
