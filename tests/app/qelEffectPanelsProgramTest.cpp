// The effect, equaliser and utility panels in the program's own window: each module
// inserted through the chooser, then one switch pressed and one knob turned on its panel
// with pointer events through the X server. The module's parameter must move, the
// control's picture must change and no image may be missing.

#include "qelPanelProgramRig.h"

#include "engine/qelParamCodes.h"

namespace {

using EffectPanelsInTheProgram = qelPanelProgramRig;

// The first enabled control of the panel's table that the rule wants, with its row.
qelControl* firstEnabled(qelBoundPanel& panel, const std::function<bool(const qelPanelBinding&, qelControl*)>& wanted,
                         const qelPanelBinding** found) {
  for (int i = 0; i < static_cast<int>(panel.layout().rows.size()); ++i) {
    qelControl* control = panel.member(i);
    if (control == nullptr || !control->IsThisEnabled() || !wanted(panel.layout().rows[i], control)) continue;
    *found = &panel.layout().rows[i];
    return control;
  }
  return nullptr;
}

}  // namespace

TEST_P(EffectPanelsInTheProgram, EveryPanelTurnsAKnobAndPressesASwitchByPointer) {
  runFamily([this](const char*, II_miscCoreAccess& module, qelBoundPanel& panel) {
    // The first enabled switch that keeps its state (not a momentary one, not the gate's
    // learn request that the next tick releases) is pressed first: on an equaliser it
    // switches band 1 on, which enables the band's knobs.
    const qelPanelBinding* switchRow = nullptr;
    auto* button = dynamic_cast<qelPushButton*>(firstEnabled(
        panel,
        [](const qelPanelBinding& row, qelControl*) {
          return row.kind == qelBindKind::Switch && row.sense != qelSwitchSense::True &&
                 row.code != qelParamCode::kGateLearn;
        },
        &switchRow));
    if (button != nullptr) expectSwitchToggles(module, *switchRow, *button, true);

    const qelPanelBinding* knobRow = nullptr;
    qelControl* knob = firstEnabled(
        panel,
        [](const qelPanelBinding& row, qelControl* control) {
          const bool valueRow = row.kind == qelBindKind::Knob || (row.kind == qelBindKind::Custom && row.reflected);
          return valueRow && dynamic_cast<qelPushButton*>(control) == nullptr;
        },
        &knobRow);
    ASSERT_NE(knob, nullptr);
    expectKnobTurns(module, *knobRow, *knob);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Families, EffectPanelsInTheProgram,
    ::testing::Values(
        qelPanelFamily{"Utilities", {"utl_tuner", "utl_multi_tuner", "utl_levels", "utl_stereo_levels", "utl_fanalyzer",
                                     "utl_tube", "utl_tonestack"}},
        qelPanelFamily{"PedalsAndModulation", {"ped_screamer", "ped_guvnor", "chorus", "flanger", "wah", "fx_03"}},
        qelPanelFamily{"Delays", {"delay2", "stereo_delay"}},
        qelPanelFamily{"Dynamics", {"compressor2", "compressor_tube", "compressor_simple", "limiter", "fx_noisegate",
                                    "fx_volume"}},
        qelPanelFamily{"Ambience", {"reverb_2", "fx_02"}},
        qelPanelFamily{"Equalisers", {"fx_01", "eq8", "fx_gr8"}},
        qelPanelFamily{"Convolution", {"convolver", "reverb_3"}}),
    qelPanelFamilyName);
