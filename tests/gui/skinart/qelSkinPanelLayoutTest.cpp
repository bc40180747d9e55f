#include "framework/qelModuleRegistry.h"
#include "skin/qelSkinDescription.h"
#include "skin/qelSkinModuleArt.h"
#include "skin/qelSkinPanelArt.h"
#include "skin/qelSkinPanelLayout.h"

#include "gui/skin/qelContrast.h"

#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

qelSkinPanel panelOf(const std::string& text) {
  qelSkinDescription d;
  std::string error;
  EXPECT_TRUE(d.parse(text, "t", error)) << error;
  return d.panels().empty() ? qelSkinPanel() : d.panels()[0];
}

// The shipped descriptions with the plain panels the generator adds for the other types.
qelSkinDescription shippedDescription() {
  qelSkinDescription d;
  std::string error;
  wxArrayString names;
  wxDir::GetAllFiles(QEL_SKIN_PANELS, &names, "*.panel", wxDIR_FILES);
  names.Sort();
  for (const wxString& name : names) EXPECT_TRUE(d.parse(qelTestReadFile(name.utf8_string()), "p", error)) << error;
  EXPECT_TRUE(qelSkinModuleArt::describe(d, error)) << error;
  return d;
}

// The lowest contrast of a colour against the backdrop pixels of an area.
double worstContrast(const qelBitmap& backdrop, const wxColour& colour, const qelSkinPanelLayout::Box& box) {
  double worst = 21.0;
  for (int y = std::max(0, static_cast<int>(box.top)); y < std::min(backdrop.m_iHeight, static_cast<int>(std::ceil(box.bottom))); ++y)
    for (int x = std::max(0, static_cast<int>(box.left)); x < std::min(backdrop.m_iWidth, static_cast<int>(std::ceil(box.right))); ++x) {
      uint8_t r = 0, g = 0, b = 0, a = 0;
      if (backdrop.getPixel(x, y, r, g, b, a)) worst = std::min(worst, qelContrastRatio(colour, wxColour(r, g, b)));
    }
  return worst;
}

}  // namespace

TEST(SkinPanelLayout, OverlapsControlsOutsideThePanelAndSmallTextAreFaults) {
  const std::string head = "panel IDS_P 750x128 title=\"T\"\n";
  const struct {
    const char* lines;
    const char* fault;  // empty for a sound layout
  } rows[] = {
      {"knob IDS_A 60,40 48x48 label=\"GAIN\"\nknob IDS_B 120,40 48x48 label=\"BASS\"\n", ""},
      // Captions wider than the step between their controls run into each other.
      {"button IDS_A 168,60 24x36 label=\"VOL BOOST\"\nbutton IDS_B 224,60 24x36 label=\"GAIN BOOST\"\n",
       "IDS_P: \"VOL BOOST\" (line 2) overlaps \"GAIN BOOST\" (line 3)"},
      {"knob IDS_A 60,40 48x48\nknob IDS_B 100,60 48x48\n", "IDS_P: IDS_A (line 2) overlaps IDS_B (line 3)"},
      {"text 60,60 \"LOW\" size=7\nknob IDS_A 58,62 32x32\n", "IDS_P: \"LOW\" (line 2) overlaps IDS_A (line 3)"},
      // The title is a text like any other.
      {"graph IDS_G 40,20 520x100\n", "IDS_P: \"T\" overlaps IDS_G (line 2)"},
      // The rack ears are the drag zones; nothing may reach into them or out of the panel.
      {"knob IDS_A 20,40 48x48\n", "IDS_P: IDS_A (line 2) leaves the panel"},
      {"knob IDS_A 690,40 48x48\n", "IDS_P: IDS_A (line 2) leaves the panel"},
      {"knob IDS_A 60,90 48x48\n", "IDS_P: IDS_A (line 2) leaves the panel"},
      {"knob IDS_A 60,88 48x32 label=\"GAIN\"\n", "IDS_P: \"GAIN\" (line 2) leaves the panel"},
      {"text 60,60 \"IN\" size=4\n", "IDS_P: \"IN\" (line 2) is 5 px high, under 8"},
      {"text 60,60 \"IN\" size=7\n", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lines);
    const std::vector<std::string> faults = qelSkinPanelLayout::faults(panelOf(head + row.lines));
    if (*row.fault == '\0') {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0], row.fault);
    }
  }
}

// Every panel of the skin, described or plain, is readable and has nothing on top of anything else.
TEST(SkinPanelLayout, EveryShippedPanelIsSound) {
  const qelSkinDescription d = shippedDescription();
  ASSERT_GT(d.panels().size(), 40u);
  for (const qelSkinPanel& panel : d.panels())
    for (const std::string& fault : qelSkinPanelLayout::faults(panel)) ADD_FAILURE() << fault;
}

// The knobs of an amplifier's upper row, 56 px amp knobs and 48 px ones alike, share the
// baseline of their captions.
TEST(SkinPanelLayout, AmpKnobRowsShareOneCaptionBaseline) {
  const qelSkinDescription d = shippedDescription();
  for (const qelSkinPanel& panel : d.panels()) {
    if (panel.face != "amp" && panel.face != "preamp" && panel.face != "power") continue;
    SCOPED_TRACE(panel.id);
    float baseline = -1;
    for (const qelSkinPanelLayout::Text& text : qelSkinPanelLayout::texts(panel)) {
      if (text.line == 0 || text.y > 110 || text.y < 90) continue;  // the upper row's captions only
      if (baseline < 0) baseline = text.y;
      EXPECT_EQ(text.y, baseline) << text.text;
    }
  }
}

// Every text the generator paints on a panel, and every text a control of the layout
// draws (a static text, a drop-down), reads on what lies under it. A control that draws
// text names its colour: the theme's own text colour, which it would take otherwise, is
// dark on many desktops and unreadable on the dark faces.
TEST(SkinPanelLayout, EveryTextColourReadsOnItsBackground) {
  const qelSkinDescription d = shippedDescription();
  int controlTexts = 0;
  for (const qelSkinPanel& panel : d.panels()) {
    SCOPED_TRACE(panel.id);
    const auto backdrop = qelSkinPanelArt::backdrop(panel);
    for (const qelSkinPanelLayout::Text& text : qelSkinPanelLayout::texts(panel))
      EXPECT_GE(worstContrast(*backdrop, text.colour, qelSkinPanelLayout::boxOf(text)), kQelMinTextContrast)
          << text.text;
    for (const qelSkinItem& item : panel.items) {
      const std::string fg = item.param("fg");
      const bool drawsText = item.kind == "statictext" || item.kind == "dropdown" || item.kind == "display";
      if (drawsText) {
        ++controlTexts;
        EXPECT_FALSE(fg.empty()) << item.name << " (line " << item.line << ") draws its text in the theme's colour";
      }
      if (fg.empty()) continue;
      const wxColour text(wxString::FromUTF8(fg));
      const std::string bg = item.param("bg");
      if (!bg.empty()) {
        EXPECT_GE(qelContrastRatio(text, wxColour(wxString::FromUTF8(bg))), kQelMinTextContrast) << item.name;
      } else {
        const qelSkinPanelLayout::Box box{item.name, static_cast<float>(item.x), static_cast<float>(item.y),
                                          static_cast<float>(item.x + item.width), static_cast<float>(item.y + item.height)};
        EXPECT_GE(worstContrast(*backdrop, text, box), kQelMinTextContrast) << item.name;
      }
    }
  }
  EXPECT_GE(controlTexts, 20) << "the static texts and drop-downs of the shipped panels";
}

// The module chooser's names, descriptions and logos come from the generator's list: a
// type added to the registry without its entry there has no logo and no name to show.
// The list keeps the registry's order.
TEST(SkinPanelLayout, ChooserEntriesAreExactlyTheRegistryTypes) {
  std::vector<std::string> registry, chooser;
  for (const auto& stock : qelModuleRegistry::stockTypes()) registry.emplace_back(stock.name);
  for (const qelSkinModuleArt::Entry& e : qelSkinModuleArt::entries()) {
    chooser.emplace_back(e.type);
    EXPECT_FALSE(std::string(e.name).empty()) << e.type;
    EXPECT_FALSE(std::string(e.description).empty()) << e.type;
  }
  EXPECT_EQ(chooser, registry);
}
