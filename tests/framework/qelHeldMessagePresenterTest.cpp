// Boxes raised while the program starts wait for the main window: each different text is
// shown once when the hold ends, questions are asked at once, later boxes go straight on.

#include "framework/qelHeldMessagePresenter.h"
#include "framework/qelMessage.h"

#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

TEST(HeldMessagePresenter, StartUpBoxesWaitAndEachTextIsShownOnce) {
  qelTestMessagePresenter screen;
  qelHeldMessagePresenter held(screen);
  qelMessageSetPresenter(&held);
  // A restored chain whose cabinet and reverb impulses are missing, prepared twice.
  for (int prepare = 0; prepare < 2; ++prepare) {
    EXPECT_EQ(qelMessage(0x204, "%s", "The file /d/impulses/a.ewav\ndoes not seem to exist."), wxOK);
    EXPECT_EQ(qelMessage(0x204, "%s", "Could not load file /d/reverbs/b.ewav"), wxOK);
  }
  EXPECT_TRUE(screen.shown.empty()) << "nothing reaches the screen before the window is up";
  EXPECT_FALSE(qelMessageIsShowing());

  screen.answers = {wxYES};
  EXPECT_EQ(qelMessage(wxYES_NO, "%s", "Press YES to turn logging ON."), wxYES) << "a question is asked at once";
  ASSERT_EQ(screen.shown.size(), 1u);

  held.release();
  ASSERT_EQ(screen.shown.size(), 3u);
  EXPECT_EQ(screen.shown[1].text, "The file /d/impulses/a.ewav\ndoes not seem to exist.");
  EXPECT_EQ(screen.shown[2].text, "Could not load file /d/reverbs/b.ewav");
  EXPECT_EQ(screen.shown[1].style & 0x204, 0x204);

  qelMessage(0x204, "%s", "Could not load file /d/reverbs/b.ewav");
  EXPECT_EQ(screen.shown.size(), 4u) << "after the release boxes go straight through";
  held.release();
  EXPECT_EQ(screen.shown.size(), 4u) << "a second release shows nothing again";
  qelMessageSetPresenter(&screen);
}
