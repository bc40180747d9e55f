/*
 * Checks three small pieces of the program that need no window: the text of the main frame's
 * title, the step counts of the denormal decay and the translation of dialog return codes into
 * answer flags. Title and answers are table-driven, with the row's name becoming the test's name.
 */
#include "app/frame/mainFrame.h"
#include "app/frame/qelSystemsCheck.h"
#include "app/ui/qelWxMessagePresenter.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace {

// The open flag outranks the failed one: with a stream the load is shown even if failed is set,
// and without one failed adds "no audio". The load of -1.0 in the rows without a stream never
// reaches the text.
struct TitleRow {
  const char* name;
  double load;
  bool open;
  bool failed;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the row's raw
// bytes.
void PrintTo(const TitleRow& row, std::ostream* os) { *os << row.name; }

class FrameTitle : public ::testing::TestWithParam<TitleRow> {};

TEST_P(FrameTitle, ShowsTheLoadWithAStreamAndNoAudioWithout) {
  EXPECT_EQ(mainFrame::titleWithLoad("Brennix Electronics Tessaron Jyx", GetParam().load, GetParam().open,
                                    GetParam().failed),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FrameTitle,
    ::testing::Values(TitleRow{"BeforeTheAudioStarts", -1.0, false, false, "Brennix Electronics Tessaron Jyx"},
                      TitleRow{"NoStreamAfterAFailure", -1.0, false, true, "Brennix Electronics Tessaron Jyx - no audio"},
                      TitleRow{"OneDecimal", 12.34, true, true, "Brennix Electronics Tessaron Jyx - CPU: 12.3 %"},
                      TitleRow{"Idle", 0.0, true, true, "Brennix Electronics Tessaron Jyx - CPU: 0.0 %"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemsCheck, FindsTheFirstDenormalOfEachPrecision) {
  const qelDenormalSteps steps = qelDenormalDecay();
  EXPECT_EQ(steps.singleStep, 36);
  EXPECT_EQ(steps.doubleStep, 294);
}

struct AnswerRow {
  const char* name;
  int returnCode;
  int32_t answer;
};

class PresenterAnswer : public ::testing::TestWithParam<AnswerRow> {};

// The wxID_ codes and the wxYES-style flags are separate sets of numbers; a code outside the four
// known ones gives 0, as wxID_APPLY does.
TEST_P(PresenterAnswer, MapsDialogCodesToAnswerFlags) {
  EXPECT_EQ(qelWxMessagePresenter::answerOf(GetParam().returnCode), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Codes, PresenterAnswer,
                         ::testing::Values(AnswerRow{"Yes", wxID_YES, wxYES}, AnswerRow{"Ok", wxID_OK, wxOK},
                                           AnswerRow{"No", wxID_NO, wxNO}, AnswerRow{"Cancel", wxID_CANCEL, wxCANCEL},
                                           AnswerRow{"Other", wxID_APPLY, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
