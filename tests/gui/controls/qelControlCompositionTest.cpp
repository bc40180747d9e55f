// Skin bookkeeping and the composition of the control base, checked pixel by pixel.

#include "gui/controls/qelControl.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"
#include "support/qelTestLogRecorder.h"

namespace {

// Draws one colour over the background; its skin "loads" while a flag says so.
class FlatControl : public qelControl {
 public:
  using qelControl::qelControl;
  bool loadBitmaps() override {
    // Counted even when the load then fails, so a refused load can be told from one that was not
    // asked for.
    ++loads;
    return skinPresent;
  }
  bool freeBitmaps() override {
    ++frees;
    return true;
  }
  // Copies the shifts at the moment of the call, which records both how often the base applies
  // them and with what values.
  void applyHslModifiers() override { hsl.push_back({m_fHue, m_fSaturation, m_fLightness}); }
  bool OnDoComposeBitmap() override {
    // Paints just the top left corner, so that a pixel such as (5, 3) still shows what the base
    // put underneath.
    m_pComposition->fillRect(wxColour(200, 0, 0), 0, 0, 2, 2, -1, -1, -1, -1);
    return true;
  }
  bool skinPresent = true;
  int loads = 0;
  int frees = 0;
  std::vector<std::array<float, 3>> hsl;
};

class ControlSkin : public qelWxTest {};

TEST_F(ControlSkin, SkinPathLosesOneTrailingSeparator) {
  // Either kind of slash counts as a separator, and "a//" keeps the first of its two.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {{"skins/amp/", "skins/amp"}, {"skins\\amp\\", "skins\\amp"}, {"a//", "a/"}, {"", ""}, {"x", "x"}};
  for (const auto& row : rows) {
    FlatControl c;
    c.setSkinPath(row.in);
    EXPECT_EQ(c.m_sSkinPath, row.out);
    EXPECT_EQ(c.loads, 0) << "no type yet";
  }
}

TEST_F(ControlSkin, TypeLoadsOnceAndMinusOneLoadsNothing) {
  FlatControl c;
  c.setSkinPath("skin");
  c.setType(2);
  EXPECT_EQ(c.loads, 1);
  EXPECT_TRUE(c.m_bSkinLoaded);
  c.setType(-1);
  EXPECT_EQ(c.frees, 2);
  EXPECT_EQ(c.loads, 1);
  // The flag therefore tells that a load has succeeded at some time, not that bitmaps are held
  // now.
  EXPECT_TRUE(c.m_bSkinLoaded) << "never cleared";
}

TEST_F(ControlSkin, HslModifiersReadUpToThreeNumbers) {
  // Numbers fill hue, saturation and lightness in that order. Reading stops at the first word that
  // is no number and the rest stay 0, so "x 1 2" gives three zeros.
  const struct {
    const char* text;
    std::array<float, 3> shifts;
  } rows[] = {{"0.5 -0.25 0.1", {0.5f, -0.25f, 0.1f}}, {"0.3", {0.3f, 0, 0}}, {"", {0, 0, 0}}, {"x 1 2", {0, 0, 0}}};
  for (const auto& row : rows) {
    FlatControl c;
    c.setHslModifiers(row.text);
    // Empty or unreadable text still reaches the hook once, with zeros, which takes earlier shifts
    // back.
    ASSERT_EQ(c.hsl.size(), 1u);
    EXPECT_EQ(c.hsl[0], row.shifts) << row.text;
    EXPECT_FALSE(c.m_bHslPending);
  }
}

TEST(ControlMix, MixesTwoImagesOverTheBackgroundAndClips) {
  auto background = std::make_shared<qelBitmap>(solid(4, 4, grey(100)));
  auto a = std::make_shared<qelBitmap>(solid(3, 3, Px{0, 0, 250, 255}));
  auto b = std::make_shared<qelBitmap>(solid(3, 3, Px{250, 0, 0, 255}));
  // The first factor weighs the images, 1 for a alone and 0 for b alone; the second is the opacity
  // over the background.
  qelControl::composeMix(background, a, b, 0, 0, 2, 2, 1.0f, 1.0f);
  EXPECT_EQ(at(*background, 0, 0), (Px{0, 0, 250, 255}));
  EXPECT_EQ(at(*background, 2, 2), grey(100));
  // Halfway between the images, 250 becomes 125 in the first and third channel. The area of 10 x
  // 10 reaches past the 4 x 4 background and the 3 x 3 images.
  qelControl::composeMix(background, a, b, 2, 2, 10, 10, 0.5f, 1.0f);
  EXPECT_EQ(at(*background, 3, 3), (Px{125, 0, 125, 255})) << "clipped, not overrun";
  auto clear = std::make_shared<qelBitmap>(3, 3);
  const std::string before = bytesOf(*background);
  // Images without any pixel set count as transparent: even at full opacity no byte of the
  // background may change.
  qelControl::composeMix(background, clear, clear, 0, 0, 3, 3, 0.5f, 1.0f);
  EXPECT_EQ(bytesOf(*background), before);
  // Weight 0 takes b alone, and opacity 0.5 lays it over the {0, 0, 250} left at (0, 0) by the
  // first call: half of each gives {125, 0, 125}. The negative origin must be clipped as well.
  qelControl::composeMix(background, a, b, -1, -1, 3, 3, 0.0f, 0.5f);
  EXPECT_EQ(at(*background, 0, 0), (Px{125, 0, 125, 255}));
}

TEST(ControlMix, MissingImagesAreLoggedAndLeaveTheBackground) {
  qelTestLogRecorder log;
  auto background = std::make_shared<qelBitmap>(solid(2, 2, grey(9)));
  qelControl::composeMix(background, nullptr, background, 0, 0, 2, 2, 1.0f, 1.0f);
  EXPECT_TRUE(log.hasMessage("Could not access raw data of bitmap pA", QEL_LOG_ERROR));
  EXPECT_EQ(at(*background, 0, 0), grey(9));
}

class ControlComposition : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    // The base skips a test without a display, but that only leaves the base's SetUp, so a null
    // frame has to stop this one too.
    if (!frame) return;
    background = new qelBitmap(750, 256);
    // Red holds x modulo 256 and green holds y, so a composed pixel tells which place of the
    // background it came from. Px lists blue first: (105, 23) reads {7, 23, 105}.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 750; ++x) background->setPixel(x, y, x % 256, y, 7, 255);
    control = new FlatControl(panel, wxID_ANY, wxPoint(100, 20), wxSize(8, 6));
    control->setSkinPath("skin");
    control->setType(0);
  }
  void TearDown() override {
    // The base goes first: it destroys the frame and with it the control, which may still refer to
    // the background.
    qelControlWindowTest::TearDown();
    delete background;
  }
  qelBitmap* background = nullptr;
  FlatControl* control = nullptr;
};

TEST_F(ControlComposition, ShowsThePanelBackgroundUnderTheControl) {
  // Passes the address of the pointer, not the bitmap, so the fixture member must outlive the
  // control.
  control->setBackgroundSource(&background);
  ASSERT_TRUE(control->composeIfDirty());
  EXPECT_EQ(control->m_iWidth, 8);
  EXPECT_EQ(control->m_iHeight, 6);
  EXPECT_EQ(at(*control->m_pComposition, 0, 0), (Px{0, 0, 200, 255})) << "the control's own drawing";
  EXPECT_EQ(at(*control->m_pComposition, 5, 3), (Px{7, 23, 105, 255})) << "background at (105, 23)";
  EXPECT_FALSE(control->m_bDirty);
}

TEST_F(ControlComposition, WithoutBackgroundFillsTheWindowColour) {
  control->SetBackgroundColour(wxColour(1, 2, 3));
  ASSERT_TRUE(control->composeIfDirty());
  EXPECT_EQ(at(*control->m_pComposition, 5, 3), (Px{3, 2, 1, 255}));
}

TEST_F(ControlComposition, DisabledComposesAtOneThirdOpacity) {
  control->Enable(false);
  control->composeIfDirty();
  EXPECT_FLOAT_EQ(control->m_fOpacity, 0.33f);
  control->Enable(true);
  // Without this mark the next composeIfDirty would have no reason to replace the faded picture.
  EXPECT_TRUE(control->m_bDirty);
  control->composeIfDirty();
  EXPECT_FLOAT_EQ(control->m_fOpacity, 1.0f);
}

TEST_F(ControlComposition, NoSkinNoComposition) {
  auto* bare = new FlatControl(panel, wxID_ANY, wxPoint(0, 0), wxSize(8, 6));
  bare->skinPresent = false;
  EXPECT_FALSE(bare->composeIfDirty());
  // Staying dirty lets a later call try again.
  EXPECT_TRUE(bare->m_bDirty);
}

TEST_F(ControlComposition, ReliefIsBuiltOnceFromTheBackground) {
  control->m_bReliefOn = true;
  control->m_fReliefA = 1.0f;
  control->setBackgroundSource(&background);
  control->composeIfDirty();
  ASSERT_TRUE(control->m_pRelief);
  const qelBitmap* first = control->m_pRelief.get();
  control->redraw(false);
  control->composeIfDirty();
  // Comparing addresses tells a kept relief from one that was built anew.
  EXPECT_EQ(control->m_pRelief.get(), first);
}

}  // namespace
