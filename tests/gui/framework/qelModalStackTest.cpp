// The modal-window stack and the skinned message box: panels and foreign input while
// dialogs are open, the box's layout and answers, and its text limits.

#include "../controls/qelControlTestKit.h"
#include "gui/framework/modal/autoModalWindow.h"
#include "framework/qelMessage.h"
#include "gui/framework/modal/qelMessageComposer.h"
#include "gui/framework/modal/qelMessageWrap.h"
#include "qelModalTestKit.h"
#include "gui/qelShippedSkin.h"
#include "gui/skin/qelContrast.h"
#include "support/qelTestLogRecorder.h"

#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

class ModalStack : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "gui", wxPoint(0, 0), wxSize(800, 500));
    gui = new qelFakeMainGUI(frame);
    for (int i = 0; i < 3; ++i) engine.panels.push_back(new qelFakeModulePanel(gui));
    gui->setModalStackEngine(&engine);
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  bool allPanelsEnabled(bool enabled) const {
    for (auto* p : engine.panels)
      if (p->IsThisEnabled() != enabled) return false;
    return true;
  }
  wxFrame* frame = nullptr;
  qelFakeMainGUI* gui = nullptr;
  qelPanelEngine engine;
};

TEST_F(ModalStack, NestedDialogsKeepPanelsDisabledUntilTheLastCloses) {
  wxWindow outer, inner;
  gui->storeModalWindowOnStack(&outer);
  EXPECT_TRUE(allPanelsEnabled(false));
  EXPECT_FALSE(qelModalWindowStack::isForeignInputAllowed());
  gui->storeModalWindowOnStack(&inner);
  gui->removeModalWindowOnStack(&inner);
  EXPECT_TRUE(allPanelsEnabled(false)) << "the outer dialog is still open";
  EXPECT_FALSE(qelModalWindowStack::isForeignInputAllowed());
  gui->removeModalWindowOnStack(&outer);
  EXPECT_TRUE(allPanelsEnabled(true));
  EXPECT_TRUE(qelModalWindowStack::isForeignInputAllowed());
  EXPECT_EQ(gui->modalWindowCount(), 0u);
}

TEST_F(ModalStack, SameWindowTwiceRemovedOnceStaysOnce) {
  wxWindow dialog, stranger;
  gui->storeModalWindowOnStack(&dialog);
  gui->storeModalWindowOnStack(&dialog);
  EXPECT_EQ(engine.panelLookups, 6) << "every store walks the chain";
  gui->removeModalWindowOnStack(&dialog);
  EXPECT_EQ(gui->modalWindowCount(), 1u);
  EXPECT_TRUE(allPanelsEnabled(false));
  gui->removeModalWindowOnStack(&stranger);
  EXPECT_EQ(gui->modalWindowCount(), 1u) << "a window not on the stack changes nothing";
  gui->removeModalWindowOnStack(&dialog);
  EXPECT_TRUE(allPanelsEnabled(true));
}

TEST_F(ModalStack, AutoModalWindowFindsTheStackAboveItsParent) {
  auto* header = new wxPanel(gui);
  {
    autoModalWindow registration;
    wxWindow dialog;
    registration.set(&dialog, header);
    EXPECT_EQ(registration.m_pGUI, gui);
    EXPECT_EQ(gui->modalWindowCount(), 1u);
  }
  EXPECT_EQ(gui->modalWindowCount(), 0u) << "the destructor takes it off";
  autoModalWindow orphan;
  wxWindow dialog;
  orphan.set(&dialog, frame);
  EXPECT_EQ(orphan.m_pGUI, nullptr) << "no main GUI above: no stack";
}

struct LabelCase {
  long style;
  std::vector<std::string> names;
  std::vector<int> xs;  // in a 300 x 100 dialog
  const char* icon;
};

TEST(MessageComposer, LabelsAndIconsFollowTheStyle) {
  const LabelCase cases[] = {
      {wxOK, {"IDS_WXOK"}, {110}, "mb_exclamation"},
      {wxOK | wxYES, {"IDS_WXYES"}, {110}, "mb_question"},
      {wxCANCEL | wxNO, {"IDS_WXNO"}, {110}, "mb_question"},
      // A question: the refusing key left, the affirmative one right, the question icon.
      {wxYES | wxNO, {"IDS_WXNO", "IDS_WXYES"}, {60, 160}, "mb_question"},
      {wxOK | wxCANCEL, {"IDS_WXCANCEL", "IDS_WXOK"}, {60, 160}, "mb_question"},
      {wxOK | wxCANCEL | wxICON_EXCLAMATION, {"IDS_WXCANCEL", "IDS_WXOK"}, {60, 160}, "mb_exclamation"},
      {wxOK | wxICON_QUESTION | wxICON_HAND, {"IDS_WXOK"}, {110}, "mb_error"},
      {wxICON_INFORMATION, {"IDS_WXOK"}, {110}, "mb_exclamation"},  // never a box without a button
  };
  for (const LabelCase& c : cases) {
    const long style = qelMessageComposer::normaliseStyle(c.style);
    const auto labels = qelMessageComposer::labels(style, 300, 100);
    ASSERT_EQ(labels.size(), c.names.size()) << c.style;
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i].name.utf8_string(), c.names[i]) << c.style;
      EXPECT_EQ(labels[i].x, c.xs[i]) << c.style;
      EXPECT_EQ(labels[i].y, 68) << c.style;
    }
    EXPECT_EQ(qelMessageComposer::iconName(style).utf8_string(), c.icon) << c.style;
  }
  EXPECT_EQ(qelMessageComposer::normaliseStyle(wxYES_NO) & wxICON_QUESTION, wxICON_QUESTION);
  EXPECT_EQ(qelMessageComposer::normaliseStyle(wxOK) & wxICON_INFORMATION, wxICON_INFORMATION);
  EXPECT_EQ(qelMessageComposer::refusingAnswer(wxYES_NO), wxNO);
  EXPECT_EQ(qelMessageComposer::refusingAnswer(wxOK), wxCANCEL);
}

// Ten pixels a character: widths are counts.
TEST(MessageWrap, BreaksAtSpacesThenAfterSlashesThenAnywhereButNotBeforeAUnit) {
  const auto tenEach = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
  const struct {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"", 100, ""},
      {"short", 100, "short"},
      {"aaa bbb ccc", 70, "aaa bbb\nccc"},
      {"aaa bbb ccc", 69, "aaa\nbbb\nccc"},
      {"one\n\ntwo three", 50, "one\n\ntwo\nthree"},
      {"see /data/impulses/cabinet.wav", 120, "see\n/data/\nimpulses/\ncabinet.wav"},
      {"abcdefghijklmnopqrstuvwxy", 100, "abcdefghij\nklmnopqrst\nuvwxy"},
      {"a  b", 40, "a  b"},
      // A number keeps its unit on its line, whatever follows the unit.
      {"resample to 48000 Hz, so", 170, "resample to\n48000 Hz, so"},
      {"at -32 dB.", 70, "at\n-32 dB."},
      {"48000 Hz", 50, "48000\nHz"},  // wider than the line: broken as one word is
      {"take 2 Hzx or 2 h", 80, "take 2\nHzx or 2\nh"},  // no unit: broken at the space
  };
  for (const auto& c : cases)
    EXPECT_EQ(qelMessageWrap::wrap(c.text, c.width, tenEach).utf8_string(), c.wrapped) << c.text << " at " << c.width;
}

// The width that breaks no word: the least, the widest word where wider, the most at most;
// wrapped at it, a path stays whole on its own line.
TEST(MessageWrap, TheWidthForWordsBreaksNoWordUpToTheMost) {
  const auto tenEach = [](const wxString& s) { return static_cast<int>(s.length()) * 10; };
  const struct {
    const char* text;
    int least, most, width;
  } cases[] = {
      {"", 100, 500, 100},
      {"short words only", 100, 500, 100},
      {"the folder /a/rather/long/path cannot", 100, 500, 190},
      {"two\nlines/of/it", 50, 500, 110},
      {"the folder /a/rather/long/path cannot", 100, 150, 150},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qelMessageWrap::widthForWords(c.text, c.least, c.most, tenEach), c.width) << c.text;
  const wxString wrapped = qelMessageWrap::wrap("the data folder /a/rather/long/path cannot be written",
                                                qelMessageWrap::widthForWords(
                                                    "the data folder /a/rather/long/path cannot be written", 100, 500,
                                                    tenEach),
                                                tenEach);
  EXPECT_EQ(wrapped.utf8_string(), "the data folder\n/a/rather/long/path\ncannot be written");
}

TEST(MessageComposer, EmptyLinesAdvanceWithoutDrawing) {
  const auto lines = qelMessageComposer::lineTops("first\n\nthird");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, 40);
  EXPECT_EQ(lines[1].first, 96);
  EXPECT_EQ(lines[1].second, "third");
}

TEST_F(ModalStack, DialogSizeAndPictureFollowTheText) {
  qelWriteSkinImage("skins/mb_exclamation.png", 32, 32, wxColour(255, 0, 0));
  qelMessageDialog dialog(gui, wxOK, "Hello\n\nWorld");
  const qelBitmap* picture = dialog.picture();
  ASSERT_NE(picture, nullptr);
  const wxSize size = dialog.GetClientSize();
  EXPECT_EQ(size.x, picture->m_iWidth);
  EXPECT_GT(size.x, 32 + 80);
  EXPECT_GT(size.y, 70);
  uint8_t r, g, b, a;
  ASSERT_TRUE(picture->getPixel(30, 30, r, g, b, a));
  EXPECT_EQ(r, 255) << "the icon stands at (20, 20)";
  EXPECT_EQ(g, 0);
  ASSERT_TRUE(picture->getPixel(picture->m_iWidth - 10, 5, r, g, b, a));
  EXPECT_EQ(r, 255) << "no background image: white";
  EXPECT_EQ(b, 255);
  EXPECT_EQ(gui->modalWindowCount(), 1u) << "the box stands on the stack while it exists";
  EXPECT_TRUE(allPanelsEnabled(false));
}

// A box of a line or two is as tall as its icon beside it, with the same room below as a
// text of many lines has: the icon ends 10 pixels above the 40 of the key strip.
TEST_F(ModalStack, AShortBoxIsAsTallAsItsIcon) {
  qelWriteSkinImage("skins/mb_exclamation.png", 32, 64, wxColour(255, 0, 0));
  const wxSize one = qelMessageDialog(gui, wxOK, "Hi").GetClientSize();
  EXPECT_EQ(one.y, 64 + 70) << "the icon's height, not the line's";
  const wxSize many = qelMessageDialog(gui, wxOK, "1\n2\n3\n4\n5\n6\n7").GetClientSize();
  EXPECT_GT(many.y, 64 + 70) << "seven lines are taller than the icon";
  qelWriteSkinImage("skins/mb_exclamation.png", 32, 8, wxColour(255, 0, 0));
  const wxSize low = qelMessageDialog(gui, wxOK, "Hi").GetClientSize();
  EXPECT_LT(low.y, 64 + 70) << "a low icon leaves the line's height";
  EXPECT_GT(low.y, 8 + 70);
}

// What the X server holds of a shown top-level window: its size, and the least and largest
// sizes it asks the window manager for (a window manager honours them; without one the
// server keeps the size the toolkit configured).
struct ServerWindow {
  int width = 0, height = 0;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

ServerWindow serverWindowOf(wxWindow& window) {
  ServerWindow w;
  GdkWindow* gdk = gtk_widget_get_window(window.GetHandle());
  if (gdk == nullptr) return w;
  gint x = 0, y = 0;
  gdk_window_get_geometry(gdk, &x, &y, &w.width, &w.height);
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), &hints, &supplied)) {
    if (hints.flags & PMinSize) w.minWidth = hints.min_width, w.minHeight = hints.min_height;
    if (hints.flags & PMaxSize) w.maxWidth = hints.max_width, w.maxHeight = hints.max_height;
  }
  return w;
}

TEST_F(ModalStack, TheShownBoxTakesThePicturesSizeOnTheServer) {
  // A box of one word and one of many lines: each window as large as its picture, and
  // asking the window manager for exactly that size (a 1 x 1 request made a window
  // manager show the box as an invisible modal window that blocked the program).
  for (const char* text : {"Hi", "Do you wish the delete the current bank from disk?\nThis cannot be undone!\n\n"
                                  "A third line\nand a fourth, somewhat longer than the others are"}) {
    qelMessageDialog dialog(gui, wxYES_NO | wxICON_QUESTION, text);
    EXPECT_EQ(dialog.GetTitle().utf8_string(), qelMessageTitle()) << "the caption a window manager shows";
    const wxSize picture(dialog.picture()->m_iWidth, dialog.picture()->m_iHeight);
    dialog.Show();
    ServerWindow shown;
    for (int i = 0; i < 100 && shown.width != picture.x; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      wxMilliSleep(10);
      shown = serverWindowOf(dialog);
    }
    EXPECT_EQ(shown.width, picture.x) << text;
    EXPECT_EQ(shown.height, picture.y) << text;
    EXPECT_EQ(shown.minWidth, picture.x) << text;
    EXPECT_EQ(shown.minHeight, picture.y) << text;
    EXPECT_EQ(shown.maxWidth, picture.x) << text;
    EXPECT_EQ(shown.maxHeight, picture.y) << text;
    dialog.Hide();
  }
}

// The answer keys of the shipped box read: the white labels against what the box draws
// under them, for the bank's delete question, an error and a two-key box, with one line
// and with several (the keys' row moves down with the text). Each label is drawn twice,
// once with its text and once blank, so the ink is measured on its own background.
TEST_F(ModalStack, TheAnswerKeysReadOnTheShippedBox) {
  // The shipped pictures only: the layouts stay out of the toolkit's resources.
  std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  const struct {
    long style;
    const char* text;
  } boxes[] = {
      {wxYES_NO | wxICON_QUESTION, "Do you wish the delete the current bank from disk?\nThis cannot be undone!"},
      {wxOK | wxICON_HAND, "File is corrupt."},
      {wxOK | wxCANCEL, "Go on?\n\nA third line\nand a fourth, somewhat longer than the others"},
  };
  int keys = 0;
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.text);
    qelMessageDialog dialog(gui, box.style, box.text);
    for (qelStaticText* label : dialog.buttonLabels()) {
      SCOPED_TRACE(label->m_sText.utf8_string());
      ++keys;
      ASSERT_TRUE(label->composeIfDirty());
      const qelBitmap inked(*label->m_pComposition);
      const wxString text = label->m_sText;
      label->setLabel(" ");
      ASSERT_TRUE(label->composeIfDirty());
      const qelBitmap& blank = *label->m_pComposition;
      std::vector<double> contrasts;
      for (int y = 0; y < inked.m_iHeight; ++y)
        for (int x = 0; x < inked.m_iWidth; ++x) {
          uint8_t r, g, b, a, br, bg, bb, ba;
          inked.getPixel(x, y, r, g, b, a);
          blank.getPixel(x, y, br, bg, bb, ba);
          if (r != br || g != bg || b != bb) contrasts.push_back(qelContrastRatio(wxColour(r, g, b), wxColour(br, bg, bb)));
        }
      ASSERT_GT(contrasts.size(), 20u) << "the label draws its text";
      std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
      EXPECT_GE(contrasts[contrasts.size() / 10], kQelMinTextContrast);
      label->setLabel(text);
    }
  }
  EXPECT_EQ(keys, 5);
}

TEST_F(ModalStack, AnswersAreTheBitsOfThePressedLabel) {
  const std::pair<std::string, int> cases[] = {{"Yes", wxYES}, {"No", wxNO}};
  for (const auto& [label, answer] : cases) {
    qelAnswerNextMessage(label);
    EXPECT_EQ(qelModalWindowStack::qelMessage(gui, wxYES_NO, "Delete %s?", "it"), answer) << label;
  }
  const std::pair<std::string, int> okCancel[] = {{"Ok", wxOK}, {"Cancel", wxCANCEL}};
  for (const auto& [label, answer] : okCancel) {
    qelAnswerNextMessage(label);
    EXPECT_EQ(qelModalWindowStack::qelMessage(gui, wxOK | wxCANCEL, "Go on?"), answer) << label;
  }
  EXPECT_EQ(gui->modalWindowCount(), 0u);
  EXPECT_TRUE(allPanelsEnabled(true));
}

TEST_F(ModalStack, ABoxEndedWithoutAButtonRefuses) {
  qelTestLogRecorder log;
  qelAnswerNextMessage("none");
  EXPECT_EQ(qelModalWindowStack::qelMessage(gui, wxYES_NO, "Sure?"), wxNO);
  EXPECT_TRUE(log.hasMessage("(Return zero. Not possible)", QEL_LOG_ERROR));
  qelAnswerNextMessage("none");
  EXPECT_EQ(qelModalWindowStack::qelMessage(gui, wxOK, "Note"), wxCANCEL);
}

TEST_F(ModalStack, EscapeClosesTheBoxWithTheRefusingAnswer) {
  const std::pair<long, int> cases[] = {{wxYES_NO, wxNO}, {wxOK, wxCANCEL}, {wxOK | wxCANCEL, wxCANCEL}};
  for (const auto& [style, refused] : cases) {
    std::function<void()> escape;
    escape = [&escape]() {
      qelMessageDialog* d = qelOpenMessageDialog();
      if (d == nullptr) {
        wxTheApp->CallAfter(escape);
        return;
      }
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = WXK_ESCAPE;
      d->GetEventHandler()->ProcessEvent(key);
    };
    wxTheApp->CallAfter(escape);
    EXPECT_EQ(qelModalWindowStack::qelMessage(gui, style, "Sure?"), refused) << style;
  }
}

TEST_F(ModalStack, LongTextIsCutTo1022Characters) {
  qelTestLogRecorder log;
  qelAnswerNextMessage("Ok");
  const std::string text(1500, 'x');
  EXPECT_EQ(qelModalWindowStack::qelMessage(gui, wxOK, "%s", text.c_str()), wxOK);
  EXPECT_TRUE(log.hasMessage("&quot;" + std::string(1022, 'x') + "&quot;", QEL_LOG_STATUS) ||
              log.hasMessage("\"" + std::string(1022, 'x') + "\"", QEL_LOG_STATUS));
}

TEST_F(ModalStack, ComposedTextIsShownVerbatim) {
  qelTestLogRecorder log;
  qelAnswerNextMessage("Ok");
  EXPECT_EQ(qelModalWindowStack::qelMessageText(gui, wxOK, "100%s done %d"), wxOK);
  EXPECT_TRUE(log.hasMessage("\"100%s done %d\"", QEL_LOG_STATUS) ||
              log.hasMessage("&quot;100%s done %d&quot;", QEL_LOG_STATUS));
}

}  // namespace
