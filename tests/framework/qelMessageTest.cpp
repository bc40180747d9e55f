/*
 * Checks what qelMessage hands to the presenter, writes to the log and returns. A
 * qelTestMessagePresenter stands in for the screen: a test scripts its answers or open windows,
 * calls qelMessage, then reads back the boxes it recorded. Tables of cases drive the answers, the
 * styles and the window that has to go before a box opens. The title, the showing flag and the
 * registered window are reached through free functions, so they outlive a single call and a test
 * must leave them as it found them.
 */
#include "framework/qelMessage.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct AnswerCase {
  const char* name;
  int32_t dialogResult;
  int32_t returned;
  const char* logged;
  uint32_t level;
};

class qelMessageAnswers : public ::testing::TestWithParam<AnswerCase> {};

// The presenter gets the formatted text as it is, while the log row holds it quoted and
// HTML-escaped, so B<1> is logged as B&lt;1&gt;.
TEST_P(qelMessageAnswers, AreReturnedAndLogged) {
  const AnswerCase& c = GetParam();
  qelTestLogRecorder log;
  qelTestMessagePresenter box;
  box.answers.push_back(c.dialogResult);
  EXPECT_EQ(qelMessage(kQelBoxYesNo, "Delete bank %s?", "B<1>"), c.returned);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text, "Delete bank B<1>?");
  EXPECT_TRUE(log.hasMessage("&quot;Delete bank B&lt;1&gt;?&quot;", QEL_LOG_STATUS));
  EXPECT_TRUE(log.hasMessage(c.logged, c.level));
  EXPECT_FALSE(qelMessageIsShowing());
}

// The first four answers come back unchanged. 5100 is none of them, so the caller gets 0 and the
// log row has error level instead of status.
const AnswerCase kAnswers[] = {
    {"Ok", 0x4, 0x4, "(User clicks OK)", QEL_LOG_STATUS},
    {"Cancel", 0x10, 0x10, "(User clicks CANCEL)", QEL_LOG_STATUS},
    {"Yes", 0x2, 0x2, "(User clicks YES)", QEL_LOG_STATUS},
    {"No", 0x8, 0x8, "(User clicks NO)", QEL_LOG_STATUS},
    {"Other", 5100, 0, "(Return zero. Not possible)", QEL_LOG_ERROR},
};
// The name becomes part of the test's name, so it must be unique in its table and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, qelMessageAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

struct StyleCase {
  const char* name;
  int32_t style;
  int32_t shown;
};

class qelMessageStyles : public ::testing::TestWithParam<StyleCase> {};

// A box that names no icon: the question icon when it asks, the information icon when it
// only tells; a named icon stays.
TEST_P(qelMessageStyles, QuestionIconWhenItAsksInformationWhenItTells) {
  qelTestMessagePresenter box;
  qelMessage(GetParam().style, "text");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].style, GetParam().shown);
}

// Yes/No 0xA gains 0x400 and becomes 0x40A; a lone OK 0x4 gains 0x800 and becomes 0x804. OK with
// Cancel, 0x14, counts as asking, but Cancel alone, 0x10, counts as telling.
const StyleCase kStyles[] = {
    {"OkOnly", 0x4, 0x804},
    {"OkError", 0x204, 0x204},
    {"YesNo", 0xA, 0x40A},
    {"YesNoCancel", 0x1A, 0x41A},
    {"OkCancel", 0x14, 0x414},
    {"CancelOnly", 0x10, 0x810},
    {"Exclamation", 0x104, 0x104},
    {"Question", 0x40A, 0x40A},
    {"WarningQuestion", 0x10A, 0x10A},
    {"InformationQuestion", 0x80A, 0x80A},
};
INSTANTIATE_TEST_SUITE_P(All, qelMessageStyles, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelMessageBox, CaptionTextLimitAndShowingFlag) {
  qelTestMessagePresenter box;
  const std::string before = qelMessageTitle();
  qelMessageSetTitle("Tessaron Jyx");
  const std::string big(2000, 'y');
  qelMessage(kQelBoxOkError, "%s", big.c_str());
  // The title goes back before the first ASSERT, which would leave the function on failure and let
  // the changed title reach later tests.
  qelMessageSetTitle(before);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Tessaron Jyx");
  // A text of 2000 characters is cut to 1023.
  EXPECT_EQ(box.shown[0].text, std::string(1023, 'y'));
  EXPECT_TRUE(box.shown[0].showingDuringLoop);
  EXPECT_FALSE(qelMessageIsShowing());
}

TEST(qelMessageBox, FailureWhileShowingReturnsYesNoFlags) {
  struct Throwing : qelTestMessagePresenter {
    int32_t showModal(const std::string&, const std::string&, int32_t) override { throw std::runtime_error("x"); }
  } box;
  qelTestLogRecorder log;
  EXPECT_EQ(qelMessage(kQelBoxOk, "value %d", 3), kQelAnswerNotShown);
  // The log names the bare format, with %d still in it, and not the formatted "value 3". The
  // showing flag must be cleared on this path too.
  EXPECT_TRUE(log.hasMessage("Exception! Format specifier was: value %d", QEL_LOG_ERROR));
  EXPECT_FALSE(qelMessageIsShowing());
}

struct AllergicCase {
  const char* name;
  bool registered;
  bool stillOpen;
  const char* logged;  // null: nothing about the window
};

class qelMessageAllergic : public ::testing::TestWithParam<AllergicCase> {};

TEST_P(qelMessageAllergic, WindowIsRemovedBeforeTheBoxAndForgotten) {
  const AllergicCase& c = GetParam();
  // Just the address matters: it identifies the window, and openWindows decides whether the
  // presenter still finds it.
  static int splash;
  qelTestLogRecorder log;
  qelTestMessagePresenter box;
  if (c.stillOpen) box.openWindows.insert(&splash);
  if (c.registered) qelMessageSetAllergicWindow(&splash);
  qelMessage(kQelBoxOk, "first");
  // The second box shows that the registration was dropped: a window still registered would be
  // mentioned in the log twice.
  qelMessage(kQelBoxOk, "second");
  const bool destroyed = !box.destroyed.empty();
  EXPECT_EQ(destroyed, c.registered && c.stillOpen);
  EXPECT_LE(box.destroyed.size(), 1u);  // forgotten after the first box
  int mentions = 0;
  // Leaving out the first letter matches both "allergic window" and "Allergic window".
  for (const auto& m : log.messages())
    if (m.find("llergic window") != std::string::npos) ++mentions;
  if (c.logged) {
    EXPECT_TRUE(log.hasMessage(c.logged, QEL_LOG_STATUS));
    EXPECT_EQ(mentions, 1);
  } else {
    EXPECT_EQ(mentions, 0);
  }
}

const AllergicCase kAllergic[] = {
    {"None", false, false, nullptr},
    {"Open", true, true, "Found allergic window. Destroying it..."},
    {"AlreadyClosed", true, false, "Allergic window not found. Already removed?"},
};
INSTANTIATE_TEST_SUITE_P(All, qelMessageAllergic, ::testing::ValuesIn(kAllergic),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
