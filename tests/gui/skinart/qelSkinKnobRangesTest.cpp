// A skin knob's range and tip format come from the parameter it stands for: the panel
// descriptions may leave them to the code, and a range of their own must lie within
// the code's and say why.

#include "skin/qelSkinKnobRanges.h"

#include "gui/panels/qelPanelLayouts.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <string>

namespace {

std::string param(const qelSkinItem& item, const std::string& key) { return item.param(key, "<none>"); }

// The chorus panel's layout binds IDS_MIX to the dry/wet mix (0..100 %) and IDS_DELAY
// to the delay (0..100 ms).
struct FillCase {
  const char* name;
  const char* line;     // one control line on the chorus panel
  bool ok;
  const char* fMin;     // what the filled line holds
  const char* fMax;
  const char* tip;
  const char* fault;    // a part of the fault message
};

const FillCase kCases[] = {
    {"RangeLeftToTheCode", "knob IDS_MIX 60,34 48x48 Type=1 fValue=0", true, "0", "100", "<none>", ""},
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
     "Delay: %.1f ms", ""},
    {"PercentUnitStaysText", "knob IDS_MIX 60,34 48x48 Type=1 tip=\"Mix: {} {unit}\"", true, "0", "100",
     "Mix: %.1f %%", ""},
    {"TipWithoutValue", "knob IDS_MIX 60,34 48x48 Type=1 tip=\"Mix\"", false, "", "", "", "tip= without {}"},
    {"UnboundKnobNeedsItsRange", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fValue=0", false, "", "", "",
     "no range, and no described parameter"},
    {"UnboundKnobTip", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1 tip=\"A: {}\"", false, "", "", "",
     "tip= needs a knob bound"},
    {"UnboundKnobWithItsRange", "knob IDS_NOT_BOUND 60,34 48x48 Type=1 fMin=0 fMax=1", true, "0", "1", "<none>", ""},
};

class SkinKnobFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SkinKnobFill, FillsOrRefusesTheLine) {
  const FillCase& c = GetParam();
  qelSkinDescription d;
  std::string error;
  ASSERT_TRUE(d.parse(std::string("panel IDS_CHORUS_GUI 750x128\n") + c.line + "\n", "t.panel", error)) << error;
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
  // The range stands where the XRC keys always had it: right after the control's type.
  ASSERT_GE(item.params.size(), 3u);
  EXPECT_EQ(item.params[0].first, "Type");
  EXPECT_EQ(item.params[1].first, "fMin");
  EXPECT_EQ(item.params[2].first, "fMax");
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

// A listed layout whose panel the skin does not describe would leave its knobs unchecked.
TEST(SkinKnobRanges, EveryListedLayoutHasADescribedPanel) {
  qelSkinKnobRanges::Knob knob;
  qelSkinKnobRanges::find("", "", knob);  // lists the layouts
  const qelSkinDescription d = committedDescriptions();
  ASSERT_FALSE(qelListedPanelLayouts().empty());
  for (const qelPanelLayout* layout : qelListedPanelLayouts())
    EXPECT_NE(d.findPanel(layout->xrcPanel), nullptr) << layout->typeName;
}

}  // namespace
