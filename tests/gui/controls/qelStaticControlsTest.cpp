// Static text and static bitmap.

#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

#include <wx/xrc/xmlres.h>

namespace {

class StaticControls : public qelControlWindowTest {};

TEST_F(StaticControls, LabelIsDrawnInTheForegroundColour) {
  auto* label = new qelStaticText(panel, wxID_ANY, wxPoint(0, 0), wxSize(60, 20));
  label->SetForegroundColour(*wxWHITE);
  label->SetBackgroundColour(*wxBLACK);
  EXPECT_FALSE(label->composeIfDirty()) << "nothing before a label";
  label->setLabel("Gain");
  ASSERT_TRUE(label->composeIfDirty());
  // White text on black: a green value above 128 marks a pixel as part of a letter. The limit of
  // 20 is kept low, so the check does not hang on one font's exact shapes.
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) lit += at(*label->m_pComposition, x, y)[1] > 128;
  EXPECT_GT(lit, 20);
  EXPECT_GT(label->m_iTextWidth, 10);
  EXPECT_LE(label->m_iTextWidth, 60) << "fitted";
  EXPECT_EQ(qelStaticText::firstFontHeight(20, 0), 38);
  EXPECT_EQ(qelStaticText::lastFontHeight(20, 0), 30);
}

TEST_F(StaticControls, AdditionalIdsMakeLabelsClickable) {
  std::vector<int> clicks;
  panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
  // A name wins over a number: the third row sets 12 after the name and still expects the name's
  // XRC id. With no name the number is used, and 0 means no id, stored as -1.
  const struct {
    const char* name;
    int n;
    int expected;
  } rows[] = {{"", 0, -1}, {"", 12, 12}, {"IDS_LABEL_CLICK", 12, wxXmlResource::GetXRCID("IDS_LABEL_CLICK")}};
  for (const auto& row : rows) {
    auto* label = new qelStaticText(panel, wxID_ANY, wxPoint(0, 0), wxSize(60, 20));
    label->setAdditionalId(row.name);
    label->setAdditionalIdInt(row.n);
    EXPECT_EQ(label->m_iAdditionalId, row.expected);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    label->OnLDownControl(down);
  }
  // Delivers clicks that are still queued before they are counted. Three labels were pressed but
  // only two ids are expected, as the label with -1 sends none.
  flushEvents();
  EXPECT_EQ(clicks, (std::vector<int>{12, wxXmlResource::GetXRCID("IDS_LABEL_CLICK")}));
}

TEST_F(StaticControls, BitmapShowsItsFileAndKeepsItUntilFreed) {
  qelWriteSkinImage("pics/one.png", 6, 5, wxColour(200, 0, 0));
  qelWriteSkinImage("pics/two.png", 4, 4, wxColour(0, 200, 0));
  auto* picture = new qelStaticBitmap(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  picture->setBitmapFile("pics/one.png");
  EXPECT_EQ(picture->m_iWidth, 6);
  ASSERT_TRUE(picture->composeIfDirty());
  EXPECT_EQ(at(*picture->m_pComposition, 2, 2), (Px{0, 0, 200, 255}));
  picture->setBitmapFile("pics/two.png");
  // A second file is ignored while a picture is held, so freeBitmaps must come before
  // setBitmapFile to change it.
  EXPECT_EQ(picture->m_iWidth, 6) << "the first picture stays";
  picture->freeBitmaps();
  picture->setBitmapFile("pics/two.png");
  EXPECT_EQ(picture->m_iWidth, 4);
  picture->freeBitmaps();
  picture->setBitmapFile("pics/missing.png");
  // A file that cannot be found still leaves a bitmap, 1 pixel wide, instead of none.
  EXPECT_EQ(picture->m_iWidth, 1) << "a placeholder";
}

}  // namespace
