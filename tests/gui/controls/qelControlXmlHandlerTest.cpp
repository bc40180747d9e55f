// The XRC handlers: parse rules, key order and the shared keys, through real layouts.

#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "qelControlTestKit.h"

#include <wx/notebook.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_notbk.h>
#include <wx/xrc/xh_panel.h>

#include <cmath>

namespace {

TEST(ControlXmlParse, RulesOfTheFourKinds) {
  for (const char* t : {"1"}) EXPECT_TRUE(qelControlXmlHandler::parseBool(t));
  for (const char* t : {"true", "yes", "", "0", " 1"}) EXPECT_FALSE(qelControlXmlHandler::parseBool(t)) << t;
  const struct {
    const char* text;
    long value;
  } longs[] = {{"12", 12}, {"-3", -3}, {"abc", 0}, {"4x", 0}, {"", 0}};
  for (const auto& row : longs) EXPECT_EQ(qelControlXmlHandler::parseLong(row.text), row.value) << row.text;
  const struct {
    const char* text;
    float value;
  } floats[] = {{"0.5", 0.5f}, {"  -2.25dB", -2.25f}, {"abc", 0.0f}, {"1e3", 1000.0f}, {"3,5", 3.0f}};
  for (const auto& row : floats) EXPECT_EQ(qelControlXmlHandler::parseFloat(row.text), row.value) << row.text;
}

TEST(ControlXmlParse, MovementWeightIsCappedAndNaNSafe) {
  EXPECT_FLOAT_EQ(qelControlXmlHandler::movementWeight(0.5f), 0.6f);
  EXPECT_FLOAT_EQ(qelControlXmlHandler::movementWeight(2.0f), 1.05f);
  EXPECT_FLOAT_EQ(qelControlXmlHandler::movementWeight(std::nanf("")), 1.05f);
  EXPECT_FLOAT_EQ(qelControlXmlHandler::movementWeight(-1.0f), -1.2f);
}

class ControlXml : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    static const bool registered = [] {
      wxXmlResource::Get()->AddHandler(new wxPanelXmlHandler);
      wxXmlResource::Get()->AddHandler(new wxNotebookXmlHandler);
      qelAddControlXmlHandlers();
      return true;
    }();
    (void)registered;
  }
  // Loads a panel layout holding the given objects and returns the loaded panel.
  wxPanel* load(const std::string& objects) {
    const std::string xrc = "<?xml version=\"1.0\"?><resource version=\"2.5.3.0\"><object class=\"wxPanel\" name=\"" +
                            name() + "\">" + objects + "</object></resource>";
    wxStringInputStream in(wxString::FromUTF8(xrc));
    auto* doc = new wxXmlDocument(in);
    EXPECT_TRUE(doc->IsOk());
    EXPECT_TRUE(wxXmlResource::Get()->LoadDocument(doc, name()));
    wxPanel* loaded = wxXmlResource::Get()->LoadPanel(panel, name());
    EXPECT_NE(loaded, nullptr);
    return loaded;
  }
  std::string name() const { return std::string("layout") + ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  template <typename T>
  T* find(wxWindow* parent, const char* id) {
    return dynamic_cast<T*>(parent->FindWindow(XRCID(id)));
  }
};

TEST_F(ControlXml, PushButtonKeys) {
  qelWriteSkinImage("sk/pushbutton_on_0.png", 6, 4, wxColour(0, 200, 0));
  qelWriteSkinImage("sk/pushbutton_off_0.png", 6, 4, wxColour(200, 0, 0));
  wxPanel* p = load(
      "<object class=\"qelPushButton\" name=\"a\"><BITMAP_PATH>sk/</BITMAP_PATH><Type>abc</Type>"
      "<Group>3</Group><qelToolTip>A_B__C</qelToolTip><STICKY>true</STICKY><HOVERING_SQUARE>1</HOVERING_SQUARE>"
      "<midiAware>true</midiAware><HSL_MODIFIERS>0.5</HSL_MODIFIERS></object>"
      "<object class=\"qelPushButton\" name=\"b\"><STICKY>1</STICKY><midiAware>1</midiAware></object>"
      "<object class=\"qelPushButton\" name=\"c\"/>"
      "<object class=\"qelpushbutton\" name=\"d\"/>");
  ASSERT_NE(p, nullptr);
  auto* a = find<qelPushButton>(p, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_sSkinPath, "sk");
  EXPECT_EQ(a->m_iType, 0) << "non-numeric type reads 0";
  EXPECT_TRUE(a->m_bSkinLoaded);
  EXPECT_EQ(a->m_iWidth, 6);
  EXPECT_EQ(a->m_iGroup, 3);
  EXPECT_EQ(a->m_sToolTip, "A&B_C");
  EXPECT_FALSE(a->m_bSticky) << "only \"1\" is true";
  EXPECT_TRUE(a->m_bHoveringSquare);
  EXPECT_FALSE(a->m_bMidiAware);
  EXPECT_FLOAT_EQ(a->m_fHue, 0.5f);
  auto* b = find<qelPushButton>(p, "b");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->m_bSticky);
  EXPECT_TRUE(b->m_bMidiAware);
  auto* c = find<qelPushButton>(p, "c");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->m_bSticky) << "absent keys keep the defaults";
  EXPECT_EQ(c->m_iType, -1);
  EXPECT_FALSE(c->m_bSkinLoaded);
  EXPECT_EQ(p->FindWindow(XRCID("d")), nullptr) << "class names are case-sensitive";
}

TEST_F(ControlXml, PerspectiveButtonReadsTheShape) {
  wxPanel* p = load("<object class=\"qelPerspectiveButton\" name=\"p\"><Group>2</Group><ShapeID>7</ShapeID></object>");
  ASSERT_NE(p, nullptr);
  auto* b = find<qelPerspectiveButton>(p, "p");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_iShapeId, 7);
  EXPECT_EQ(b->m_iGroup, 2);
}

TEST_F(ControlXml, NotebookBackgroundOverridesTheLayoutColour) {
  wxPanel* p = load(
      "<object class=\"wxNotebook\" name=\"nb\"><object class=\"notebookpage\"><label>one</label>"
      "<object class=\"wxPanel\" name=\"page\"><object class=\"qelPushButton\" name=\"x\"><bg>#123456</bg></object>"
      "</object></object></object>"
      "<object class=\"qelPushButton\" name=\"y\"><bg>#123456</bg></object>");
  ASSERT_NE(p, nullptr);
  auto* notebook = find<wxNotebook>(p, "nb");
  ASSERT_NE(notebook, nullptr);
  auto* x = find<qelPushButton>(p, "x");
  auto* y = find<qelPushButton>(p, "y");
  ASSERT_TRUE(x && y);
  const wxColour theme = notebook->GetThemeBackgroundColour();
  if (theme.IsOk()) {
    EXPECT_EQ(x->GetBackgroundColour(), theme);
  }
  EXPECT_EQ(y->GetBackgroundColour(), wxColour(0x12, 0x34, 0x56));
}

}  // namespace
