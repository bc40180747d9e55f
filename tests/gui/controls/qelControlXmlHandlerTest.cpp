// The XRC handlers: parse rules, key order and the shared keys, through real layouts.

#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "gui/controls/filmstrip/qelFilmStripControl2.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/controls/knob/qelKnob.h"
#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"
#include "gui/controls/progress/qelSimpleProgress.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/controls/textdisplay/qelTextDisplay.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "qelControlTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_notbk.h>
#include <wx/xrc/xh_panel.h>

#include <cmath>

namespace {

// Checks how layout text becomes control state, first through the static parse functions and then
// through whole XRC layouts. The layout tests share one route: the fixture registers the handlers
// once, load wraps the objects in a panel and has wxXmlResource build it, and find fetches a
// control by its XRC id so its fields can be compared. Skin images have to be written before load,
// because a control reads them while its keys are applied.
TEST(ControlXmlParse, RulesOfTheFourKinds) {
  for (const char* t : {"1"}) EXPECT_TRUE(qelControlXmlHandler::parseBool(t));
  for (const char* t : {"true", "yes", "", "0", " 1"}) EXPECT_FALSE(qelControlXmlHandler::parseBool(t)) << t;
  const struct {
    const char* text;
    long value;
  } longs[] = {{"12", 12}, {"-3", -3}, {"abc", 0}, {"4x", 0}, {"", 0}};
  // A whole number must fill the entire text: "4x" gives 0 and not 4. The float rule below is
  // looser and keeps the leading number, so "  -2.25dB" gives -2.25 and "3,5" stops at the comma
  // with 3.
  for (const auto& row : longs) EXPECT_EQ(qelControlXmlHandler::parseLong(row.text), row.value) << row.text;
  const struct {
    const char* text;
    float value;
  } floats[] = {{"0.5", 0.5f}, {"  -2.25dB", -2.25f}, {"abc", 0.0f}, {"1e3", 1000.0f}, {"3,5", 3.0f}};
  for (const auto& row : floats) EXPECT_EQ(qelControlXmlHandler::parseFloat(row.text), row.value) << row.text;
}

// The weight is the input times 1.2 with an upper limit of 1.05: 0.5 gives 0.6, while 2 would give
// 2.4 and is held at 1.05. NaN also ends at the limit. There is no matching lower limit, so -1
// gives -1.2.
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
    // wxXmlResource::Get() is one object for the whole process and outlives each test, so the
    // static initialiser makes sure the handlers are added a single time. The resource object owns
    // the handlers passed to it.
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
    // Unknown classes are reported through the log, which would open a box at idle time.
    wxLogNull quiet;
    wxStringInputStream in(wxString::FromUTF8(xrc));
    auto* doc = new wxXmlDocument(in);
    EXPECT_TRUE(doc->IsOk());
    // The resource object takes ownership of the document, so it is not deleted here. It stays
    // loaded after the test, which is why it is filed under a name that differs from test to test.
    EXPECT_TRUE(wxXmlResource::Get()->LoadDocument(doc, name()));
    wxPanel* loaded = wxXmlResource::Get()->LoadPanel(panel, name());
    EXPECT_NE(loaded, nullptr);
    return loaded;
  }
  // Built from the running test's name, since LoadPanel searches all loaded documents by object
  // name. A fixed name could find the panel of an earlier test. For the same reason a test should
  // call load once.
  std::string name() const { return std::string("layout") + ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  template <typename T>
  T* find(wxWindow* parent, const char* id) {
    // Gives null both when no window has the id and when the window is of another class, so
    // callers assert on the result before using it.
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
  // Text that is no number still counts as a given key: "abc" becomes type 0, which selects the
  // images ending in _0 written above. Button c has no Type key and stays at -1, with no skin
  // loaded. The width of 6 checked below is that of the image.
  EXPECT_EQ(a->m_iType, 0) << "non-numeric type reads 0";
  EXPECT_TRUE(a->m_bSkinLoaded);
  EXPECT_EQ(a->m_iWidth, 6);
  EXPECT_EQ(a->m_iGroup, 3);
  // XRC text marks a mnemonic with an underscore: a single one becomes "&" and a doubled one
  // becomes a plain underscore.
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
  // A theme may supply no notebook background, in which case there is nothing to compare x with.
  // Button y has the same bg key but lies outside the notebook, so it shows that the key itself
  // works.
  const wxColour theme = notebook->GetThemeBackgroundColour();
  if (theme.IsOk()) {
    EXPECT_EQ(x->GetBackgroundColour(), theme);
  }
  EXPECT_EQ(y->GetBackgroundColour(), wxColour(0x12, 0x34, 0x56));
}

TEST_F(ControlXml, RangeValueAndWeightKeys) {
  qelTestMessagePresenter presenter;
  wxPanel* p = load(
      "<object class=\"qelKnob\" name=\"k\"><fMin>5</fMin><fMax>1</fMax><fValue>2</fValue>"
      "<MOVEMENT_WEIGHT>0.5</MOVEMENT_WEIGHT><Unit>dB</Unit><ValuePrintf>%.1f %s</ValuePrintf></object>"
      "<object class=\"qelKnob\" name=\"k2\"><fMax>10</fMax><fValue>20</fValue></object>"
      "<object class=\"qelSimpleProgress\" name=\"g\"><fMin>1</fMin><fMax>5</fMax><fValue>9</fValue></object>"
      "<object class=\"qelFilmStripControl\" name=\"f\"><ColorDepthEffect>3</ColorDepthEffect>"
      "<LabelAtTop>1</LabelAtTop><LabelSize>99</LabelSize><MOVEMENT_WEIGHT>2</MOVEMENT_WEIGHT>"
      "<Label>Drive</Label></object>"
      "<object class=\"qelFilmStripControl\" name=\"f2\"><ColorDepthEffect>-1</ColorDepthEffect></object>"
      "<object class=\"qelDropDown\" name=\"d\"><Editable>1</Editable><Extra>yes</Extra></object>"
      "<object class=\"qelStaticText\" name=\"t\"><SETLABEL>Hi</SETLABEL><SetAdditionalID_int>12</SetAdditionalID_int>"
      "</object>");
  ASSERT_NE(p, nullptr);
  auto* k = find<qelKnob>(p, "k");
  ASSERT_NE(k, nullptr);
  // The ends arrive as 5 and 1, so they are stored as 1 to 5 with the inversion flag set. The
  // value 2 is then held as 1 + 5 - 2 = 4 and reads back as 2.
  EXPECT_TRUE(k->m_bInverted);
  EXPECT_EQ(k->m_fMin, 1.0f);
  EXPECT_EQ(k->m_fMax, 5.0f);
  EXPECT_FLOAT_EQ(k->getValue(), 2.0f);
  EXPECT_FLOAT_EQ(k->m_fDefault, 2.0f) << "a knob's value is its double-click default";
  EXPECT_FLOAT_EQ(k->m_fMovementWeight, 0.6f);
  EXPECT_EQ(k->m_sUnit, "dB");
  EXPECT_EQ(k->m_sValuePrintf, "%.1f %s");
  auto* k2 = find<qelKnob>(p, "k2");
  ASSERT_NE(k2, nullptr);
  EXPECT_EQ(k2->m_fValue, 20.0f) << "no clamp with one end";
  auto* g = find<qelSimpleProgress>(p, "g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getValue(), 5.0f);
  // A huge number in m_fDefault stands for "no default set", so the test checks its size and not
  // an exact value. The bar's 9 was still clamped to its maximum of 5.
  EXPECT_GT(g->m_fDefault, 1e18f) << "a bar's value is no default";
  auto* f = find<qelFilmStripControl>(p, "f");
  ASSERT_NE(f, nullptr);
  // Out-of-range numbers are pulled to the nearest limit and not rejected: a depth of 3 becomes 1,
  // the -1 of f2 becomes 0, and a label size of 99 becomes 63.
  EXPECT_EQ(f->m_fColorDepthEffect, 1.0f);
  EXPECT_FALSE(f->m_bLabelAtBottom);
  EXPECT_EQ(f->m_iLabelSize, 63);
  EXPECT_FLOAT_EQ(f->m_fMovementWeight, 1.05f);
  EXPECT_EQ(f->m_sLabel, "Drive");
  auto* f2 = find<qelFilmStripControl>(p, "f2");
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->m_fColorDepthEffect, 0.0f);
  auto* d = find<qelDropDown>(p, "d");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->m_bEditable);
  EXPECT_FALSE(d->m_bNumbered);
  // wxWANTS_CHARS lets the window receive keys such as Tab and Enter, which wxWidgets would
  // otherwise use for dialog navigation.
  EXPECT_TRUE(d->HasFlag(wxWANTS_CHARS));
  auto* t = find<qelStaticText>(p, "t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_sText, "Hi");
  EXPECT_EQ(t->m_iAdditionalId, 12);
}

TEST_F(ControlXml, SliderAndSecondFilmStripKeys) {
  wxPanel* p = load(
      "<object class=\"qelSlider\" name=\"s\"><IsVertical>0</IsVertical><fMin>0</fMin><fMax>4</fMax>"
      "<fValue>9</fValue><Label>Mix</Label><ValuePrintf>%d%%</ValuePrintf></object>"
      "<object class=\"qelFilmStripControl2\" name=\"f\"><ColorDepthEffect>nan</ColorDepthEffect>"
      "<TopLabel>Bass</TopLabel><BottomLabel>Low</BottomLabel><toplabeloffsety>2</toplabeloffsety>"
      "<bottomlabeloffsety>-3</bottomlabeloffsety><fValue>0.4</fValue></object>");
  ASSERT_NE(p, nullptr);
  auto* s = find<qelSlider>(p, "s");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->m_bVertical);
  EXPECT_EQ(s->getValue(), 4.0f);
  EXPECT_GT(s->m_fDefault, 1e18f) << "a slider's value is no default";
  EXPECT_EQ(s->m_sLabel, "Mix");
  EXPECT_EQ(s->m_sValuePrintf, "%d%%");
  auto* f = find<qelFilmStripControl2>(p, "f");
  ASSERT_NE(f, nullptr);
  // "nan" parses as a real NaN, which compares false with both limits. It has to come out as the
  // upper limit 1 and must not remain in the field.
  EXPECT_EQ(f->m_fColorDepthEffect, 1.0f);
  EXPECT_EQ(f->m_sTopLabel, "Bass");
  EXPECT_EQ(f->m_sBottomLabel, "Low");
  EXPECT_EQ(f->m_iTopLabelOffsetY, 2);
  EXPECT_EQ(f->m_iBottomLabelOffsetY, -3);
  EXPECT_FLOAT_EQ(f->m_fDefault, 0.4f);
}

TEST_F(ControlXml, TextDisplayKeys) {
  qelWriteSkinImage("td/textdisplay_background_2.png", 60, 30, wxColour(9, 9, 9));
  wxPanel* p = load(
      "<object class=\"qelTextDisplay\" name=\"t\"><BITMAP_PATH>td/</BITMAP_PATH><TYPE>2</TYPE>"
      "<ROWS>12</ROWS></object>");
  ASSERT_NE(p, nullptr);
  auto* t = dynamic_cast<qelTextDisplay*>(p->FindWindow(XRCID("t")));
  ASSERT_NE(t, nullptr);
  // The folder keeps its trailing slash here, whereas the push button turns "sk/" into "sk". Code
  // that joins a file name to either path has to know which form it holds.
  EXPECT_EQ(t->m_sImageFolder, "td/");
  // Twelve rows were asked for and eight is the limit. TYPE 2 selects the background image whose
  // name ends in _2, hence the width of 60 below.
  EXPECT_EQ(t->m_iRowCount, 8);
  ASSERT_TRUE(t->m_pBackground);
  EXPECT_EQ(t->m_pBackground->m_iWidth, 60);
}

TEST_F(ControlXml, GraphKeysAndItsRegistration) {
  wxPanel* p = load(
      "<object class=\"qelGraph\" name=\"g\"><size>300,200</size><BITMAP_PATH>skins</BITMAP_PATH><TYPE>0</TYPE>"
      "<ALINEARITY_X>5.0</ALINEARITY_X><ALINEARITY_Y>2x</ALINEARITY_Y></object>"
      "<object class=\"qelGraph\" name=\"blank\"><BITMAP_PATH>skins</BITMAP_PATH></object>");
  ASSERT_NE(p, nullptr);
  auto* g = find<qelGraph>(p, "g");
  ASSERT_NE(g, nullptr);
  // The two keys fill slot 0 of their arrays, and slot 1 keeps -1 as its unset mark. "2x" gives 2
  // by the leading-number rule of parseFloat.
  EXPECT_EQ(g->m_fAlinearityX[0], 5.0f);
  EXPECT_EQ(g->m_fAlinearityY[0], 2.0f);
  EXPECT_EQ(g->m_fAlinearityX[1], -1.0f);
  EXPECT_TRUE(g->composeIfDirty());
  auto* blank = find<qelGraph>(p, "blank");
  ASSERT_NE(blank, nullptr);
  EXPECT_FALSE(blank->composeIfDirty()) << "no TYPE: never drawn";
}

}  // namespace
