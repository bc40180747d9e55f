#include "framework/qelDeferredMessages.h"

#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <thread>

// Messages wait until the GUI thread asks; a text already waiting is not queued twice.
TEST(DeferredMessages, WaitAndShowOnceEach) {
  qelTestMessagePresenter boxes;
  qelShowDeferredMessages();
  boxes.shown.clear();
  std::thread audio([] {
    qelDeferMessage(4, "Could not load file a.wav");
    qelDeferMessage(4, "Could not load file a.wav");
    qelDeferMessage(0x204, "Could not load file a.wav");
    qelDeferMessage(4, "Could not load file b.wav");
  });
  audio.join();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(qelDeferredMessageCount(), 3);
  EXPECT_EQ(qelShowDeferredMessages(), 3);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, "Could not load file a.wav");
  EXPECT_EQ(boxes.shown[0].style, 4);
  EXPECT_EQ(boxes.shown[2].text, "Could not load file b.wav");
  EXPECT_EQ(qelShowDeferredMessages(), 0);
  // Once shown, the same failure may be reported again.
  qelDeferMessage(4, "Could not load file a.wav");
  EXPECT_EQ(qelShowDeferredMessages(), 1);
}
