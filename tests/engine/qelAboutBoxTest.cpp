#include "engine/qelAboutText.h"
#include "engine/qelBuildDate.h"
#include "qelEngineTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cctype>

#include <sys/utsname.h>

namespace {

// "yy.mm.dd"
bool isShortDate(const std::string& s) {
  if (s.size() != 8 || s[2] != '.' || s[5] != '.') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

struct DateRow {
  const char* name;
  const char* text;
  const char* shown;
  bool errorBox;
};

void PrintTo(const DateRow& row, std::ostream* os) { *os << row.name; }

class BuildDate : public ::testing::TestWithParam<DateRow> {};

TEST_P(BuildDate, DecodesTheCompilersDateText) {
  qelTestMessagePresenter presenter;
  EXPECT_EQ(qelDecodeBuildDate(GetParam().text), GetParam().shown);
  ASSERT_EQ(presenter.shown.size(), GetParam().errorBox ? 1u : 0u);
  if (GetParam().errorBox) {
    EXPECT_EQ(presenter.shown[0].text, std::string("Could not decode __DATE__ : ") + GetParam().text);
    EXPECT_EQ(presenter.shown[0].style, 0x204);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, BuildDate,
                         ::testing::Values(DateRow{"Jul17", "Jul 17 2011", "11.07.17", false},
                                           DateRow{"PaddedDay", "Jan  5 2010", "10.01.05", false},
                                           DateRow{"Dec", "Dec 31 2026", "26.12.31", false},
                                           DateRow{"LowerCaseMonth", "jul 17 2011", "Unknown build date", true},
                                           DateRow{"OtherLanguage", "Juli 17 2011", "Unknown build date", true},
                                           DateRow{"NoYear", "Jul 17", "Unknown build date", true},
                                           DateRow{"Empty", "", "Unknown build date", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildDate, TheProgramsOwnDateDecodes) {
  EXPECT_TRUE(isShortDate(getBuildDateString())) << getBuildDateString();
}

template <typename Prec>
class AboutBox : public qelEngineFixture<Prec> {};
TYPED_TEST_SUITE(AboutBox, qelPrecisions);

TYPED_TEST(AboutBox, OpensOverItsParentWithTheEnginesLines) {
  auto* parent = reinterpret_cast<wxWindow*>(&this->host);  // only passed on, never used here
  this->engine->OnOpenAbout(parent);
  ASSERT_EQ(this->notifier.aboutBoxes, 1);
  EXPECT_EQ(this->notifier.aboutParent, parent);
  const std::vector<std::string>& lines = this->notifier.aboutLines;
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], this->engine->getTitle());
  EXPECT_EQ(lines[1], "Build date: " + getBuildDateString());
  EXPECT_FALSE(lines[2].empty());
  EXPECT_EQ(lines[3], " ");
  const std::string toolkit = "Built with wxWidgets ";
  ASSERT_GT(lines[4].size(), toolkit.size());
  EXPECT_EQ(lines[4].substr(0, toolkit.size()), toolkit);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[4][toolkit.size()]))) << lines[4];
  const char* precision = TypeParam::precision == 1 ? "64 bit DSP" : "32 bit DSP";
  utsname machine{};
  ASSERT_EQ(uname(&machine), 0);
  EXPECT_EQ(lines[5], std::string(precision) + " / " + machine.machine + " binary");
  EXPECT_EQ(lines[6], " ");
  EXPECT_EQ(lines[7], this->engine->getCreditsLibraries());
  EXPECT_EQ(lines[8], " ");
  EXPECT_EQ(lines[9], this->engine->getCreditsThanks());
}

TYPED_TEST(AboutBox, WithoutAUserInterfaceNothingOpens) {
  qelInstallGuiNotifier(nullptr);
  EXPECT_EQ(this->engine->OnOpenAbout(nullptr), 0);
  EXPECT_EQ(this->notifier.aboutBoxes, 0);
}

}  // namespace
