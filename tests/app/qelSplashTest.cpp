/*
 * Checks the splash from its text rules up to its live windows. Table-driven tests cover the text
 * colour, the wrapping and the size markers without opening a window. The window tests then build
 * real splashes over a generated picture and follow g_pQelSplash, which the newest splash takes
 * and gives up when it closes or is deleted. Timer ticks and idle processing are driven by hand,
 * so no event loop has to run.
 */
#include "app/splash/qelSplash.h"
#include "app/splash/qelSplashText.h"
#include "app/host/qelFormatWrapperLive.h"
#include "app/ui/qelWxGuiNotifier.h"
#include "framework/qelAppPaths.h"
#include "framework/qelUnicode.h"
#include "gui/qelWxTestApp.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/image.h>

namespace {

// One picture filled with a single colour, and the text colour it must lead to.
struct ColourRow {
  const char* name;
  unsigned char r, g, b;
  wxColour expected;
};

class SplashTextColour : public ::testing::TestWithParam<ColourRow> {};

// A uniform fill makes the outcome independent of where the picture is sampled.
TEST_P(SplashTextColour, FollowsTheImageBrightness) {
  qelBitmap image(300, 200);
  image.fill(wxColour(GetParam().r, GetParam().g, GetParam().b), true);
  EXPECT_EQ(qelSplashText::textColour(image), GetParam().expected);
}

// Mid grey already counts as bright and gets black text. In the last row each channel keeps its
// distance from the average, plus the shift: 255 - 220 + 17 = 52, 205 - 220 + 17 = 2, and 200 -
// 220 + 17 = -3 is clamped to 0.
INSTANTIATE_TEST_SUITE_P(Images, SplashTextColour,
                         ::testing::Values(ColourRow{"White", 255, 255, 255, wxColour(0, 0, 0)},
                                           ColourRow{"Black", 0, 0, 0, wxColour(255, 255, 255)},
                                           ColourRow{"MidGrey", 128, 128, 128, wxColour(0, 0, 0)},
                                           // avg 220, inv 35: shift 17, the hue kept
                                           ColourRow{"BrightRed", 255, 200, 205, wxColour(52, 0, 2)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture of 4 by 4 pixels must still be read inside its bounds and give white on black.
TEST(SplashTextColour, SmallImagesClampTheSamplePoints) {
  qelBitmap image(4, 4);
  image.fill(wxColour(0, 0, 0), true);
  EXPECT_EQ(qelSplashText::textColour(image), wxColour(255, 255, 255));
}

// The lengths are in bytes, while the limit is in characters; the two differ as soon as the text
// holds multibyte characters.
struct WrapRow {
  const char* name;
  std::string text;
  int limit;
  std::vector<size_t> lengths;
};

class SplashWrap : public ::testing::TestWithParam<WrapRow> {};

// Joining the lines must give back the text exactly, so wrapping may neither drop the space it
// breaks at nor add anything. Each line must also be valid UTF-8 by itself, which fails if a cut
// lands inside a character.
TEST_P(SplashWrap, BreaksAtTheLimit) {
  const auto lines = qelSplashText::wrap(GetParam().text, GetParam().limit);
  std::vector<size_t> lengths;
  std::string joined;
  for (const auto& l : lines) lengths.push_back(l.size()), joined += l;
  EXPECT_EQ(lengths, GetParam().lengths);
  EXPECT_EQ(joined, GetParam().text);
  for (const auto& l : lines) EXPECT_TRUE(qelIsWellFormedUtf8(reinterpret_cast<const uint8_t*>(l.data()), l.size()));
}

// A rest of up to ten characters over the limit stays whole: 100 fits a limit of 95. A break at a
// space puts the space on the next line, hence 30 and 31. In the fourth row the second line starts
// with that space; breaking there again would leave an empty line, so it is cut hard at 20. Empty
// text still gives one line, and a limit of 0 turns wrapping off.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplashWrap,
    ::testing::Values(WrapRow{"HardCutAt60", std::string(100, 'x'), 60, {60, 40}},
                      WrapRow{"FitsWithinTenMore", std::string(100, 'x'), 95, {100}},
                      WrapRow{"BreaksAtSpace", std::string(30, 'a') + " " + std::string(30, 'b'), 40, {30, 31}},
                      WrapRow{"ContinuationWithOnlyItsOwnSpace",
                              std::string(10, 'a') + " " + std::string(50, 'b'), 20, {10, 20, 20, 11}},
                      WrapRow{"Empty", "", 20, {0}},
                      WrapRow{"CountsCharactersNotBytes", [] {
                                // The single leading byte puts the two-byte characters at odd
                                // offsets, so a cut after 60 bytes would split one. Sixty
                                // characters take 1 + 59 * 2 = 119 bytes, and the other 40 take
                                // 80.
                                std::string s = "a";
                                for (int i = 0; i < 99; ++i) s += "\xC3\xBC";  // u with diaeresis
                                return s;
                              }(), 60, {119, 80}},
                      WrapRow{"ThreeByteCharactersStayWhole", [] {
                                // Ten characters make 30 bytes. The remaining 15 are within ten of
                                // the limit and stay together as 45 bytes.
                                std::string s;
                                for (int i = 0; i < 25; ++i) s += "\xE2\x82\xAC";  // euro sign
                                return s;
                              }(), 10, {30, 45}},
                      WrapRow{"NoLimit", std::string(80, 'x'), 0, {80}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StyleRow {
  const char* name;
  std::string line;
  std::string text;
  int height;
  bool bold;
};

class SplashLineStyle : public ::testing::TestWithParam<StyleRow> {};

// Markers must vanish from the text that is drawn, wherever in the line they stand.
TEST_P(SplashLineStyle, MarkersSetSizeAndWeight) {
  const auto style = qelSplashText::lineStyle(GetParam().line);
  EXPECT_EQ(style.text, GetParam().text);
  EXPECT_EQ(style.pixelHeight, GetParam().height);
  EXPECT_EQ(style.bold, GetParam().bold);
}

// The height starts at 12 and different markers add up: 12 - 1 + 2 = 13. The same marker given
// twice is removed twice but counted once, so "(+1)x(+1)" gives 13, not 14.
INSTANTIATE_TEST_SUITE_P(Lines, SplashLineStyle,
                         ::testing::Values(StyleRow{"Plain", "Ready", "Ready", 12, false},
                                           StyleRow{"BoldPlusTwo", "(BOLD)(+2)Ready", "Ready", 14, true},
                                           StyleRow{"MinusOnePlusTwo", "a(-1)b(+2)", "ab", 13, false},
                                           StyleRow{"RepeatedMarker", "(+1)x(+1)", "x", 13, false},
                                           StyleRow{"MinusTwo", "(-2)small", "small", 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SplashWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qelStartWxForTests());
    // The PNG handler must be there before SaveFile below can write the picture.
    qelEnsureImageHandlers();
    path = qelTestMakeTempDir("splash") + "/splash.png";
    wxImage image(400, 300);
    image.SetRGB(wxRect(0, 0, 400, 300), 250, 250, 250);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
  }
  std::string path;
};

// The limit of 32 is applied before a line is added, not to the result: one long text that wraps
// into several lines takes the count to 34.
TEST_F(SplashWindow, HoldsAtMostThirtyTwoLinesBeforeEachAdd) {
  auto* splash = new qelSplash(nullptr, path, -1, 60000);
  EXPECT_EQ(g_pQelSplash, splash);
  for (int i = 0; i < 32; ++i) splash->addLine("line");
  EXPECT_EQ(splash->lines().size(), 32u);
  ASSERT_GT(splash->wrapLimit(), 1);
  splash->addLine(std::string(splash->wrapLimit() * 3, 'x'));
  EXPECT_EQ(splash->lines().size(), 34u);
  splash->replaceLastLine("done");
  EXPECT_EQ(splash->lines().back(), "done");
  delete splash;
  EXPECT_EQ(g_pQelSplash, nullptr);
}

// Both ways that could raise the splash are tried while the dialog is open: a new status line and
// the timer's check.
TEST_F(SplashWindow, NeverStaysAboveAnOpenDialog) {
  auto* splash = new qelSplash(nullptr, path, -1, 60000);
  EXPECT_TRUE(splash->staysOnTop());
  auto* dialog = new wxDialog(nullptr, wxID_ANY, "Audio devices");
  dialog->Show();
  splash->addLine("Finding audio devices...");  // a status line while the dialog is open
  EXPECT_FALSE(splash->staysOnTop());
  splash->raiseUnlessDialogOpen();  // the timer's tick
  EXPECT_FALSE(splash->staysOnTop());
  dialog->Destroy();
  // Destroy only queues a top-level window for deletion; idle processing carries it out, and until
  // then the dialog still exists.
  wxTheApp->ProcessIdle();
  splash->raiseUnlessDialogOpen();
  EXPECT_TRUE(splash->staysOnTop());  // back on top once the dialog is gone
  delete splash;
}

TEST_F(SplashWindow, TheAboutBoxOpensOverItsParentAndKeepsThePointerFromAnOlderSplash) {
  qelResetAppPaths();
  qelSetInstallationDir(qelTestDataDir());
  qelSetDataDir("");
  std::filesystem::create_directories(qelTestDataDir() + "/skins");
  // The copy holds PNG data under a .jpg name. copy_file throws if the target exists, so the data
  // directory must not have one yet.
  std::filesystem::copy_file(path, qelTestDataDir() + "/skins/splash.jpg");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");  // hidden, as before the start-up splash shows it
  auto* startup = new qelSplash(frame, path, 2000, 6000);
  qelFormatWrapperLive wrapper;
  qelWxGuiNotifier(wrapper).openAboutBox(frame, {"Title", "Build date: 2026-12-17"});
  qelSplash* about = g_pQelSplash;
  ASSERT_NE(about, startup);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->GetParent(), frame);
  EXPECT_EQ(about->lines(), (std::vector<std::string>{"Title", "Build date: 2026-12-17"}));
  // Only the newer one keeps itself on top: two would raise each other without end.
  startup->raiseUnlessDialogOpen();
  about->raiseUnlessDialogOpen();
  EXPECT_FALSE(startup->staysOnTop());
  EXPECT_TRUE(about->staysOnTop());
  // The start-up splash going away leaves the about box in place.
  delete startup;
  EXPECT_EQ(g_pQelSplash, about);
  EXPECT_TRUE(frame->IsShown());  // shown by the start-up splash, never by the about box
  // Hidden again so that the check after the about box's deletion can tell whether that deletion
  // shows the frame.
  frame->Hide();
  delete about;
  EXPECT_FALSE(frame->IsShown());
  EXPECT_EQ(g_pQelSplash, nullptr);
  frame->Destroy();
  qelResetAppPaths();
}

// Its destruction waits for the event loop's idle time, which a loop kept busy (another
// program's splash trading the focus with it) may not reach for long: the tick that
// closes it takes it off the screen, and nothing raises it back, a lost focus included.
TEST_F(SplashWindow, TheTickThatClosesItTakesItOffTheScreenForGood) {
  // With a last argument of 0 the splash is already due when the tick arrives after the short
  // sleep.
  auto* splash = new qelSplash(nullptr, path, -1, 0);
  ASSERT_TRUE(splash->IsShown());
  bool destroyed = false;
  splash->Bind(wxEVT_DESTROY, [&destroyed, splash](wxWindowDestroyEvent& e) {
    // Destroy events of child windows propagate to their parent, so only the splash's own may
    // count.
    if (e.GetEventObject() == splash) destroyed = true;
    e.Skip();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // This timer is never started; it only lends its id to the event sent by hand.
  wxTimer clock(splash, 100);  // the splash's own timer id
  wxTimerEvent tick(clock);
  splash->GetEventHandler()->ProcessEvent(tick);
  EXPECT_EQ(g_pQelSplash, nullptr);
  EXPECT_FALSE(splash->IsShown());
  EXPECT_FALSE(destroyed);  // still waiting for idle time
  wxActivateEvent lost(wxEVT_ACTIVATE, false);
  lost.SetEventObject(splash);
  splash->GetEventHandler()->ProcessEvent(lost);
  splash->raiseUnlessDialogOpen();
  splash->addLine("a late status line");
  EXPECT_FALSE(splash->IsShown());
  // Idle time deletes the splash here, so the test must not delete or touch it afterwards.
  wxTheApp->ProcessIdle();
  EXPECT_TRUE(destroyed);
}

// The object exists even when its picture does not load, so the caller still has to delete it.
TEST_F(SplashWindow, AnImageThatDoesNotLoadLeavesNoSplash) {
  auto* splash = new qelSplash(nullptr, path + ".missing", 2000, 6000);
  EXPECT_EQ(g_pQelSplash, nullptr);
  delete splash;
}

}  // namespace
