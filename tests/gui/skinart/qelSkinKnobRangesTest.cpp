// A skin knob's range and tip format come from the parameter it stands for: the panel
// descriptions may leave them to the code, and a range of their own must lie within
// the code's and say why.

#include "skin/qelSkinKnobRanges.h"

#include "gui/panels/qelPanelLayouts.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <map>
#include <string>

namespace {

std::string param(const qelSkinItem& item, const std::string& key) { return item.param(key, "<none>"); }

// The chorus panel's layout binds IDS_MIX to the dry/wet mix (0..100 %, a fresh chorus
// starts at 90) and IDS_DELAY to the delay (0..100 ms, starts at 20).
struct FillCase {
  const char* name;
  const char* line;     // one control line on the chorus panel
  bool ok;
  const char* fMin;     // what the filled line holds
  const char* fMax;
  const char* tip;
  const char* fault;    // a part of the fault message
  const char* fValue = "";  // the double-click value written; "" for the mix's default
  const char* panel = "IDS_CHORUS_GUI";
};

const FillCase kCases[] = {
    {"RangeLeftToTheCode", "knob IDS_MIX 60,34 48x48 Type=1", true, "0", "100", "<none>", ""},
    {"SameRangeStated", "knob IDS_MIX 60,34 48x48 Type=1 fMin=0 fMax=100", true, "0", "100", "<none>", ""},
    {"NarrowerWithReason", "knob IDS_MIX 60,34 48x48 Type=1 fMin=10 fMax=90 narrowed=\"the ends sound alike\"", true,
     "10", "90", "<none>", ""},
    {"NarrowerWithoutReason", "knob IDS_MIX 60,34 48x48 Type=1 fMin=10 fMax=90", false, "", "", "",
     "is not its parameter's 0..100"},
    {"Outside", "knob IDS_MIX 60,34 48x48 Type=1 fMin=-5 fMax=100 narrowed=\"x\"", false, "", "", "",
     "lies outside its parameter's 0..100"},
    {"ReasonForTheSameRange", "knob IDS_MIX 60,34 48x48 Type=1 fMin=0 fMax=100 narrowed=\"x\"", false, "", "", "",
     "the range is its parameter's"},
    {"TipTakesFormatAndUnit", "knob IDS_DELAY 60,34 48x48 Type=1 tip=\"Delay: {} {unit}\"", true, "0", "100",
     "Delay: %.1f ms", "", "20"},
    {"PercentUnitStaysText", "knob IDS_MIX 60,34 48x48 Type=1 tip=\"Mix: {} {unit}\"", true, "0", "100",
     "Mix: %.1f %%", ""},
    {"TipWithoutValue", "knob IDS_MIX 60,34 48x48 Type=1 tip=\"Mix\"", false, "", "", "", "tip= without {}"},
    {"UnboundKnobNeedsItsRange", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fValue=0", false, "", "", "",
     "no range, and no described parameter"},
    {"UnboundKnobTip", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1 tip=\"A: {}\"", false, "", "", "",
     "tip= needs a knob bound"},
    {"UnboundKnobWithItsRange", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1", true, "0", "1", "<none>", "",
     "<none>"},
    // The double-click value: the parameter's default unless the panel says why not.
    {"DefaultFilledIn", "knob IDS_DELAY 60,34 48x48 Type=1", true, "0", "100", "<none>", "", "20"},
    {"DefaultStated", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=20", true, "0", "100", "<none>", "", "20"},
    {"DefaultAfterAStatedRange", "knob IDS_MIX 60,34 48x48 Type=1 fMin=50 fMax=100 narrowed=\"x\"", true, "50",
     "100", "<none>", "", "90"},
    {"OwnValueWithoutReason", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=0", false, "", "", "",
     "fValue 0 is not its parameter's default 20"},
    {"OwnValueWithReason", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=5 ownValue=\"a tight double\"", true, "0",
     "100", "<none>", "", "5"},
    {"ReasonForTheDefault", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=20 ownValue=\"x\"", false, "", "", "",
     "fValue is its parameter's default"},
    {"ReasonWithoutValue", "knob IDS_DELAY 60,34 48x48 Type=1 ownValue=\"x\"", false, "", "", "",
     "ownValue= without fValue"},
    {"OwnValueOutsideTheKnob", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=150 ownValue=\"x\"", false, "", "", "",
     "fValue 150 lies outside the knob's 0..100"},
    {"ValueNotANumber", "knob IDS_DELAY 60,34 48x48 Type=1 fValue=lots ownValue=\"x\"", false, "", "", "",
     "fValue must be a number"},
    {"DefaultOutsideANarrowedRange", "knob IDS_MIX 60,34 48x48 Type=1 fMin=0 fMax=50 narrowed=\"x\"", false, "", "",
     "", "default 90 lies outside the knob's 0..50"},
    {"UnboundKnobReason", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1 fValue=1 ownValue=\"x\"", false, "",
     "", "", "ownValue= needs a knob bound to a parameter"},
    // The tape echo's TAP 2 (a tap the two-tap echo lacks) has its range from the stock
    // table but no default: the knob does not move on a double click unless the panel
    // says where to and why.
    {"NoDefaultNoValue", "knob IDS_TAP2 60,34 48x48 Type=1", true, "0", "10", "<none>", "", "<none>", "IDS_DELAY_GUI"},
    {"NoDefaultValueWithoutReason", "knob IDS_TAP2 60,34 48x48 Type=1 fValue=0", false, "", "", "",
     "fValue 0, but its parameter describes no default", "", "IDS_DELAY_GUI"},
    {"NoDefaultValueWithReason", "knob IDS_TAP2 60,34 48x48 Type=1 fValue=0 ownValue=\"x\"", true, "0", "10", "<none>",
     "", "0", "IDS_DELAY_GUI"},
    // The Lorimer's dials read 1 to 12 and convert before they send: the bass starts at
    // 7 of 10, which its dial shows at 8.636364.
    {"DialDefaultOnItsScale", "knob IDS_BASS 60,34 48x48 Type=1 fMin=1 fMax=12", true, "1", "12", "<none>", "",
     "8.636364", "IDS_AMP_BRENNIXLORIMER_GUI"},
    {"DialValueWithoutReason", "knob IDS_BASS 60,34 48x48 Type=1 fMin=1 fMax=12 fValue=6", false, "", "", "",
     "fValue 6 is not its parameter's default 8.636364", "", "IDS_AMP_BRENNIXLORIMER_GUI"},
    {"UnboundKnobKeepsItsValue", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1 fValue=1", true, "0", "1",
     "<none>", "", "1"},
};

class SkinKnobFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SkinKnobFill, FillsOrRefusesTheLine) {
  const FillCase& c = GetParam();
  qelSkinDescription d;
  std::string error;
  ASSERT_TRUE(d.parse(std::string("panel ") + c.panel + " 750x128\n" + c.line + "\n", "t.panel", error)) << error;
  const bool ok = qelSkinKnobRanges::fill(d, error);
  ASSERT_EQ(ok, c.ok) << error;
  if (!ok) {
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    return;
  }
  const qelSkinItem& item = d.panels()[0].items[0];
  EXPECT_EQ(param(item, "fMin"), c.fMin);
  EXPECT_EQ(param(item, "fMax"), c.fMax);
  EXPECT_EQ(param(item, "qelToolTip"), c.tip);
  EXPECT_EQ(param(item, "tip"), "<none>");
  EXPECT_EQ(param(item, "fValue"), *c.fValue != '\0' ? c.fValue : "90");
  // The range stands where the XRC keys always had it: right after the control's type,
  // and the double-click value right after the range.
  ASSERT_GE(item.params.size(), 3u);
  EXPECT_EQ(item.params[0].first, "Type");
  EXPECT_EQ(item.params[1].first, "fMin");
  EXPECT_EQ(item.params[2].first, "fMax");
  if (param(item, "fValue") != "<none>") {
    ASSERT_GE(item.params.size(), 4u);
    EXPECT_EQ(item.params[3].first, "fValue");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinKnobFill, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

qelSkinDescription committedDescriptions() {
  qelSkinDescription d;
  wxArrayString names;
  wxDir::GetAllFiles(QEL_SKIN_PANELS, &names, "*.panel", wxDIR_FILES);
  names.Sort();
  std::string error;
  for (const wxString& name : names)
    EXPECT_TRUE(d.parse(qelTestReadFile(name.utf8_string()), name.utf8_string(), error)) << error;
  return d;
}

// Every knob of the shipped skin that stands for a described parameter sets only values
// that parameter takes, and a range other than the parameter's says why.
TEST(SkinKnobRanges, EveryBoundKnobOfTheSkinStaysWithinItsParameter) {
  qelSkinDescription d = committedDescriptions();
  std::string error;
  ASSERT_TRUE(qelSkinKnobRanges::fill(d, error)) << error;
  int checked = 0;
  for (const qelSkinPanel& panel : d.panels())
    for (const qelSkinItem& item : panel.items) {
      qelSkinKnobRanges::Knob knob;
      if (item.name.empty() || !qelSkinKnobRanges::find(panel.id, item.name, knob)) continue;
      if (!knob.description.described) continue;
      SCOPED_TRACE(panel.id + " " + item.name);
      const float lo = std::stof(item.param("fMin"));
      const float hi = std::stof(item.param("fMax"));
      EXPECT_GE(lo, knob.description.fMin);
      EXPECT_LE(hi, knob.description.fMax);
      if (lo != knob.description.fMin || hi != knob.description.fMax) {
        EXPECT_FALSE(item.narrowed.empty());
      }
      ++checked;
    }
  // The amplifiers, pedals, effects and utilities: far more than a handful of knobs.
  EXPECT_GT(checked, 200);
}

// The double-click value of every knob in the shipped skin, by panel and control.
std::map<std::string, std::map<std::string, std::string>> shippedValues() {
  std::map<std::string, std::map<std::string, std::string>> values;
  wxXmlDocument xrc;
  EXPECT_TRUE(xrc.Load(wxString::FromUTF8(std::string(QEL_SOURCE_DIR) + "/data/skins/TessaronUlmar.xrc")));
  if (!xrc.IsOk()) return values;
  for (wxXmlNode* panel = xrc.GetRoot()->GetChildren(); panel != nullptr; panel = panel->GetNext()) {
    if (panel->GetName() != "object") continue;
    auto& controls = values[panel->GetAttribute("name").utf8_string()];
    for (wxXmlNode* control = panel->GetChildren(); control != nullptr; control = control->GetNext()) {
      if (control->GetName() != "object") continue;
      std::string& value = controls[control->GetAttribute("name").utf8_string()];
      value = "<none>";
      for (wxXmlNode* key = control->GetChildren(); key != nullptr; key = key->GetNext())
        if (key->GetName() == "fValue") value = key->GetNodeContent().utf8_string();
    }
  }
  return values;
}

// A double click on a knob of the shipped skin sends it where a fresh module starts:
// every knob that stands for a parameter with a described default double-clicks to that
// default (the chorus DELAY to 20 ms, not 0), unless its panel says why not.
TEST(SkinKnobRanges, EveryBoundKnobOfTheSkinDoubleClicksToItsDefault) {
  const qelSkinDescription d = committedDescriptions();
  const auto shipped = shippedValues();
  int checked = 0;
  for (const qelSkinPanel& panel : d.panels())
    for (const qelSkinItem& item : panel.items) {
      qelSkinKnobRanges::Knob knob;
      if (item.name.empty() || !qelSkinKnobRanges::find(panel.id, item.name, knob)) continue;
      if (!knob.description.described || !item.ownValue.empty()) continue;
      SCOPED_TRACE(panel.id + " " + item.name);
      const auto p = shipped.find(panel.id);
      ASSERT_NE(p, shipped.end());
      const auto c = p->second.find(item.name);
      ASSERT_NE(c, p->second.end());
      const std::string& value = c->second;
      if (std::isnan(knob.description.fDefault)) {
        EXPECT_EQ(value, "<none>") << "a guessed double-click value";
        continue;
      }
      ASSERT_NE(value, "<none>");
      EXPECT_EQ(std::stof(value), knob.description.fDefault);
      // The description leaves the value to the code.
      EXPECT_EQ(param(item, "fValue"), "<none>");
      ++checked;
    }
  EXPECT_GT(checked, 200);
  ASSERT_NE(shipped.find("IDS_CHORUS_GUI"), shipped.end());
  EXPECT_EQ(shipped.at("IDS_CHORUS_GUI").at("IDS_DELAY"), "20");
}

// A listed layout whose panel the skin does not describe would leave its knobs unchecked.
TEST(SkinKnobRanges, EveryListedLayoutHasADescribedPanel) {
  qelSkinKnobRanges::Knob knob;
  qelSkinKnobRanges::find("", "", knob);  // lists the layouts
  const qelSkinDescription d = committedDescriptions();
  ASSERT_FALSE(qelListedPanelLayouts().empty());
  for (const qelPanelLayout* layout : qelListedPanelLayouts())
    EXPECT_NE(d.findPanel(layout->xrcPanel), nullptr) << layout->typeName;
}

// A layout the program binds whose panel block is left out (its "panel" line and its
// controls): the generator refuses, naming the missing block, its type and the line to write.
TEST(SkinKnobRanges, AMissingPanelBlockIsRefusedByName) {
  std::string error;
  EXPECT_TRUE(qelSkinKnobRanges::everyLayoutDescribed(committedDescriptions(), error)) << error;
  qelSkinDescription onlyChorus;
  ASSERT_TRUE(onlyChorus.parse("panel IDS_CHORUS_GUI 750x128\n", "t.panel", error)) << error;
  error.clear();
  EXPECT_FALSE(qelSkinKnobRanges::everyLayoutDescribed(onlyChorus, error));
  EXPECT_NE(error.find("no panel block IDS_STEREO_DELAY_GUI (module type stereo_delay)"), std::string::npos)
      << error;
  const std::string line = "\"panel IDS_STEREO_DELAY_GUI <width>x<height> background=stereo_delay_background.jpg\"";
  EXPECT_NE(error.find(line), std::string::npos) << error;
  EXPECT_EQ(error.find("IDS_CHORUS_GUI"), std::string::npos) << error;
}

// With no block at all, each layout's line counts its controls in words that agree with
// the number: "1 control" and "it", "2 controls" and "them".
TEST(SkinKnobRanges, AMissingBlockCountsItsControlsInAgreeingWords) {
  qelSkinKnobRanges::Knob knob;
  qelSkinKnobRanges::find("", "", knob);  // lists the layouts
  std::string error;
  EXPECT_FALSE(qelSkinKnobRanges::everyLayoutDescribed(qelSkinDescription(), error));
  for (const qelPanelLayout* layout : qelListedPanelLayouts()) {
    const size_t from = error.find(std::string("no panel block ") + layout->xrcPanel + " (");
    ASSERT_NE(from, std::string::npos) << layout->xrcPanel;
    const std::string line = error.substr(from, error.find('\n', from) - from);
    const size_t n = layout->rows.size();
    const std::string words = n == 1 ? "binds 1 control (" + std::string(layout->rows.front().xrcId) + "); describe it "
                                     : "binds " + std::to_string(n) + " controls";
    EXPECT_NE(line.find(words), std::string::npos) << line;
    EXPECT_EQ(line.find(" 1 controls"), std::string::npos) << line;
  }
}

}  // namespace
