// The amp, preamp and power-amp panels in the program's own window: each module inserted
// through the chooser, then one knob turned and one switch pressed on its panel with
// pointer events through the X server. The module's parameter must move, the control's
// picture must change and no image may be missing.

#include "qelPanelProgramRig.h"

using AmpPanelsInTheProgram = qelPanelProgramRig;

TEST_P(AmpPanelsInTheProgram, EveryPanelTurnsAKnobAndPressesASwitchByPointer) {
  runFamily([this](const char* type, II_miscCoreAccess& module, qelBoundPanel& panel) {
    // The first knob and the first switch of the table the panel shows enabled (the Kesh
    // models keep no parameter 4, so their high-input switch always shows pressed).
    const bool kesh = std::string(type).find("Kesh") != std::string::npos;
    const qelPanelBinding* knobRow = nullptr;
    const qelPanelBinding* switchRow = nullptr;
    qelControl* knob = nullptr;
    qelPushButton* button = nullptr;
    for (int i = 0; i < static_cast<int>(panel.layout().rows.size()); ++i) {
      const qelPanelBinding& row = panel.layout().rows[i];
      qelControl* control = panel.member(i);
      if (control == nullptr || !control->IsThisEnabled()) continue;
      if (knob == nullptr && row.kind == qelBindKind::Knob) {
        knob = control;
        knobRow = &row;
      } else if (button == nullptr && row.kind == qelBindKind::Switch && !(kesh && row.code == qelParamCode::kClean)) {
        button = dynamic_cast<qelPushButton*>(control);
        switchRow = &row;
      }
    }
    ASSERT_NE(knob, nullptr);
    expectKnobTurns(module, *knobRow, *knob);
    // The Kesh channel words are one choice: a switch may ask for the word already on.
    if (button != nullptr) expectSwitchToggles(module, *switchRow, *button, !kesh);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Families, AmpPanelsInTheProgram,
    ::testing::Values(
        qelPanelFamily{"TarnFenmoreDuskan", {"amp_brennixTarn", "amp_brennixFenmore", "amp_brennixDuskan"}},
        qelPanelFamily{"OberlinLorimerKesh", {"amp_brennixOberlin", "amp_brennixLorimer", "amp_brennixKesh"}},
        qelPanelFamily{"Preamps", {"pre_brennixKesh", "pre_brennixLorimer", "pre_brennixDuskan", "pre_brennixTarn"}},
        qelPanelFamily{"PowerAmps", {"power_brennixTarn", "power_01", "power_brennixLorimer", "power_brennixDuskan"}}),
    qelPanelFamilyName);
