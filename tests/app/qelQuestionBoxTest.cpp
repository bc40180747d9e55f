// Every question of the program reads the same way in either of its boxes, the plain one
// and the skinned one of the chain header: the refusing key on the left and the
// affirmative one on the right (the desktop's order), the question icon where the caller
// named none, and a long text wrapped at a readable width.

#include "qelBoxTestKit.h"
#include "gui/framework/modal/qelMessageComposer.h"
#include "gui/framework/modal/qelMessageWrap.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A note of one long line, as the options' log note and a refused impulse's path were.
const char* const kLongText =
    "This will create a log file the next time the program starts, in the data folder "
    "/home/guitarist/.local/share/tessaron-jyx/Session.htm, and it is written while the program runs; "
    "switch it off again in the options once the log has been sent for support.";

struct QuestionRow {
  const char* name;
  long style;
  std::vector<int> plainKeys;             // the plain box's keys, left to right
  std::vector<std::string> skinnedKeys;   // the skinned box's labels, left to right
  long icon;                              // the icon both boxes show
};

const QuestionRow kQuestions[] = {
    {"YesNo", wxYES_NO, {wxID_NO, wxID_YES}, {"No", "Yes"}, wxICON_QUESTION},
    {"YesNoCancel", wxYES_NO | wxCANCEL, {wxID_NO, wxID_CANCEL, wxID_YES}, {"No", "Yes"}, wxICON_QUESTION},
    {"OkCancel", wxOK | wxCANCEL, {wxID_CANCEL, wxID_OK}, {"Cancel", "Ok"}, wxICON_QUESTION},
    {"BankDelete", wxYES_NO | wxICON_QUESTION, {wxID_NO, wxID_YES}, {"No", "Yes"}, wxICON_QUESTION},
    // The device questions warn: their own icon stays.
    {"DeviceLost", wxYES_NO | wxCANCEL | wxICON_WARNING, {wxID_NO, wxID_CANCEL, wxID_YES}, {"No", "Yes"},
     wxICON_WARNING},
    {"Restart", wxYES_NO | wxICON_WARNING, {wxID_NO, wxID_YES}, {"No", "Yes"}, wxICON_WARNING},
    {"Note", wxOK, {wxID_OK}, {"Ok"}, wxICON_INFORMATION},
};

using QuestionBox = qelBoxTest;

TEST_F(QuestionBox, ThePlainBoxPutsTheAffirmativeKeyRightAndAsksWithTheQuestionIcon) {
  for (const QuestionRow& row : kQuestions) {
    SCOPED_TRACE(row.name);
    std::vector<int> keys;
    long style = 0;
    qelInspectNextPlainBox([&](wxGenericMessageDialog& d) {
      std::vector<wxButton*> buttons;
      qelCollectWindows(&d, buttons);
      std::sort(buttons.begin(), buttons.end(), [](wxButton* a, wxButton* b) {
        return a->GetScreenPosition().x < b->GetScreenPosition().x;
      });
      for (wxButton* b : buttons) keys.push_back(b->GetId());
      style = d.GetMessageDialogStyle();
    });
    qelMessage(static_cast<int32_t>(row.style), "Go on?");
    EXPECT_EQ(keys, row.plainKeys);
    EXPECT_EQ(style & wxICON_MASK, row.icon);
  }
}

TEST_F(QuestionBox, TheSkinnedBoxPutsTheAffirmativeKeyRightAndAsksWithTheQuestionIcon) {
  for (const QuestionRow& row : kQuestions) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<int, std::string>> labels;
    qelAnswerNextMessage("none", [&](qelMessageDialog& d) {
      for (qelStaticText* l : d.buttonLabels()) labels.emplace_back(l->GetPosition().x, l->m_sText.utf8_string());
    });
    qelModalWindowStack::qelMessage(gui, row.style, "Go on?");
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> keys;
    for (const auto& [x, text] : labels) keys.push_back(text);
    EXPECT_EQ(keys, row.skinnedKeys);
    const long shown = qelMessageComposer::normaliseStyle(row.style);
    EXPECT_EQ(qelMessageComposer::iconName(shown).utf8_string(),
              row.icon == wxICON_QUESTION ? "mb_question" : "mb_exclamation");
  }
}

// A question before a file is replaced or deleted makes its keeping answer, No, the
// default key, the one Return presses; other questions keep the affirmative one.
TEST_F(QuestionBox, ThePlainBoxMakesTheKeepingAnswerTheDefaultKeyWhereAsked) {
  const struct {
    const char* name;
    long style;
    int defaultKey;
  } rows[] = {{"YesNo", wxYES_NO, wxID_YES},
              {"keeping", wxYES_NO | kQelMessageNoDefault, wxID_NO},
              {"keeping, question icon", wxYES_NO | wxICON_QUESTION | kQelMessageNoDefault, wxID_NO}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int key = wxID_NONE;
    qelInspectNextPlainBox([&](wxGenericMessageDialog& d) {
      if (wxWindow* item = d.GetDefaultItem()) key = item->GetId();
    });
    qelMessage(static_cast<int32_t>(row.style), "Overwrite file?\n\nx.wav");
    EXPECT_EQ(key, row.defaultKey);
  }
}

// The skinned box answers the keyboard: Return the default key, Space the key the keyboard
// is on (at first the default one), Tab moves it, Alt with a key's first letter presses
// that key; Escape and the close box answer No.
TEST_F(QuestionBox, TheSkinnedBoxAnswersTheKeyboard) {
  const long keeping = wxYES_NO | wxICON_QUESTION | kQelMessageNoDefault;
  const struct {
    const char* way;
    long style;
    int answer;
  } rows[] = {
      {"Return", keeping, wxNO},        {"Return", wxYES_NO, wxYES},     {"Return", wxOK, wxOK},
      {"Space", keeping, wxNO},         {"Tab Space", keeping, wxYES},   {"Space", wxYES_NO, wxYES},
      {"Alt+Y", keeping, wxYES},        {"Alt+N", keeping, wxNO},        {"Alt+N", wxYES_NO, wxNO},
      {"Escape", keeping, wxNO},        {"close", keeping, wxNO},        {"Yes", keeping, wxYES},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.way) + ", style " + std::to_string(row.style));
    qelAnswerNextMessageBy(row.way);
    EXPECT_EQ(qelModalWindowStack::qelMessage(gui, row.style, "Delete bank 3 \"Clean\" from disk?"), row.answer);
  }
  // The key the keyboard is on is framed; Tab and Shift+Tab move it.
  qelMessageDialog box(gui, keeping, "Delete?");
  const std::vector<qelStaticText*>& labels = box.buttonLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(box.focusedLabel(), 0) << "No, the default key";
  EXPECT_TRUE(labels[0]->m_bKeyFocus);
  EXPECT_FALSE(labels[1]->m_bKeyFocus);
  qelPressKeyInMessage(box, WXK_TAB);
  EXPECT_EQ(box.focusedLabel(), 1);
  EXPECT_TRUE(labels[1]->m_bKeyFocus);
  EXPECT_FALSE(labels[0]->m_bKeyFocus);
  qelPressKeyInMessage(box, WXK_TAB, false, true);
  EXPECT_EQ(box.focusedLabel(), 0);
}

TEST_F(QuestionBox, ALongTextWrapsAtAReadableWidthInBothBoxes) {
  int lines = 0, widest = 0, boxWidth = 0;
  std::string shown;
  qelInspectNextPlainBox([&](wxGenericMessageDialog& d) {
    std::vector<wxStaticText*> texts;
    qelCollectWindows(&d, texts);
    for (wxStaticText* t : texts) {
      if (t->GetLabel().empty()) continue;
      ++lines;
      widest = std::max(widest, t->GetSize().x);
      if (!shown.empty()) shown += ' ';
      shown += t->GetLabel().utf8_string();
    }
    boxWidth = d.GetSize().x;
  });
  qelMessage(wxOK, "%s", kLongText);
  EXPECT_GE(lines, 3);
  EXPECT_LE(widest, qelMessageWrap::kReadableWidth);
  EXPECT_GT(widest, qelMessageWrap::kReadableWidth * 2 / 3) << "lines are filled, not broken word by word";
  EXPECT_LE(boxWidth, qelMessageWrap::kReadableWidth + 200);
  EXPECT_EQ(shown, kLongText) << "every word is shown, in order";

  qelMessageDialog skinned(gui, wxOK, kLongText);
  EXPECT_LE(skinned.GetClientSize().x, qelMessageWrap::kReadableWidth + 200);
  EXPECT_GE(skinned.GetClientSize().y, 70 + 3 * qelMessageComposer::kFontHeight / 2);
}

// Bytes that are not UTF-8 (a damaged file's, a file name in another encoding) never
// leave a box empty: each of them shows as the replacement character, the rest as it is.
TEST_F(QuestionBox, TextThatIsNotUtf8StillShowsInBothBoxes) {
  const std::string text = "The file \xff\xfe\x80plug.so\xc3 is damaged.";
  const std::string shownText = "The file \uFFFD\uFFFD\uFFFDplug.so\uFFFD is damaged.";
  std::string plain;
  qelInspectNextPlainBox([&](wxGenericMessageDialog& d) {
    std::vector<wxStaticText*> texts;
    qelCollectWindows(&d, texts);
    for (wxStaticText* t : texts) plain += t->GetLabel().utf8_string();
  });
  qelMessage(wxOK, "%s", text.c_str());
  EXPECT_EQ(plain, shownText);
  std::string skinned;
  qelAnswerNextMessage("none", [&](qelMessageDialog& d) { skinned = d.text().utf8_string(); });
  qelModalWindowStack::qelMessage(gui, wxOK, "%s", text.c_str());
  EXPECT_EQ(skinned, shownText);
}

}  // namespace
