#pragma once

// What the measurement dialogs build alike: the plot, the frequency-axis slider, and the
// setting lists whose items carry their value as client data.

#include <wx/choice.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class qelGraph;
class qelSlider;
struct qelSpectrum;
class wxWindow;

// The stretch of the frequency axis of the impulse and frequency-response plots, shared by
// both dialogs for the run of the program.
extern float measurementAxisAlinearity;

class qelMeasureControls {
 public:
  using Items = std::vector<std::pair<const char*, int32_t>>;

  // A plot with skin 0 from "skins" and the given axis-0 shaping (-1 linear).
  static qelGraph* makeGraph(wxWindow* parent, wxWindowID id, const wxSize& size, float alinearityX, float alinearityY);
  // A horizontal slider of skin 1 from "skins": shaping, range, value format, start value
  // and tool tip (none when null); width -1 leaves it to the sizer.
  static qelSlider* makeSlider(wxWindow* parent, wxWindowID id, const char* label, float min, float max,
                               const char* format, float shaping, int width, float value, const char* tip = nullptr);
  // The 1..12 frequency-axis slider (id 10000), value 1 until a measurement sets it,
  // labelled with what it does.
  static qelSlider* makeAlinearitySlider(wxWindow* parent);
  static const char* const kAlinearityLabel;
  // Fills the list and selects the first item whose value equals remembered, cut to an integer.
  static void fill(wxChoice* choice, const Items& items, float remembered);
  // The spectrum plots before a measurement: units, 0 .. fs/2 on both frequency axes at the
  // shared stretch (also shown by the slider), the magnitude axis given; whole dB, degrees
  // and round frequencies at the grid lines.
  static void prepareSpectrum(qelGraph& graph, qelSlider& slider, float fs, float magnitudeFrom, float magnitudeTo);
  // The magnitude (black, axis 0) and the phase in degrees over its span widened by 1 rad
  // on each side (axis 1 in its own colour).
  static void showSpectrum(qelGraph& graph, const qelSpectrum& spectrum, int refreshMode);
  // A phase curve in degrees on axis 1 (curve 1, in the phase colour) over fromRadians ..
  // toRadians, as every phase plot shows it: the Bode window's and the comparison's alike.
  static void showPhase(qelGraph& graph, const std::vector<float>& degrees, double fromRadians, double toRadians,
                        int refreshMode);
  // How every spectrum plot is marked: whole dB on the left, degrees on the right, round
  // frequencies below.
  static void markSpectrumAxes(qelGraph& graph);
  // How the waveform plots are marked: round values on both level axes, round times below.
  static void markWaveformAxes(qelGraph& graph);
  // A phase in radians as the degrees the spectrum plots show.
  template <typename T>
  static std::vector<float> degrees(const T* radians, size_t count) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(radians[i] * kDegreesPerRadian);
    return out;
  }
  static constexpr double kDegreesPerRadian = 57.295779513082321;
  // The slider moved: the shared stretch and both frequency axes follow, without measuring.
  static void followAlinearity(qelGraph& graph, const qelSlider& slider);
  // The burst views' frequency and level lists.
  static const Items& burstFrequencies();
  static const Items& burstLevels();
  // The value of the selected item; fallback without a selection.
  static float selected(const wxChoice* choice, float fallback);
};
