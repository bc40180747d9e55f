// Around a load whose caller sums up in one box what the load passed over, the load's own
// boxes that only inform reach the log and not the screen; a question still reaches the
// user, and the presenter before comes back afterwards.

#include "framework/qelLoggedMessagePresenter.h"
#include "framework/qelMessage.h"

#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool logged(const qelTestLogRecorder& log, const std::string& line) {
  const std::vector<std::string> messages = log.messages();
  return std::find(messages.begin(), messages.end(), line) != messages.end();
}

}  // namespace

TEST(LoggedMessagePresenter, InformingBoxesAreLoggedNotShownAndQuestionsAreAsked) {
  struct Row {
    const char* name;
    int32_t style;
    bool shown;      // reaches the screen
    int32_t answer;  // what qelMessage returns (the screen answers wxNO)
  };
  const Row rows[] = {
      {"OkError", 0x204, false, wxOK},
      {"OkWarning", 0x104, false, wxOK},
      {"PlainOk", wxOK, false, wxOK},
      {"YesNo", 0xA, true, wxNO},
      {"OkCancel", wxOK | wxCANCEL, true, wxNO},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTestLogRecorder log;
    qelTestMessagePresenter screen;
    screen.answers = {wxNO};
    {
      qelLoggedMessagePresenter quiet;
      EXPECT_EQ(qelMessage(row.style, "%s", "Preset information may be <corrupt>."), row.answer);
    }
    EXPECT_EQ(screen.shown.size(), row.shown ? 1u : 0u);
    EXPECT_TRUE(logged(log, "\"Preset information may be &lt;corrupt&gt;.\"")) << "the text is in the log either way";
    EXPECT_EQ(logged(log, "Box not shown: the box that follows sums it up"), !row.shown);
    EXPECT_EQ(logged(log, "(User clicks NO)"), row.shown) << "no click is logged for a box nobody saw";
    EXPECT_FALSE(qelMessageIsShowing());
    // The presenter before is back: the next box is shown.
    qelMessage(0x204, "%s", "After");
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.back().text, "After");
  }
}
