#pragma once

// The fields of a tube record the tube editor has a slider for, written once: what the
// slider shows (label, value format, tip) beside the field and its range, so the editor's
// sliders and the tube record's hold (qelTubeRecordHold.h) read one table and the range a
// field is held to is the one its slider reaches.

#include "dsp/tube/qelTubeStageParams.h"
#include "modules/qelHeldControl.h"

#include <cstdint>

// The ranges of the tube editor's sliders, which the hold holds the fields to.
inline constexpr qelControlRange kQelTubeClipLimitRange{1.0f, 5.0f};
inline constexpr qelControlRange kQelTubeBiasAdjustRange{-5.0f, 5.0f};
inline constexpr qelControlRange kQelTubeClipSoftnessRange{0.0f, 1.0f};
inline constexpr qelControlRange kQelTubeDynBiasAmountRange{0.0f, 3.0f};
inline constexpr qelControlRange kQelTubeBiasShiftRange{1.0f, 200.0f};  // Hz
inline constexpr qelControlRange kQelTubeTrebleBoostRange{0.0f, 2.0f};
inline constexpr qelControlRange kQelTubeHeadroomRange{-16.0f, 16.0f};  // dB
inline constexpr qelControlRange kQelTubeAttenuationRange{-48.0f, 0.0f};  // dB
inline constexpr qelControlRange kQelTubeCouplingRange{1.0f, 750.0f};  // Hz
inline constexpr qelControlRange kQelTubeBiasClassRange{0.0f, 1.0f};
inline constexpr qelControlRange kQelTubeBiasVoltRange{-50.0f, 50.0f};  // V
inline constexpr qelControlRange kQelTubeCathodeResistorRange{0.0f, 80.0f};  // kilohm
inline constexpr qelControlRange kQelTubeCathodeCapacitorRange{0.001f, 50.0f};  // uF
inline constexpr qelControlRange kQelTubeGridResistorRange{1.0f, 1000.0f};  // kilohm, beside 0 (none)
inline constexpr qelControlRange kQelTubeSupplyRange{50.0f, 500.0f};  // V
inline constexpr qelControlRange kQelTubeTriodePlateLoadRange{20.0f, 500.0f};  // kilohm
inline constexpr qelControlRange kQelTubePentodeImpedanceRange{0.5f, 10.0f};  // kilohm, the transformer's


// How the hold takes a field's stored value.
enum class qelTubeHoldRule : uint8_t {
  kRange,         // held to the range
  kBiasShift,     // the stage's own corner where its setup repairs it, else held to the range
  kResistance,    // left to the stage where it takes the tube type's own (below 0), else held
  kGridResistor,  // 0 is none and stays; otherwise as a resistance
  kPlateLoad,     // 0 or less left to the stage; else held to the range of the tube's kind
  kSupply,        // 0 V or less takes the tube type's own; then held to the range
};

struct qelTubeSliderField {
  float qelTubeStageParams::*field;
  qelControlRange range;  // a triode's for the plate load (a pentode's: kQelTubePentodeImpedanceRange)
  qelTubeHoldRule rule;
  const char* label;    // drawn on the slider
  const char* format;   // its read-out
  const char* tip;      // its tool tip
};

inline constexpr qelTubeSliderField kQelTubeSliderFields[] = {
    {&qelTubeStageParams::fSupplyVolt, kQelTubeSupplyRange, qelTubeHoldRule::kSupply, "VPP", "%.0f Volt",
     "The voltage, as delivered by the powersupply."},
    {&qelTubeStageParams::fRp, kQelTubeTriodePlateLoadRange, qelTubeHoldRule::kPlateLoad, "Plate load (Rp)", "%.1f kOhm",
     "For a triode, probably a resistor betwen VPP and the plate.\nFor a single ended pentode probably a transformer "
     "between VPP and the plate."},
    {&qelTubeStageParams::fAttenuationDb, kQelTubeAttenuationRange, qelTubeHoldRule::kRange, "Attenuation (Att)",
     "%.2f dB", "The resulting gain of this stage, considering any voltage\ndivision, resistor ladders, splitting etc..."},
    {&qelTubeStageParams::fRk, kQelTubeCathodeResistorRange, qelTubeHoldRule::kResistance, "Cathode resistor (Rk)",
     "%.2f kOhm", "The cathode resistor affects the distortion curve and the gain of the stage."},
    // The cathode capacitor far beyond any circuit (a farad) puts the cathode shelf's corner
    // below what its filters can be designed for. Three digits that count over the whole
    // range, "0.00100" to "50.0", as the page's other values show theirs.
    {&qelTubeStageParams::fCk, kQelTubeCathodeCapacitorRange, qelTubeHoldRule::kRange, "Cathode capacitor (Ck)",
     "%#.3g uFarad",
     "By using a cathode capacitor the stage yields a stronger high end.\nThis capacitor controls this 'high shelf' "
     "frequency."},
    {&qelTubeStageParams::fRg, kQelTubeGridResistorRange, qelTubeHoldRule::kGridResistor, "Grid resistor (Rg)",
     "%.2f kOhm", "The grid resistor affects the 'miller frequency', i.e the total bandwidth of the stage."},
    {&qelTubeStageParams::fCouplingHz, kQelTubeCouplingRange, qelTubeHoldRule::kRange,
     "Coupling capacitor frequency (Co)", "%.2f Hz",
     "The decoupling capacitor removes the DC-offset from the tube\n stage. By selecting an appropriate high pass "
     "frequency, certain \n dynamic aspects and frequency response can be affected."},
    {&qelTubeStageParams::fBiasClass, kQelTubeBiasClassRange, qelTubeHoldRule::kRange, "Class A", "Class B",
     "This sets the bias voltage in such a way that the stage works in either Class A, B, AB mode."},
    {&qelTubeStageParams::fBiasVolt, kQelTubeBiasVoltRange, qelTubeHoldRule::kRange, "Bias Volt", "%.2f V",
     "This sets the bias voltage by forcing it to this value. In some cases it is a physical impossibility but is an "
     "easier way to fine tune quicker.\n\nPlease view results by pressing \"Transfer function\" below."},
    // A clip limit below its range turns the triode's table inside out, a bias adjust far
    // below it cuts the tube off past its table.
    {&qelTubeStageParams::fClipLimit, kQelTubeClipLimitRange, qelTubeHoldRule::kRange, "Clip limit", "%.1f",
     "Hard clipping occurs in a tube when the signal is too strong. \nRaising the limit for this clipping changes the "
     "tone of the \ndistortion for strong signals. \n\n(This limit does NOT affect the tube saturation.)"},
    {&qelTubeStageParams::fClipSoftness, kQelTubeClipSoftnessRange, qelTubeHoldRule::kRange, "Clip softness", "%.2f",
     "This sets the \"softness\" in the clipping when a tube is being pushed over its limits.\nZero softness is most "
     "physically realistic."},
    {&qelTubeStageParams::fDynBiasAmount, kQelTubeDynBiasAmountRange, qelTubeHoldRule::kRange,
     "Dynamic bias offset amount", "%.2f",
     "Cathode biased tubes usually offset the bias\nwhen the volume of the input signal changes.\nThe effect is subtle "
     "but affects the total dynamics\nof the sound. A value of \"1\" here represents the\nnormal case, \"0\" turns it "
     "off. A value over 1\nis unlikely to occur in reality but adds a certain\n\"crunch\" to the sound."},
    {&qelTubeStageParams::fBiasShiftHz, kQelTubeBiasShiftRange, qelTubeHoldRule::kBiasShift, "Bias shift time constant",
     "%.2f Hz", "Used in conjunction with 'Dynamic bias offset'.\nIt defines the speed of which the bias is offset."},
    {&qelTubeStageParams::fTrebleBoost, kQelTubeTrebleBoostRange, qelTubeHoldRule::kRange, "Cathode biased treble boost",
     "%.2f",
     "The tubes internal plate resistance, plate resistor, the cathode resistor and and cathode capacitor all act "
     "similar to a lowshelf filter. This always affects the low end frequency response of the stage. Setting this "
     "parameter to 0 nullifies this effect and setting it to 2, doubles it. In real-life this cannot be changed from "
     "1.0."},
    {&qelTubeStageParams::fBiasAdjust, kQelTubeBiasAdjustRange, qelTubeHoldRule::kRange, "Bias adjust", "%.2f V",
     "Additional bias adjustment of triode input."},
    {&qelTubeStageParams::fHeadroomDb, kQelTubeHeadroomRange, qelTubeHoldRule::kRange, "Extra input headroom",
     "%.2f dB", "Add some extra headroom to the stage at the expense of\ndistortion. (The stage becomes more linear.)"},
};

// The table's line of field (constant-evaluated where the editor names one: a field without a
// line does not compile).
consteval const qelTubeSliderField& qelTubeSliderFieldOf(float qelTubeStageParams::*field) {
  for (const qelTubeSliderField& f : kQelTubeSliderFields)
    if (f.field == field) return f;
  throw "a tube record field without a slider";
}
