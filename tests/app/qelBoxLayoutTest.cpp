// Every box the program shows is drawn whole, in the plain box and in the skinned one of
// the chain header alike: each key stands inside the box's key strip, clear of the text,
// beside the other keys and no narrower than its label. Read from what the shown box
// really lays out (its children's rectangles once the display has shown and sized it),
// for every style the program names, with a short text, the chain header's note about an
// empty name and a long text of several lines; the icon stands clear of the key strip.

#include "qelBoxTestKit.h"
#include "gui/framework/modal/qelMessageComposer.h"
#include "gui/qelShippedSkin.h"
#include "gui/skin/qelBitmap.h"
#include "platform/qelProduct.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kTexts[] = {
    "Go on?",
    "A name cannot be empty: program 0 keeps its name \"Plain\". Nothing was stored.",
    "The audio device was lost: the audio server stopped or the device was removed.\n\n"
    "Yes: try the same devices again.\nNo: choose the audio devices.\n"
    "Cancel: stay without audio (File > Audio devices chooses them later).",
};

// A box's layout as the display shows it, in the box's client coordinates: the client
// area, the key strip, the text and the keys, and the width each key's label needs.
struct Shown {
  int expectedKeys = 0;
  wxRect client;
  wxRect keyStrip;
  std::vector<wxRect> texts;
  std::vector<wxRect> icons;
  std::vector<wxRect> keys;
  std::vector<int> labelWidths;
};

std::string rectText(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// The rectangle of a child in the box's client coordinates.
wxRect inBox(wxWindow& box, wxWindow& child) {
  wxRect r = child.GetScreenRect();
  r.SetPosition(box.ScreenToClient(r.GetPosition()));
  return r;
}

// Lets the display show, map and size the box, as a user first sees it.
void settle(wxWindow& box) {
  for (int i = 0; i < 100 && !box.IsShownOnScreen(); ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

// The skinned box: at most two keys, the affirmative one (Yes or OK) and the refusing one
// (No or Cancel), in the background's strip; its text is in its picture.
Shown showSkinned(qelFakeMainGUI* gui, int32_t style, const char* text) {
  Shown shown;
  shown.expectedKeys = 1 + ((style & (kQelAnswerNo | kQelAnswerCancel)) != 0 ? 1 : 0);
  qelAnswerNextMessage("none", [&](qelMessageDialog& d) {
    settle(d);
    shown.client = wxRect(d.GetClientSize());
    shown.keyStrip = qelMessageComposer::keyStrip(shown.client.width, shown.client.height);
    shown.texts.push_back(d.textArea());
    if (!d.iconArea().IsEmpty()) shown.icons.push_back(d.iconArea());
    for (qelStaticText* label : d.buttonLabels()) {
      shown.keys.push_back(inBox(d, *label));
      shown.labelWidths.push_back(label->m_iTextWidth);
    }
  });
  qelModalWindowStack::qelMessageText(gui, style, wxString::FromUTF8(text));
  return shown;
}

// The plain box: Yes, No and Cancel as named, OK where it asks neither Yes nor No, in the
// row below its text and icon.
Shown showPlain(qelFakeMainGUI*, int32_t style, const char* text) {
  Shown shown;
  shown.expectedKeys = (style & (kQelAnswerYes | kQelAnswerNo)) == 0 ? 1 : 0;
  for (int32_t key : {kQelAnswerYes, kQelAnswerNo, kQelAnswerCancel}) shown.expectedKeys += (style & key) != 0;
  qelInspectNextPlainBox([&](wxGenericMessageDialog& d) {
    settle(d);
    shown.client = wxRect(d.GetClientSize());
    std::vector<wxStaticText*> texts;
    std::vector<wxStaticBitmap*> icons;
    std::vector<wxButton*> buttons;
    qelCollectWindows(&d, texts);
    qelCollectWindows(&d, icons);
    qelCollectWindows(&d, buttons);
    int top = 0;
    for (wxStaticText* t : texts) {
      if (t->GetLabel().empty()) continue;
      shown.texts.push_back(inBox(d, *t));
      top = std::max(top, shown.texts.back().GetBottom() + 1);
    }
    for (wxStaticBitmap* icon : icons) {
      shown.icons.push_back(inBox(d, *icon));
      top = std::max(top, shown.icons.back().GetBottom() + 1);
    }
    shown.keyStrip = wxRect(0, top, shown.client.width, shown.client.height - top);
    for (wxButton* b : buttons) {
      shown.keys.push_back(inBox(d, *b));
      shown.labelWidths.push_back(b->GetTextExtent(b->GetLabel()).x);
    }
  });
  qelMessage(style, "%s", text);
  return shown;
}

// Every key inside the strip and the box, clear of the text and of the other keys, and as
// wide as its label; the icon inside the box and clear of the strip, however short the text.
void expectWhole(const Shown& box) {
  EXPECT_EQ(static_cast<int>(box.keys.size()), box.expectedKeys) << "keys";
  EXPECT_FALSE(box.texts.empty()) << "the box shows its text";
  EXPECT_EQ(box.icons.size(), 1u) << "the box shows its icon";
  for (const wxRect& icon : box.icons) {
    SCOPED_TRACE("icon at " + rectText(icon));
    EXPECT_TRUE(box.client.Contains(icon)) << "outside the box " << rectText(box.client);
    EXPECT_FALSE(icon.Intersects(box.keyStrip)) << "over the key strip " << rectText(box.keyStrip);
  }
  for (size_t i = 0; i < box.keys.size(); ++i) {
    const wxRect& key = box.keys[i];
    SCOPED_TRACE("key " + std::to_string(i) + " at " + rectText(key));
    EXPECT_TRUE(box.keyStrip.Contains(key)) << "outside the key strip " << rectText(box.keyStrip);
    EXPECT_TRUE(box.client.Contains(key)) << "outside the box " << rectText(box.client);
    for (const wxRect& text : box.texts) EXPECT_FALSE(key.Intersects(text)) << "over the text at " << rectText(text);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(key.Intersects(box.keys[j])) << "over key " << j;
    EXPECT_GE(key.width, box.labelWidths[i]) << "narrower than its label";
  }
}

class BoxLayout : public qelBoxTest {
 protected:
  void SetUp() override {
    qelBoxTest::SetUp();
    if (IsSkipped()) return;
    // The shipped pictures (the key strip is the background's) and the program's caption,
    // which sets the least width of a box.
    std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
    title = qelMessageTitle();
    qelMessageSetTitle(qelProduct::kProductName);
  }
  void TearDown() override {
    qelMessageSetTitle(title);
    qelBoxTest::TearDown();
  }
  void expectEveryBoxWhole(const std::function<Shown(qelFakeMainGUI*, int32_t, const char*)>& show) {
    for (int32_t style : kQelBoxStyles)
      for (const char* text : kTexts) {
        SCOPED_TRACE("style " + std::to_string(style) + ": " + text);
        expectWhole(show(gui, style, text));
      }
  }
  std::string title;
};

// The skinned box's key strip is the dark band along the bottom of its background, which
// the box shows at half its size.
TEST_F(BoxLayout, TheSkinnedBoxsKeyStripIsItsBackgroundsDarkBand) {
  const qelBitmap background(wxString::FromUTF8(qelShippedSkinDir() + "/mb_background.jpg"), wxBITMAP_TYPE_ANY);
  ASSERT_TRUE(background.isUsable());
  int dark = 0;
  for (int y = background.m_iHeight - 1; y >= 0; --y) {
    uint8_t r, g, b, a;
    ASSERT_TRUE(background.getPixel(background.m_iWidth / 2, y, r, g, b, a));
    if ((r + g + b) / 3 >= 150) break;
    ++dark;
  }
  EXPECT_EQ(dark, 2 * qelMessageComposer::kKeyStripHeight);
}

TEST_F(BoxLayout, TheSkinnedBoxDrawsEveryKeyInItsStripBesideTheText) { expectEveryBoxWhole(showSkinned); }

TEST_F(BoxLayout, ThePlainBoxDrawsEveryKeyInItsStripBesideTheText) { expectEveryBoxWhole(showPlain); }

}  // namespace
