// Boxes raised while the program starts wait for the main window: each different text is
// shown once when the hold ends, questions are asked at once, later boxes go straight on;
// the log tells a held box from an answered one.

#include "framework/qelHeldMessagePresenter.h"
#include "framework/qelMessage.h"

#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(HeldMessagePresenter, StartUpBoxesWaitAndEachTextIsShownOnce) {
  qelTestMessagePresenter screen;
  qelHeldMessagePresenter held(screen);
  qelMessageSetPresenter(&held);
  // A restored chain whose cabinet and reverb impulses are missing, prepared twice.
  for (int prepare = 0; prepare < 2; ++prepare) {
    EXPECT_EQ(qelMessage(kQelBoxOkError, "%s", "The file /d/impulses/a.ewav\ndoes not seem to exist."), kQelAnswerOk);
    EXPECT_EQ(qelMessage(kQelBoxOkError, "%s", "Could not load file /d/reverbs/b.ewav"), kQelAnswerOk);
  }
  EXPECT_TRUE(screen.shown.empty()) << "nothing reaches the screen before the window is up";
  EXPECT_FALSE(qelMessageIsShowing());

  screen.answers = {kQelAnswerYes};
  EXPECT_EQ(qelMessage(kQelBoxYesNo, "%s", "Press YES to turn logging ON."), kQelAnswerYes) << "a question is asked at once";
  ASSERT_EQ(screen.shown.size(), 1u);

  held.release();
  ASSERT_EQ(screen.shown.size(), 3u);
  EXPECT_EQ(screen.shown[1].text, "The file /d/impulses/a.ewav\ndoes not seem to exist.");
  EXPECT_EQ(screen.shown[2].text, "Could not load file /d/reverbs/b.ewav");
  EXPECT_EQ(screen.shown[1].style, kQelBoxOkError);

  qelMessage(kQelBoxOkError, "%s", "Could not load file /d/reverbs/b.ewav");
  EXPECT_EQ(screen.shown.size(), 4u) << "after the release boxes go straight through";
  held.release();
  EXPECT_EQ(screen.shown.size(), 4u) << "a second release shows nothing again";
  qelMessageSetPresenter(&screen);
}

// The log tells what happened to a held box: held while the program starts, then shown,
// then answered by the user, in that order; no click is logged before anyone could click.
TEST(HeldMessagePresenter, HeldBoxLogsItsAnswerWhenItIsAnswered) {
  qelTestLogRecorder log;
  qelTestMessagePresenter screen;
  qelHeldMessagePresenter held(screen);
  qelMessageSetPresenter(&held);
  const auto story = [&log] {
    std::vector<std::string> lines;
    for (const std::string& m : log.messages()) {
      if (m.find("User clicks") != std::string::npos || m.find("held") != std::string::npos) lines.push_back(m);
    }
    return lines;
  };

  EXPECT_EQ(qelMessage(kQelBoxOkError, "%s", "Could not load file /d/reverbs/<b>.ewav"), kQelAnswerOk) << "the caller goes on as after OK";
  EXPECT_EQ(story(), std::vector<std::string>{"Box held until the main window is up"});

  screen.answers = {kQelAnswerOk};
  held.release();
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_TRUE(screen.shown[0].showingDuringLoop) << "a released box counts as open while it is up";
  EXPECT_FALSE(qelMessageIsShowing());
  EXPECT_EQ(story(), (std::vector<std::string>{"Box held until the main window is up",
                                               "Showing held box &quot;Could not load file /d/reverbs/&lt;b&gt;.ewav&quot;",
                                               "(User clicks OK)"}));

  // A box after the release is shown and answered at once, as always.
  screen.answers = {kQelAnswerOk};
  EXPECT_EQ(qelMessage(kQelBoxOkError, "%s", "Second"), kQelAnswerOk);
  EXPECT_EQ(story().back(), "(User clicks OK)");
  EXPECT_EQ(story().size(), 4u);
  qelMessageSetPresenter(&screen);
}

// A released box whose screen fails logs the failure and no click.
TEST(HeldMessagePresenter, ReleasedBoxThatCannotBeShownLogsNoClick) {
  struct Broken : qelTestMessagePresenter {
    int32_t showModal(const std::string&, const std::string&, int32_t) override { throw std::runtime_error("x"); }
  };
  qelTestLogRecorder log;
  Broken screen;
  qelHeldMessagePresenter held(screen);
  qelMessageSetPresenter(&held);
  qelMessage(kQelBoxOkError, "%s", "Held");
  held.release();
  EXPECT_TRUE(log.hasMessage("Exception! The held box could not be shown", QEL_LOG_ERROR));
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "User clicks"), 0);
  EXPECT_FALSE(qelMessageIsShowing());
  qelMessageSetPresenter(&screen);
}
