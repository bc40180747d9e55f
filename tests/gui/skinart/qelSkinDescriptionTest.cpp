/*
 * Feeds small panel and menu descriptions to qelSkinDescription::parse and checks the outcome.
 * Accepted text is passed through qelSkinXrcWriter::write and read back with the toolkit's XML
 * parser, so the tests look at elements and not at the exact layout of the output. Refused text
 * must give an error with source name and line, and must leave the description as it was before
 * that call.
 */
#include "skin/qelSkinDescription.h"
#include "skin/qelSkinXrcWriter.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <string>

namespace {

// Returns the first direct child element whose name attribute, tag or class matches, so one helper
// finds controls, their keys and separators. A null parent gives null, which lets calls be nested.
wxXmlNode* child(wxXmlNode* parent, const wxString& name) {
  for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
    if (n->GetType() == wxXML_ELEMENT_NODE &&
        (n->GetAttribute("name") == name || n->GetName() == name || n->GetAttribute("class") == name))
      return n;
  return nullptr;
}

}  // namespace

TEST(SkinDescription, ControlLinesBecomeXrcObjectsWithTheirKeysInOrder) {
  qelSkinDescription d;
  std::string error;
  ASSERT_TRUE(d.parse("# comment\n"
                      "panel IDS_P 750x128 background=p.jpg title=\"MY \\\"AMP\\\"\"\n"
                      "knob IDS_GAIN 20,30 48x48 Type=1 fMin=0 fMax=10 qelToolTip=\"Gain: %.1f & more\" label=\"GAIN\"\n"
                      "dropdown IDS_D 100,8 190x22 Type=1 BITMAP_PATH=other\n"
                      "text 5,6 \"HELLO\" size=9\n"
                      "plate 1,2 3x4\n"
                      "menu IDS_M\nitem IDS_A \"Apple\" checkable\nseparator\nitem IDS_B \"Pear\"\n",
                      "t.panel", error))
      << error;
  ASSERT_EQ(d.panels().size(), 1u);
  // The parser receives a backslash before each inner quote and must drop it while keeping the
  // quote in the title.
  EXPECT_EQ(d.panels()[0].title, "MY \"AMP\"");
  EXPECT_EQ(d.panels()[0].items[0].label, "GAIN");

  wxXmlDocument doc;
  wxStringInputStream in(wxString::FromUTF8(qelSkinXrcWriter::write(d)));
  // The tooltip contains an ampersand, so loading succeeds only if the writer escapes it.
  ASSERT_TRUE(doc.Load(in));
  wxXmlNode* root = doc.GetRoot();
  EXPECT_EQ(root->GetAttribute("version"), "2.5.3.0");
  wxXmlNode* panel = child(root, "IDS_P");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetAttribute("class"), "wxPanel");
  EXPECT_EQ(child(panel, "size")->GetNodeContent(), "750,128");
  wxXmlNode* knob = child(panel, "IDS_GAIN");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetAttribute("class"), "qelKnob");
  EXPECT_EQ(child(knob, "pos")->GetNodeContent(), "20,30");
  EXPECT_EQ(child(knob, "size"), nullptr);  // a knob takes its size from its pictures
  EXPECT_EQ(child(knob, "BITMAP_PATH")->GetNodeContent(), "skins");
  EXPECT_EQ(child(knob, "qelToolTip")->GetNodeContent(), "Gain: %.1f & more");
  EXPECT_EQ(child(knob, "label"), nullptr);  // the caption is painted, not a key
  wxXmlNode* drop = child(panel, "IDS_D");
  EXPECT_EQ(child(drop, "size")->GetNodeContent(), "190,22");
  // A BITMAP_PATH given in the line replaces the value skins that the knob received without asking
  // for one.
  EXPECT_EQ(child(drop, "BITMAP_PATH")->GetNodeContent(), "other");
  wxXmlNode* menu = child(root, "IDS_M");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetAttribute("class"), "wxMenu");
  EXPECT_EQ(child(child(menu, "IDS_A"), "checkable")->GetNodeContent(), "1");
  EXPECT_NE(child(menu, "separator"), nullptr);
}

TEST(SkinDescription, FaultyLinesAreRefusedWithTheirLineAndNothingIsKept) {
  // Each error reads source, line, message. The source is the second argument of parse, and lines
  // count from 1.
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"knob IDS_K 1,2 3x4\n", "x:1: control outside a panel"},
      {"panel IDS_P\n", "x:1: panel needs an id and a size WxH"},
      {"panel IDS_P 0x64\n", "x:1: panel needs an id and a size WxH"},
      {"panel IDS_P 750x64 colour=red\n", "x:1: unknown panel key colour"},
      {"panel IDS_P 750x64\nknob IDS_K 1,2\n", "x:2: knob needs a name, x,y and WxH"},
      {"panel IDS_P 750x64\nknob IDS_K 1;2 3x4\n", "x:2: knob needs a name, x,y and WxH"},
      {"panel IDS_P 750x64\nknob IDS_K 1,2 3x4 Type\n", "x:2: expected key=value: Type"},
      {"panel IDS_P 750x64\nknob IDS_K 1,2 3x4 Ty<pe=1\n", "x:2: not a key name: Ty<pe"},
      {"panel IDS_P 750x64\ntext 1,2 \"open\n", "x:2: unterminated quote"},
      {"item IDS_A \"A\"\n", "x:1: menu entry outside a menu"},
      {"menu IDS_M\nitem IDS_A\n", "x:2: item needs an id, a label and optionally checkable"},
      {"panel IDS_P 750x64\npanel IDS_P 750x64\n", "x:2: panel IDS_P described twice"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    qelSkinDescription d;
    std::string error;
    EXPECT_FALSE(d.parse(row.text, "x", error));
    EXPECT_EQ(error, row.error);
    // Several rows open with a valid panel line and fail on the second, so an empty result shows
    // that parsing is all or nothing.
    EXPECT_TRUE(d.panels().empty());
    EXPECT_TRUE(d.menus().empty());
  }
}

TEST(SkinDescription, APanelDescribedInTwoTextsIsRefused) {
  qelSkinDescription d;
  std::string error;
  ASSERT_TRUE(d.parse("panel IDS_P 750x64\n", "a", error));
  EXPECT_FALSE(d.parse("panel IDS_Q 750x64\npanel IDS_P 750x64\n", "b", error));
  EXPECT_EQ(error, "b:2: panel IDS_P described twice");
  EXPECT_EQ(d.panels().size(), 1u);
}
