// The effect, equaliser and utility panels on the shipped skin: every panel loads its
// layout and finds every control it binds, its background is there, and the tuner draws
// into its displays.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "framework/qelAppPaths.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "gui/panels/effects/delay2_gui.h"
#include "gui/panels/effects/delay_gui.h"
#include "gui/panels/effects/fx_noisegate_gui.h"
#include "gui/panels/effects/qelCharacterPanel.h"
#include "gui/panels/effects/qelConvolutionPanel.h"
#include "gui/panels/effects/qelMeterPanel.h"
#include "gui/panels/effects/qelPlainEffectLayouts.h"
#include "gui/panels/effects/vsthost_gui.h"
#include "gui/panels/effects/wah_gui.h"
#include "gui/panels/equaliser/fx_gr8_gui.h"
#include "gui/panels/equaliser/qelParametricEqPanel.h"
#include "gui/panels/utility/utl_fanalyzer_gui.h"
#include "gui/panels/utility/utl_levels_gui.h"
#include "gui/panels/utility/utl_multi_tuner_gui.h"
#include "gui/panels/utility/utl_stereo_levels_gui.h"
#include "gui/panels/utility/utl_tonestack_gui.h"
#include "gui/panels/utility/utl_tube_gui.h"
#include "gui/panels/utility/utl_tuner_gui.h"
#include "support/qelTestDataDir.h"

#include <wx/log.h>
#include <wx/xrc/xh_panel.h>

#include <filesystem>
#include <functional>

namespace {

// The path leads into the source tree, so the panels are checked against the skin files kept
// there.
const std::string kSkins = std::string(QEL_SOURCE_DIR) + "/data/skins";

using Maker = std::function<qelEffectPanel*(wxWindow*, II_miscCoreAccess*, II_miscNativeAccess*)>;

// Wraps a panel class with the common four-argument constructor in a Maker, so that one table can
// hold unrelated panel types.
template <typename Panel>
Maker plainMaker() {
  return [](wxWindow* p, II_miscCoreAccess* m, II_miscNativeAccess* e) { return new Panel(p, m, e, wxPoint(0, 0)); };
}
// For families whose create() picks the panel by type name. The lambda keeps only the pointer to
// that name, which is fine for string literals because they live as long as the program.
template <typename Family>
Maker familyMaker(const char* type) {
  return [type](wxWindow* p, II_miscCoreAccess* m, II_miscNativeAccess* e) {
    return static_cast<qelEffectPanel*>(Family::create(type, p, m, e, wxPoint(0, 0)));
  };
}

class EffectPanelSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    qelEnsureImageHandlers();
    // The static makes this run once per process: wxXmlResource::Get() is a global object that
    // keeps its handlers, and owns them, from one test to the next.
    static const bool registered = [] {
      wxXmlResource::Get()->AddHandler(new wxPanelXmlHandler);
      qelAddControlXmlHandlers();
      return true;
    }();
    (void)registered;
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    // The paths must be set before this, since qelDataDir() decides where the link goes.
    // create_symlink throws when the name is already taken, so the directory must not hold a skins
    // entry yet.
    std::filesystem::create_symlink(kSkins, qelDataDir() + "/skins");
    ASSERT_TRUE(wxXmlResource::Get()->Load(wxString::FromUTF8(qelDataDir() + "/skins/TessaronUlmar.xrc")));
  }
  void TearDown() override {
    // Has to come before the paths are reset, because the name to unload is built from
    // qelDataDir() and must equal the one loaded.
    wxXmlResource::Get()->Unload(wxString::FromUTF8(qelDataDir() + "/skins/TessaronUlmar.xrc"));
    qelResetAppPaths();
  }
  qelEffectFakeModule module;
  qelEffectPanelRig rig{module};
  // Silences wxWidgets log messages for as long as the fixture lives, so a failed load shows
  // through the checked return values and not through the log.
  wxLogNull quiet;
};

TEST_F(EffectPanelSkin, EveryPanelBindsEveryControlOnItsBackground) {
  std::vector<std::pair<std::string, Maker>> makers = {
      {"utl_tuner", plainMaker<utl_tuner_gui>()},
      {"utl_multi_tuner", plainMaker<utl_multi_tuner_gui>()},
      {"utl_levels", plainMaker<utl_levels_gui>()},
      {"utl_stereo_levels", plainMaker<utl_stereo_levels_gui>()},
      {"utl_fanalyzer", plainMaker<utl_fanalyzer_gui>()},
      {"utl_tube", plainMaker<utl_tube_gui>()},
      {"utl_tonestack", plainMaker<utl_tonestack_gui>()},
      {"wah", plainMaker<wah_gui>()},
      {"delay", plainMaker<delay_gui>()},
      {"delay2", plainMaker<delay2_gui>()},
      {"compressor2", familyMaker<qelMeterPanel>("compressor2")},
      {"compressor_tube", familyMaker<qelMeterPanel>("compressor_tube")},
      {"compressor_simple", familyMaker<qelMeterPanel>("compressor_simple")},
      {"limiter", familyMaker<qelMeterPanel>("limiter")},
      {"fx_noisegate", plainMaker<fx_noisegate_gui>()},
      {"fx_02", familyMaker<qelCharacterPanel>("fx_02")},
      {"reverb_2", familyMaker<qelCharacterPanel>("reverb_2")},
      {"fx_01", familyMaker<qelParametricEqPanel>("fx_01")},
      {"eq8", familyMaker<qelParametricEqPanel>("eq8")},
      {"fx_gr8", plainMaker<fx_gr8_gui>()},
      {"reverb_3", familyMaker<qelConvolutionPanel>("reverb_3")},
      {"convolver", familyMaker<qelConvolutionPanel>("convolver")},
      {"vsthost", plainMaker<vsthost_gui>()},
  };
  for (const qelPanelLayout& layout : qelPlainEffectLayouts()) {
    // The lambda stores this pointer and not a copy, so the layouts must stay alive until the loop
    // below has used the makers.
    const qelPanelLayout* l = &layout;
    makers.emplace_back(layout.typeName, [l](wxWindow* p, II_miscCoreAccess* m, II_miscNativeAccess* e) {
      return new qelEffectPanel(p, m, e, wxPoint(0, 0), *l);
    });
  }
  for (const auto& [type, make] : makers) {
    SCOPED_TRACE(type);
    // Set before the panel is made, so the module already reports the right type during
    // construction.
    module.type = type;
    qelEffectPanel* panel = make(rig.frame, &module, &rig.effectEngine);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(std::filesystem::exists(kSkins + "/" + panel->getBackgroundImageName().utf8_string()));
    EXPECT_TRUE(panel->OnCreatePanelAndControls());
    // The delay2 panel is allowed to lack the controls of IDS_TAP2 and IDS_TAP3; for every other
    // type a bound row without its control is a failure.
    const bool twoTaps = type == "delay2";
    for (size_t i = 0; i < panel->layout().rows.size(); ++i) {
      const qelPanelBinding& row = panel->layout().rows[i];
      const bool dropped = twoTaps && (std::string(row.xrcId) == "IDS_TAP2" || std::string(row.xrcId) == "IDS_TAP3");
      if (row.bound && !dropped) {
        // EXPECT lets the loop go on, so one run names every missing control of every panel.
        EXPECT_NE(panel->member(static_cast<int>(i)), nullptr) << row.xrcId;
      }
    }
    // No check follows; the refresh only has to get through with the real controls in place.
    panel->OnReflectPresetOnGUI();
    panel->Destroy();
  }
}

TEST_F(EffectPanelSkin, TunerDrawsItsDisplays) {
  auto* panel = new utl_tuner_gui(rig.frame, &module, &rig.effectEngine, wxPoint(0, 0));
  ASSERT_TRUE(panel->OnCreatePanelAndControls());
  rig.frame->Show();
  auto* strobe = dynamic_cast<qelStaticBitmap*>(panel->member("IDS_STROBE_BITMAP"));
  auto* dial = dynamic_cast<qelStaticBitmap*>(panel->member("IDS_GRAPH_BITMAP"));
  ASSERT_NE(strobe, nullptr);
  ASSERT_NE(dial, nullptr);
  // Composed once by hand, so that both bitmaps exist before their pixels are read.
  strobe->composeIfDirty();
  dial->composeIfDirty();
  ASSERT_TRUE(strobe->m_pComposition);
  ASSERT_TRUE(dial->m_pComposition);
  module.ints[qelParamCode::kTunerNote] = 24;
  module.floats[qelParamCode::kTunerCents] = 0.0f;
  // Zero cents and zero clarity give the resting picture that the pixel checks below rely on.
  module.floats[qelParamCode::kTunerClarity] = 0.0f;
  for (int tick = 0; tick < 2; ++tick) {
    // The timer event is handed straight to the panel, so the test needs neither an event loop nor
    // any waiting.
    wxTimerEvent event(*panel->timer());
    panel->GetEventHandler()->ProcessEvent(event);
  }
  // The bars stand still in the dim colour at x = 0, 60, ... on rows 50 to 59.
  ASSERT_GT(strobe->m_pComposition->m_iWidth, 100);
  uint8_t r = 0, g = 0, b = 0, a = 0;
  // Column 65 lies inside the bar that starts at 60, and row 55 lies in the middle of rows 50 to
  // 59.
  ASSERT_TRUE(strobe->m_pComposition->getPixel(65, 55, r, g, b, a));
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({150, 70, 70}));
  // The needle rests straight up from the pivot at half opacity: darker than the dial.
  uint8_t dr = 0, dg = 0, db = 0, da = 0, br = 0, bg = 0, bb = 0, ba = 0;
  const int w = dial->m_pComposition->m_iWidth, h = dial->m_pComposition->m_iHeight;
  // Both samples are on the same row, 50 pixels above h - 5: one in the centre column where the
  // needle passes, the other 30 pixels to the right on the bare dial.
  dial->m_pComposition->getPixel(w / 2, h - 5 - 50, dr, dg, db, da);
  dial->m_pComposition->getPixel(w / 2 + 30, h - 5 - 50, br, bg, bb, ba);
  // The uint8_t operands are promoted to int, so adding the margin of 20 cannot wrap around.
  EXPECT_LT(dr + 20, br);
  panel->Destroy();
}

}  // namespace
