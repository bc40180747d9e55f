// The amp, preamp and power-amp panels on the shipped skin: each one sets itself up
// from its own layout and background and finds every control of its table in a fitting
// kind and range; a real click through the X server on the Tarn channel switch
// changes the channel and the lamps' pictures.

#include "support/qelPointerLock.h"
#include "gui/panels/qelPanelTestKit.h"

#include "engine/qelParamCodes.h"
#include "gui/panels/amp_brennixDuskan_gui.h"
#include "gui/panels/amp_brennixFenmore_gui.h"
#include "gui/panels/amp_brennixKesh_gui.h"
#include "gui/panels/amp_brennixLorimer_gui.h"
#include "gui/panels/amp_brennixOberlin_gui.h"
#include "gui/panels/amp_brennixTarn_gui.h"
#include "gui/panels/power_01_gui.h"
#include "gui/panels/power_brennixDuskan_gui.h"
#include "gui/panels/power_brennixLorimer_gui.h"
#include "gui/panels/power_brennixTarn_gui.h"
#include "gui/panels/pre_brennixDuskan_gui.h"
#include "gui/panels/pre_brennixKesh_gui.h"
#include "gui/panels/pre_brennixLorimer_gui.h"
#include "gui/panels/pre_brennixTarn_gui.h"
#include "gui/skin/qelBitmap.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "../qelShippedSkin.h"
#include "../qelSkinTestUtil.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

namespace {

namespace pc = qelParamCode;

using Maker = std::function<qelBoundPanel*(wxWindow*, II_miscCoreAccess*, II_miscNativeAccess*)>;

// Wraps each panel class in a function of one common type, so that the tests can walk through all
// panels in a loop. A test names the type in the fake module, constructs the panel on the shared
// frame and calls setUpPanel, and only then reads its layout rows and the control that belongs to
// each row. The fake module holds the parameter values and records the calls that reach it.
// Pictures are compared through the controls' own compositions, so they do not depend on what the
// screen shows.
template <typename Panel>
Maker maker() {
  return [](wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine) {
    return new Panel(parent, module, engine, wxPoint(0, 0));
  };
}

// The name serves three ends: it becomes the module's type, it picks a panel in the screenshot
// test, and with "_background.jpg" added it is the expected background file.
const std::vector<std::pair<const char*, Maker>>& allPanels() {
  static const std::vector<std::pair<const char*, Maker>> list = {
      {"amp_brennixTarn", maker<amp_brennixTarn_gui>()},       {"pre_brennixTarn", maker<pre_brennixTarn_gui>()},
      {"amp_brennixFenmore", maker<amp_brennixFenmore_gui>()}, {"amp_brennixDuskan", maker<amp_brennixDuskan_gui>()},
      {"pre_brennixDuskan", maker<pre_brennixDuskan_gui>()},   {"amp_brennixOberlin", maker<amp_brennixOberlin_gui>()},
      {"amp_brennixLorimer", maker<amp_brennixLorimer_gui>()}, {"pre_brennixLorimer", maker<pre_brennixLorimer_gui>()},
      {"amp_brennixKesh", maker<amp_brennixKesh_gui>()},       {"pre_brennixKesh", maker<pre_brennixKesh_gui>()},
      {"power_01", maker<power_01_gui>()},                     {"power_brennixTarn", maker<power_brennixTarn_gui>()},
      {"power_brennixDuskan", maker<power_brennixDuskan_gui>()},
      {"power_brennixLorimer", maker<power_brennixLorimer_gui>()}};
  return list;
}

class AmpPanelSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown runs after a skip too, with the frame still null, hence its check.
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(qelLoadShippedSkin());
    frame = new wxFrame(nullptr, wxID_ANY, "amp panels", wxPoint(0, 0), wxSize(800, 300));
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    qelUnloadShippedSkin();
  }
  static void pump(int rounds) {
    // X events arrive some time after their cause, so one pass over the queue is not enough. Every
    // round waits 5 ms: pump(20) gives the server at least 100 ms.
    for (int i = 0; i < rounds; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
  }

  qelFakePanelModule module;
  // Built on the module, so it has to be declared after it.
  qelFakePanelEngine engine{module};
  qelTestMessagePresenter presenter;
  wxFrame* frame = nullptr;
};

// Whether a control's class fits what its row does with it.
bool fits(const qelPanelBinding& row, qelControl* control) {
  // The row kind says what the panel does with a control, and the casts ask whether the control's
  // class can do that. A null control fails the switch, choice and label cases but would pass the
  // others, so callers check for null first.
  switch (row.kind) {
    case qelBindKind::Switch:
    case qelBindKind::Choice:
      // These rows stand for a lasting state, so the button also has to be sticky and stay
      // pressed.
      return dynamic_cast<qelPushButton*>(control) != nullptr && dynamic_cast<qelPushButton*>(control)->m_bSticky;
    case qelBindKind::Lamp:
      // A lamp that is only greyed may be any picture-like control; one that shows
      // pictures must be a picture control.
      return dynamic_cast<qelPushButton*>(control) == nullptr && dynamic_cast<qelStaticText*>(control) == nullptr;
    case qelBindKind::Label:
      return dynamic_cast<qelStaticText*>(control) != nullptr;
    default:
      // The remaining kinds carry a value, so it is enough to rule out the buttons, texts and
      // pictures.
      return dynamic_cast<qelPushButton*>(control) == nullptr && dynamic_cast<qelStaticText*>(control) == nullptr &&
             dynamic_cast<qelStaticBitmap*>(control) == nullptr;
  }
}

}  // namespace

TEST_F(AmpPanelSkin, EveryPanelBindsEveryIdOfItsTable) {
  qelTestLogRecorder log;
  for (const auto& [type, make] : allPanels()) {
    SCOPED_TRACE(type);
    // Set before the panel is made, because the panel gets the module in its constructor.
    module.type = type;
    qelBoundPanel* panel = make(frame, &module, &engine);
    ASSERT_TRUE(panel->setUpPanel());
    EXPECT_EQ(panel->GetSize().x, 750);
    EXPECT_EQ(panel->GetSize().y % 64, 0);
    EXPECT_EQ(panel->getBackgroundImageName(), wxString(type) + "_background.jpg");
    for (int i = 0; i < static_cast<int>(panel->layout().rows.size()); ++i) {
      const qelPanelBinding& row = panel->layout().rows[i];
      // An unbound row has no member in the panel. Its button is looked up among the child windows
      // by its resource id, and the checks for bound rows are passed over.
      if (!row.bound) {
        EXPECT_NE(dynamic_cast<qelPushButton*>(panel->FindWindow(XRCID(row.xrcId))), nullptr) << row.xrcId;
        continue;
      }
      // Members are indexed like the layout rows, so the same i has to be used for both.
      qelControl* control = panel->member(i);
      ASSERT_NE(control, nullptr) << row.xrcId;
      EXPECT_TRUE(fits(row, control)) << row.xrcId;
      const std::string_view name(type);
      // Lamps on these panels have to be picture controls. The fits check alone would let other
      // classes pass, since it also covers lamps that are merely greyed.
      if (row.kind == qelBindKind::Lamp && (name.ends_with("Tarn") || name.ends_with("Fenmore"))) {
        EXPECT_NE(dynamic_cast<qelStaticBitmap*>(control), nullptr) << row.xrcId;
      }
      // Whole-numbered choices are locked to their positions.
      if (row.kind == qelBindKind::Selector) {
        // A range of 0 to 2 locked to whole numbers leaves three positions.
        EXPECT_TRUE(control->m_bIntegerLocked && control->m_fMin == 0.0f && control->m_fMax == 2.0f) << row.xrcId;
      }
      if (row.kind == qelBindKind::PositionSwitch) {
        // Two positions here: 0 and 1.
        EXPECT_TRUE(control->m_bIntegerLocked && control->m_fMin == 0.0f && control->m_fMax == 1.0f) << row.xrcId;
      }
      // A row with a conversion function expects a control scaled from 1 to 12; another range in
      // the skin would shift the converted values.
      if (row.toControl != nullptr) {
        EXPECT_TRUE(control->m_fMin == 1.0f && control->m_fMax == 12.0f) << row.xrcId;
      }
    }
    // Each panel goes before the next one is made, so the shared frame holds one at a time.
    panel->Destroy();
  }
  // One recorder covers all panels, so the texts are searched at the end and printed on failure to
  // show the culprit.
  for (const std::string& message : log.messages()) {
    EXPECT_EQ(message.find("lacks"), std::string::npos) << message;
    EXPECT_EQ(message.find("Missing lamp"), std::string::npos) << message;
  }
  EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(AmpPanelSkin, OberlinGainsAreLabelledFilmStrips) {
  module.type = "amp_brennixOberlin";
  module.oneChoice = true;
  module.bools = {{pc::kThreeChannelClean, true}};
  auto* panel = new amp_brennixOberlin_gui(frame, &module, &engine, wxPoint(0, 0));
  ASSERT_TRUE(panel->setUpPanel());
  auto* first = panel->memberAs<qelFilmStripControl>("IDS_FIRST_GAIN");
  auto* second = panel->memberAs<qelFilmStripControl>("IDS_SECOND_GAIN");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // With the clean channel set, the first gain acts under the name VOLUME and the second shows no
  // label.
  EXPECT_EQ(first->m_sLabel, "VOLUME");
  EXPECT_EQ(second->m_sLabel, "");
  panel->Destroy();
}

TEST_F(AmpPanelSkin, ClickOnTheTarnChannelSwitchChangesChannelAndLampsByPointer) {
  qelPointerLock pointer;  // the X pointer is shared with parallel tests
  module.type = "amp_brennixTarn";
  // Starts with the parameter on, so a click that gets through has to turn it off.
  module.bools = {{pc::kTypeA, true}};
  auto* panel = new amp_brennixTarn_gui(frame, &module, &engine, wxPoint(0, 0));
  ASSERT_TRUE(panel->setUpPanel());
  frame->SetClientSize(panel->GetSize());
  frame->Show();
  auto* lamp = panel->memberAs<qelStaticBitmap>("IDS_LED_LEAD");
  auto* channel = panel->memberAs<qelPushButton>("IDS_LEAD_CHANNEL");
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(channel, nullptr);
  // The window must be mapped and laid out before the pointer can hit a control in it.
  pump(20);
  // Brings the composition up to date first; its bytes are copied below because the lamp composes
  // anew when it changes.
  ASSERT_TRUE(lamp->composeIfDirty());
  const std::string dark = bytesOf(*lamp->m_pComposition);

  wxUIActionSimulator sim;
  // The simulator moves the pointer in screen coordinates, so the button's centre has to be
  // converted.
  const wxPoint centre = channel->ClientToScreen(wxPoint(channel->GetSize().x / 2, channel->GetSize().y / 2));
  // Another test's window may take the pointer's press; try again then.
  for (int attempt = 0; attempt < 5 && module.bools[pc::kTypeA]; ++attempt) {
    frame->Raise();
    sim.MouseMove(centre);
    pump(10);
    sim.MouseClick();
    pump(20);
  }
  EXPECT_FALSE(module.bools[pc::kTypeA]);
  ASSERT_FALSE(module.calls.empty());
  EXPECT_EQ(module.calls.back(), (qelPanelCall{'b', pc::kTypeA, 0, true}));
  // The picture name shows that the panel chose the lit image; the byte comparison below shows
  // that it was really drawn.
  EXPECT_EQ(lamp->m_sSkinPath, "skins/Tarn_red_on.png");
  ASSERT_TRUE(lamp->composeIfDirty());
  EXPECT_NE(bytesOf(*lamp->m_pComposition), dark) << "the lead lamp lit";
  panel->Destroy();
}

namespace {

// The panel as the screen shows it, built offscreen: its background, then each control's
// own composition at its place.
qelBitmap panelPicture(qelBoundPanel& panel) {
  // A copy, so that pasting the controls leaves the panel's own background untouched for the
  // comparison with the bare board.
  qelBitmap picture(*panel.background());
  for (wxWindow* child : panel.GetChildren()) {
    auto* control = dynamic_cast<qelControl*>(child);
    // Hidden controls must not appear in the picture, and m_pComposition is used only after
    // composeIfDirty has returned true.
    if (control == nullptr || !control->IsShown() || !control->composeIfDirty()) continue;
    const wxPoint at = control->GetPosition();
    picture.pasteBitmap(control->m_pComposition.get(), at.x, at.y, control->m_pComposition->m_iWidth,
                        control->m_pComposition->m_iHeight, 0, 0);
  }
  return picture;
}

}  // namespace

TEST_F(AmpPanelSkin, ScreenshotShowsEveryControlOfTheLayout) {
  for (const char* type : {"amp_brennixTarn", "amp_brennixKesh", "amp_brennixLorimer", "power_01"}) {
    SCOPED_TRACE(type);
    module.type = type;
    module.bools = {{pc::kTypeA, true}};
    qelBoundPanel* panel = nullptr;
    for (const auto& [name, make] : allPanels())
      if (std::string(name) == type) panel = make(frame, &module, &engine);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->setUpPanel());
    frame->SetClientSize(panel->GetSize());
    frame->Show();
    pump(10);
    const qelBitmap shot = panelPicture(*panel);
    qelBitmap bare(*panel->background());
    // Every bound control drew something of its own where the layout puts it.
    for (int i = 0; i < static_cast<int>(panel->layout().rows.size()); ++i) {
      qelControl* control = panel->member(i);
      // Rows without a bound member have nothing to draw.
      if (control == nullptr) continue;
      const wxRect r = control->GetRect();
      bool differs = false;
      // One pixel that differs from the background is enough, so both loops stop there.
      for (int y = r.y; y < r.GetBottom() && !differs; ++y)
        for (int x = r.x; x < r.GetRight() && !differs; ++x) differs = at(shot, x, y) != at(bare, x, y);
      EXPECT_TRUE(differs) << panel->layout().rows[i].xrcId;
    }
    // Kept beside the test binary for a look by eye.
    shot.toImage().SaveFile(wxString::FromUTF8(std::string(type) + "_panel.png"), wxBITMAP_TYPE_PNG);
    // The frame is hidden before its panel goes, and the next panel sizes and shows it again.
    frame->Hide();
    panel->Destroy();
  }
}
