/*
 * Checks the build date, the version and the lines of the about box. The date rows pass sample
 * texts to qelDecodeBuildDate while a message presenter records whether an error box appears. The
 * box tests open the about box on an engine of each precision and compare what the fixture's
 * notifier recorded. Two expected values come from outside the engine: the version from
 * CMakeLists.txt and the machine name from uname.
 */
#include "engine/qelAboutText.h"
#include "engine/qelBuildDate.h"
#include "qelEngineTestKit.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/utsname.h>

namespace {

// "YYYY-MM-DD" of this century.
bool isIsoDate(const std::string& s) {
  // The length is tested first, so the fixed positions used from here on lie inside the string.
  if (s.size() != 10 || s.compare(0, 2, "20") != 0 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  // std::stoi throws on text without digits, so the digit loop has to come first. The day limit is
  // 31 whatever the month, so 2011-02-31 passes.
  const int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The version the project states in its top CMakeLists.txt.
std::string projectVersion() {
  std::ifstream f(std::string(QEL_SOURCE_DIR) + "/CMakeLists.txt");
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // project(<name> VERSION <digits and dots>
  const size_t at = text.find(" VERSION ", text.find("project("));
  // Without "project(" the inner find gives npos, and a search from npos finds nothing, so that
  // case ends here too, as does a file that cannot be opened.
  if (at == std::string::npos) return "";
  // " VERSION " is 9 characters long. If the digits run to the end of the text, end is npos and
  // substr takes the rest.
  const size_t begin = at + 9;
  const size_t end = text.find_first_not_of("0123456789.", begin);
  return text.substr(begin, end - begin);
}

struct DateRow {
  const char* name;
  const char* text;
  const char* shown;
  bool errorBox;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const DateRow& row, std::ostream* os) { *os << row.name; }

class BuildDate : public ::testing::TestWithParam<DateRow> {};

TEST_P(BuildDate, DecodesTheCompilersDateText) {
  qelTestMessagePresenter presenter;
  EXPECT_EQ(qelDecodeBuildDate(GetParam().text), GetParam().shown);
  // An ASSERT, because shown[0] is read next and must exist.
  ASSERT_EQ(presenter.shown.size(), GetParam().errorBox ? 1u : 0u);
  if (GetParam().errorBox) {
    EXPECT_EQ(presenter.shown[0].text, std::string("Could not decode __DATE__ : ") + GetParam().text);
    EXPECT_EQ(presenter.shown[0].style, kQelBoxOkError);
  }
}

// __DATE__ pads a one-digit day with a space, hence the two spaces in the PaddedDay row.
INSTANTIATE_TEST_SUITE_P(Texts, BuildDate,
                         ::testing::Values(DateRow{"Jul17", "Jul 17 2011", "2011-07-17", false},
                                           DateRow{"PaddedDay", "Jan  5 2010", "2010-01-05", false},
                                           DateRow{"Dec", "Dec 31 2026", "2026-12-31", false},
                                           // Not "26.12.19", which reads as a day of 2019.
                                           DateRow{"DayBelowThirtyOne", "Dec 19 2026", "2026-12-19", false},
                                           DateRow{"LowerCaseMonth", "jul 17 2011", "Unknown build date", true},
                                           DateRow{"OtherLanguage", "Juli 17 2011", "Unknown build date", true},
                                           DateRow{"NoYear", "Jul 17", "Unknown build date", true},
                                           DateRow{"Empty", "", "Unknown build date", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildDate, TheProgramsOwnDateDecodes) {
  EXPECT_TRUE(isIsoDate(getBuildDateString())) << getBuildDateString();
}

TEST(BuildDate, TheVersionIsTheProjectVersion) {
  const std::string version = projectVersion();
  // Keeps a failed lookup in CMakeLists.txt from matching an empty program version.
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(qelProgramVersion(), version);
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
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], this->engine->getTitle());
  EXPECT_EQ(lines[1], "Version " + projectVersion());
  EXPECT_EQ(lines[2], "Build date: " + getBuildDateString());
  EXPECT_FALSE(lines[3].empty());
  EXPECT_EQ(lines[4], " ");
  const std::string toolkit = "Built with wxWidgets ";
  ASSERT_GT(lines[5].size(), toolkit.size());
  EXPECT_EQ(lines[5].substr(0, toolkit.size()), toolkit);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[5][toolkit.size()]))) << lines[5];
  const char* precision = TypeParam::precision == 1 ? "64 bit DSP" : "32 bit DSP";
  utsname machine{};
  ASSERT_EQ(uname(&machine), 0);
  EXPECT_EQ(lines[6], std::string(precision) + " / " + machine.machine + " binary");
  EXPECT_EQ(lines[7], " ");
  EXPECT_EQ(lines[8], this->engine->getCreditsLibraries());
  EXPECT_EQ(lines[9], " ");
  EXPECT_EQ(lines[10], this->engine->getCreditsThanks());
}

TYPED_TEST(AboutBox, WithoutAUserInterfaceNothingOpens) {
  // The fixture's notifier object still exists, so its count can show that no box reached it.
  qelInstallGuiNotifier(nullptr);
  EXPECT_EQ(this->engine->OnOpenAbout(nullptr), 0);
  EXPECT_EQ(this->notifier.aboutBoxes, 0);
}

}  // namespace
