// The Tweak page list without a window: icons by kind, the top row, the dialog's own
// pages, the column layout, the hit test, the hover captions and icon replacement.

#include "../../controls/qelControlTestKit.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "gui/framework/tweak/qelTweakPageList.h"
#include "gui/skin/qelBitmap.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "support/qelCountingModule.h"
#include "support/qelTestLogRecorder.h"

namespace {

// Checks the arithmetic and the lookups of qelTweakPageList on icons whose sizes each test picks
// itself. The add calls append entries and load an icon by kind and record, layoutPages turns icon
// sizes into positions, and hitTest and caption then work on the page index. Positions are icon
// centres in picture coordinates, and -1 marks a page that still waits for the layout. The entries
// point to the caller's records, which therefore have to outlive the list.
class TweakPageList : public qelWxTest {
 protected:
  // Must run before the page is added, since adding loads the icon. The colour plays no part in
  // these tests; the width and height do.
  static void icon(const std::string& file, int w, int h = 32) {
    qelWriteSkinImage("skins/" + file, w, h, wxColour(200, 60, 40));
  }
  static std::vector<int32_t> kinds(const qelTweakPageList& list) {
    std::vector<int32_t> out;
    for (const tweakPageEntry& p : list.pages) out.push_back(p.kind);
    return out;
  }
};

TEST_F(TweakPageList, TopRowPagesSitSideBySideFiveApart) {
  icon("tweak_frequency_response.png", 60);
  icon("tweak_thd_analysis.png", 48);
  qelTweakPageList list;
  list.topRowX = 10;
  list.addFrequencyResponse();
  list.addThdAnalysis();
  ASSERT_EQ(list.pages.size(), 2u);
  EXPECT_EQ(list.pages[0].x, 40);
  // The first icon spans 10 to 70 with its centre at 40. After the gap of 5 the next starts at 75,
  // and half of its 48 pixels puts the centre at 99.
  EXPECT_EQ(list.pages[1].x, 99);
  EXPECT_EQ(list.pages[0].y, 40);
  // Column -1 keeps the top row apart from the numbered columns.
  EXPECT_EQ(list.pages[0].column, -1);
  // 75 + 48 + 5: already the left edge for a further page.
  EXPECT_EQ(list.topRowX, 128);
}

TEST_F(TweakPageList, AModuleWithoutPagesGetsTheNoneMarkOnlyThen) {
  qelCountingModule none;
  qelTweakPageList empty;
  empty.addDialogPages(&none);
  const std::vector<int32_t> measurements{TWEAK_PAGE_FREQUENCY_RESPONSE, TWEAK_PAGE_THD, TWEAK_PAGE_OSCILLOSCOPE,
                                          TWEAK_PAGE_TRANSIENT, TWEAK_PAGE_IR};
  std::vector<int32_t> expected = measurements;
  // Three pictures follow the measurements: one before the module's pages, the none mark in their
  // place, and one after them.
  expected.insert(expected.end(), {TWEAK_PAGE_BITMAP, TWEAK_PAGE_BITMAP, TWEAK_PAGE_BITMAP});
  ASSERT_EQ(kinds(empty), expected);
  EXPECT_STREQ(empty.pages[6].label, "No editable components...");
  EXPECT_EQ(empty.pages[5].column, 0);
  EXPECT_EQ(empty.pages[6].column, 1);
  EXPECT_EQ(empty.pages[7].column, 2);

  qelCountingModule topOnly;
  float nfb = 0.5f;
  // Runs inside addDialogPages, between the two surrounding pictures, which is why the NFB page
  // stands in the middle of the expected list.
  topOnly.tweakPages = [&](II_miscTweakPages& pages) { pages.addNFB(&nfb); };
  qelTweakPageList list;
  list.addDialogPages(&topOnly);
  expected = measurements;
  expected.insert(expected.end(), {TWEAK_PAGE_BITMAP, TWEAK_PAGE_NFB, TWEAK_PAGE_BITMAP});
  EXPECT_EQ(kinds(list), expected) << "the page count changed: no none mark";
  // The closing picture still goes to column 2, although the module never moved on to another
  // column.
  EXPECT_EQ(list.pages.back().column, 2);
}

TEST_F(TweakPageList, IconsFollowKindAndRecord) {
  qelTubeStageParams triode{}, pentode{};
  pentode.iCircuit = 2;
  qelSpeakerSettings speakers{};
  speakers.count = 4;
  qelMikingSettings off{};
  // The model is set while the microphone is off, so the test shows that the on flag decides
  // before the model number does.
  off.model = 7;
  qelMikingSettings on = off;
  on.on = 1;
  tweakPageEntry p;
  p.kind = TWEAK_PAGE_TUBE;
  p.object = &triode;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_tube_v2.png");
  p.object = &pentode;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_pentode.png");
  p.kind = TWEAK_PAGE_SPEAKERS;
  p.object = &speakers;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_speakers_4.png");
  p.kind = TWEAK_PAGE_MICROPHONE;
  p.object = &off;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_mike_none.png");
  p.object = &on;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_mike_7.png");
  // The object still points to the microphone record; for this kind the icon must depend on the
  // kind alone.
  p.kind = TWEAK_PAGE_DB_D;
  EXPECT_EQ(qelTweakPageList::iconFile(p), "tweak_db.png");
  p.kind = TWEAK_PAGE_BITMAP;
  // A picture page has no icon of its own kind, so the file name is passed in.
  EXPECT_EQ(qelTweakPageList::iconFile(p, "tweak_gain.png"), "tweak_gain.png");

  icon("tweak_pentode.png", 40);
  qelTweakPageList list;
  list.addTube(&pentode, "Power amp", nullptr, 0, 0);
  ASSERT_NE(list.pages[0].icon, nullptr);
  EXPECT_EQ(list.pages[0].iconWidth(), 40);
  EXPECT_EQ(list.pages[0].count, 1);
}

TEST_F(TweakPageList, AMissingIconIsPlacedButNeverHitAndLoggedOncePerFile) {
  qelTestLogRecorder log;
  qelTweakPageList list;
  list.addBitmap("tweak_nowhere.png", "Gain", -1, -1);
  list.addBitmap("tweak_nowhere.png", "Gain", -1, -1);
  list.layoutPages(750, 402);
  EXPECT_EQ(list.pages[0].icon, nullptr);
  // Without an icon the column is 0 wide, and its centre falls on the middle of the 750-pixel
  // board.
  EXPECT_EQ(list.pages[0].x, 375);
  // The 5 turns the picture position into a client point, so this is the exact centre of the page
  // and it still hits nothing.
  EXPECT_EQ(list.hitTest(list.pages[0].x + 5, list.pages[0].y + 5), -1);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "tweak_nowhere.png is missing"), 1);
}

TEST_F(TweakPageList, ColumnsAreCentredAndPagesStack64Apart) {
  icon("tweak_gain.png", 48);
  icon("tweak_arrow_right.png", 64);
  qelTweakPageList three;
  for (int i = 0; i < 3; ++i) three.addBitmap("tweak_gain.png", nullptr, -1, -1);
  three.layoutPages(750, 402);
  // The stack is centred on 402 / 2 = 201, so three pages stand at 201 - 64, 201 and 201 + 64.
  EXPECT_EQ(three.pages[0].y, 137);
  EXPECT_EQ(three.pages[1].y, 201);
  EXPECT_EQ(three.pages[2].y, 265);
  EXPECT_EQ(three.pages[0].x, 375 - 24 + 24);

  // Column 1 holds a 48 icon, column 2 nothing, column 3 a 64 icon: the empty column takes no width.
  qelTweakPageList columns;
  columns.currentColumn = 1;
  columns.addBitmap("tweak_gain.png", nullptr, -1, -1);
  columns.currentColumn += 2;
  columns.addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
  columns.addBitmap("tweak_gain.png", nullptr, 20, 30);  // placed by the caller: left alone
  columns.layoutPages(750, 402);
  // The columns are 48 + 64 = 112 wide together and start at 375 - 56 = 319. The first centre is
  // 319 + 24 = 343, the second 319 + 48 + 32 = 399.
  EXPECT_EQ(columns.pages[0].x, 343);
  EXPECT_EQ(columns.pages[1].x, 399);
  EXPECT_EQ(columns.pages[0].y, 201);
  EXPECT_EQ(columns.pages[2].x, 20);
  EXPECT_EQ(columns.pages[2].y, 30);
  // The pages no longer hold -1 by now, so this run starts from the results of the first one.
  columns.layoutPages(750, 402);
  EXPECT_EQ(columns.pages[1].x, 399) << "a second run changes nothing";
}

TEST_F(TweakPageList, HitTestTakesTheEarlierPageAndExcludesRightAndBottomEdges) {
  icon("tweak_gain.png", 20, 10);
  qelTweakPageList list;
  list.addBitmap("tweak_gain.png", nullptr, 100, 100);  // client 95..114 x 100..109 (5 border)
  list.addBitmap("tweak_gain.png", nullptr, 110, 100);  // overlaps the right half
  EXPECT_EQ(list.hitTest(95, 100), 0);
  // The first page covers x 95 to 114 and the second 105 to 124, so 110 lies in both.
  EXPECT_EQ(list.hitTest(110, 105), 0) << "inside both: the earlier page";
  EXPECT_EQ(list.hitTest(115, 105), 1);
  // The last pixel that still belongs to the second page, in both directions.
  EXPECT_EQ(list.hitTest(124, 109), 1);
  EXPECT_EQ(list.hitTest(125, 105), -1) << "right edge is outside";
  EXPECT_EQ(list.hitTest(100, 110), -1) << "bottom edge is outside";
  EXPECT_EQ(list.hitTest(94, 105), -1);
}

TEST_F(TweakPageList, CaptionsByKind) {
  qelTubeStageParams tube{};
  tube.iTubeType = 17;
  tube.iDisabled = 2006;
  qelTubeStageParams unknown{};
  // A tube type without a name: the caption keeps the label and the colon and leaves the rest
  // empty.
  unknown.iTubeType = 18;
  float nfb = 0;
  qelTweakPageList list;
  list.addTube(&tube, "Triode (V1A)", nullptr, 0, 0);
  list.addTube(&unknown, "Triode (V1A)", nullptr, 0, 0);
  list.addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
  list.addBitmap("tweak_gain.png", "Clean Gain", -1, -1);
  list.addNFB(&nfb);
  list.addOscilloscope();
  EXPECT_EQ(list.caption(0), "Triode (V1A): 12AX7 / ECC83 Triode (Custom) (Disabled)");
  EXPECT_EQ(list.caption(1), "Triode (V1A): ");
  EXPECT_EQ(list.caption(2), "");
  EXPECT_EQ(list.caption(3), "Clean Gain");
  EXPECT_EQ(list.caption(4), "Negative feedback loop (NFB)");
  EXPECT_EQ(list.caption(5), "Oscilloscope analysis");
  // -1 is what hitTest gives for no page, so its result can be passed on without a check.
  EXPECT_EQ(list.caption(-1), "");
}

TEST_F(TweakPageList, SpeakerAndMicrophoneIconsFollowTheEditedRecord) {
  icon("tweak_speakers_2.png", 30);
  icon("tweak_speakers_4.png", 50);
  icon("tweak_mike_none.png", 20);
  icon("tweak_mike_3.png", 24);
  qelSpeakerSettings speakers{};
  speakers.count = 2;
  int32_t type = 0;
  qelMikingSettings mike{};
  qelTweakPageList list;
  list.addSpeakers(&speakers, &type, "Cabinet", 0, 100, 80);
  list.addMicrophone(&mike, 0, -1, -1);
  EXPECT_EQ(list.pages[0].extra, &type);
  EXPECT_STREQ(list.pages[1].label, "Microphone");
  EXPECT_EQ(list.pages[0].iconWidth(), 30);
  EXPECT_EQ(list.pages[1].iconWidth(), 20);
  // The pages hold pointers to these records, so the edit needs no call to the list until the icon
  // is reloaded.
  speakers.count = 4;
  mike.on = 1;
  mike.model = 3;
  EXPECT_TRUE(list.reloadIcon(0));
  EXPECT_TRUE(list.reloadIcon(1));
  EXPECT_EQ(list.pages[0].iconWidth(), 50);
  // The position is the centre, so the wider icon grows to both sides and the page stays where the
  // caller put it.
  EXPECT_EQ(list.pages[0].x, 100);
  EXPECT_EQ(list.pages[1].iconWidth(), 24);
  mike.model = 25;  // no such file: the page is left without an icon
  // True here does not mean that an icon was found: the old one is dropped although there is
  // nothing to replace it.
  EXPECT_TRUE(list.reloadIcon(1));
  EXPECT_EQ(list.pages[1].icon, nullptr);
}

TEST_F(TweakPageList, LevelAndFilterPagesCarryTheirObjects) {
  float level = 6, gains[2] = {}, inverse[2] = {};
  double dGains[3] = {}, dInverse[3] = {};
  qelTweakPageList list;
  list.currentColumn = 4;
  list.addDB(&level, gains, inverse, 2, "Level");
  // The element type of the gain arrays picks the overload: float gives TWEAK_PAGE_DB_F, double
  // gives TWEAK_PAGE_DB_D.
  list.addDB(&level, dGains, dInverse, 3, "Level");
  list.addGenfilter(nullptr, static_cast<qelcGenfilter<double, 1>*>(nullptr), 2, "Stereo, Highs, coloring", 0x2000a);
  EXPECT_EQ(list.pages[0].kind, TWEAK_PAGE_DB_F);
  EXPECT_EQ(list.pages[0].iface, gains);
  EXPECT_EQ(list.pages[0].extra, inverse);
  EXPECT_EQ(list.pages[1].kind, TWEAK_PAGE_DB_D);
  EXPECT_EQ(list.pages[1].count, 3);
  EXPECT_EQ(list.pages[2].kind, TWEAK_PAGE_FILTER_D);
  EXPECT_EQ(list.pages[2].value, 0x2000a);
  EXPECT_EQ(list.pages[2].column, 4);
  // Still unplaced, because layoutPages has not run.
  EXPECT_EQ(list.pages[2].x, -1);
}

}  // namespace
