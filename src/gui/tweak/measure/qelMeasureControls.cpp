/*
 * Supplies the building blocks the measurement dialogs share: graphs, sliders, value lists and the
 * axis setup for spectra and waveforms. fill and selected are a pair, the first storing each
 * item's number in its client data and the second reading it back. For a spectrum, prepareSpectrum
 * sets the axes, showSpectrum or showPhase then adds the curves, and followAlinearity restretches
 * the existing plot. The stretch itself is a global, so it carries over between dialogs.
 */
#include "gui/tweak/measure/qelMeasureControls.h"

#include "convolver/measure/qelSpectrum.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"

#include <cstdint>

// Written by followAlinearity and read by prepareSpectrum, so a slider moved in one dialog decides
// how the next spectrum is drawn, in that dialog or another.
float measurementAxisAlinearity = 4.5f;

qelGraph* qelMeasureControls::makeGraph(wxWindow* parent, wxWindowID id, const wxSize& size, float alinearityX,
                                         float alinearityY) {
  auto* graph = new qelGraph(parent, id, wxDefaultPosition, size, wxNO_BORDER, wxDefaultValidator, "control");
  graph->setXAlinearity(alinearityX, 0);
  graph->setYAlinearity(alinearityY, 0);
  graph->setType(0);
  graph->setSkinPath("skins");
  return graph;
}

qelSlider* qelMeasureControls::makeSlider(wxWindow* parent, wxWindowID id, const char* label, float min, float max,
                                          const char* format, float shaping, int width, float value, const char* tip) {
  auto* s = new qelSlider(parent, id, wxDefaultPosition, wxSize(width, 16), wxNO_BORDER, wxDefaultValidator, "control");
  s->m_fLog = shaping;
  s->setType(1);
  s->setSkinPath("skins");
  s->setValue(value);
  s->setVertical(false);
  s->setLabel(label);
  s->setMax(max);
  s->setMin(min);
  s->setValuePrintf(format);
  if (tip) s->SetToolTip(wxGetTranslation(tip));
  return s;
}

const char* const qelMeasureControls::kAlinearityLabel = "Frequency axis stretch (more room for the low frequencies)";

qelSlider* qelMeasureControls::makeAlinearitySlider(wxWindow* parent) {
  qelSlider* slider = makeSlider(parent, 10000, kAlinearityLabel, 1.0f, 12.0f, "%.02f", -1.0f, 500, 1.0f,
                                 "Higher values spread the low frequencies over more of the plot; the measurement is kept.");
  // As tall as the label above the track needs.
  slider->InvalidateBestSize();
  // A height of -1 takes the best height in place of the 16 pixels from makeSlider. wxWidgets
  // caches the best size, so the cache has to be dropped first for the label to count.
  slider->SetInitialSize(wxSize(500, -1));
  return slider;
}

void qelMeasureControls::fill(wxChoice* choice, const Items& items, float remembered) {
  // The cast cuts towards zero, so 300.7 looks for 300 and -3.5 looks for -3.
  const auto wanted = static_cast<int32_t>(remembered);
  int selection = wxNOT_FOUND;
  for (const auto& [label, value] : items) {
    // The number itself is stored in the pointer, so there is nothing to free and the pointer must
    // never be dereferenced. Widening through intptr_t keeps the sign, so -24 comes back as -24.
    const int at = choice->Append(label, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    // The first match wins. The index is the one Append returns, which is where the item really
    // landed in the list.
    if (selection == wxNOT_FOUND && value == wanted) selection = at;
  }
  if (selection != wxNOT_FOUND) choice->SetSelection(selection);
}

// Works only for lists made by fill, since it takes the client data to be a number.
float qelMeasureControls::selected(const wxChoice* choice, float fallback) {
  const int at = choice->GetSelection();
  if (at == wxNOT_FOUND) return fallback;
  return static_cast<float>(reinterpret_cast<intptr_t>(choice->GetClientData(static_cast<unsigned>(at))));
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const qelMeasureControls::Items& qelMeasureControls::burstFrequencies() {
  static const qelMeasureControls::Items items = {{"50 Hz", 50},     {"100 Hz", 100},   {"150 Hz", 150},
                                                  {"300 Hz", 300},   {"600 Hz", 600},   {"1000 Hz", 1000},
                                                  {"1500 Hz", 1500}, {"2000 Hz", 2000}, {"5000 Hz", 5000}};
  return items;
}

const qelMeasureControls::Items& qelMeasureControls::burstLevels() {
  static const qelMeasureControls::Items items = {
      {"-24 dB", -24}, {"-12 dB", -12}, {"-9 dB", -9}, {"-6 dB", -6}, {"-3 dB", -3}, {"0 dB", 0}, {"3 dB", 3},
      {"6 dB", 6},     {"9 dB", 9},     {"12 dB", 12}, {"15 dB", 15}, {"18 dB", 18}, {"21 dB", 21}, {"24 dB", 24},
      {"32 dB", 32},   {"35 dB", 35},   {"38 dB", 38}, {"44 dB", 44}, {"50 dB", 50}};
  return items;
}

void qelMeasureControls::prepareSpectrum(qelGraph& graph, qelSlider& slider, float fs, float magnitudeFrom,
                                         float magnitudeTo) {
  graph.setXUnit("Hz", 0);
  graph.setYUnit("dB", 0);
  graph.setYUnit("Phase", 1);
  markSpectrumAxes(graph);
  graph.setXRange(0.0f, fs * 0.5f, 0);
  graph.setYRange(magnitudeFrom, magnitudeTo, 0);
  // A provisional phase range of ±10 rad, about ±573 degrees, which showPhase replaces once there
  // is a curve.
  graph.setYRange(static_cast<float>(-10.0 * kDegreesPerRadian), static_cast<float>(10.0 * kDegreesPerRadian), 1);
  graph.setXAlinearity(measurementAxisAlinearity, 0);
  graph.setXAlinearity(measurementAxisAlinearity, 1);
  slider.setValue(measurementAxisAlinearity);
}

void qelMeasureControls::showSpectrum(qelGraph& graph, const qelSpectrum& spectrum, int refreshMode) {
  // The span stays in radians although the curve is converted below; showPhase converts the limits
  // itself, and converting them here too would scale them twice.
  const qelAxisRange span = spectrum.phaseAxis();
  const std::vector<float>& magnitude = spectrum.magnitude;
  graph.setCurve(magnitude.data(), static_cast<int>(magnitude.size()), refreshMode, 0, wxColour(0, 0, 0), 0);
  showPhase(graph, degrees(spectrum.phase.data(), spectrum.phase.size()), span.from, span.to, refreshMode);
}

void qelMeasureControls::showPhase(qelGraph& graph, const std::vector<float>& degrees, double fromRadians,
                                   double toRadians, int refreshMode) {
  // Limits of -π and π become -180 and 180, the same unit as the curve.
  graph.setYRange(static_cast<float>(fromRadians * kDegreesPerRadian), static_cast<float>(toRadians * kDegreesPerRadian),
                  1);
  graph.setCurve(degrees.data(), static_cast<int>(degrees.size()), refreshMode, 1, wxColour(170, 50, 50), 1);
  graph.setYAxisColour(wxColour(160, 80, 80), 1);
}

void qelMeasureControls::markSpectrumAxes(qelGraph& graph) {
  graph.m_yDivisions[0] = qelGraphDivisions::Kind::Decimal;
  graph.m_yDivisions[1] = qelGraphDivisions::Kind::Degrees;
  graph.m_xDivisions = qelGraphDivisions::Kind::Frequency;
}

void qelMeasureControls::markWaveformAxes(qelGraph& graph) {
  graph.m_yDivisions[0] = qelGraphDivisions::Kind::Decimal;
  graph.m_yDivisions[1] = qelGraphDivisions::Kind::Decimal;
  graph.m_xDivisions = qelGraphDivisions::Kind::Decimal;
}

void qelMeasureControls::followAlinearity(qelGraph& graph, const qelSlider& slider) {
  const float v = slider.getValue();
  // Kept in the global as well as in this graph, or the next prepareSpectrum would put the old
  // stretch back.
  measurementAxisAlinearity = v;
  graph.setXAlinearity(v, 0);
  graph.setXAlinearity(v, 1);
  graph.refresh(2);
}
