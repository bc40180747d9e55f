// The hover frame of the push buttons and labels that draw one: painted only while a
// pointer lies over the control. A display without any pointer (a headless Wayland seat)
// paints the control plainly and never asks where a pointer is.

#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticText.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

#include <wx/dcmemory.h>

#include <functional>

namespace {

class HoverPaint : public qelControlWindowTest {};

// Paints the control's overlay onto a blue bitmap of its size: true when it drew there.
bool paintsAFrame(qelControl& control) {
  wxBitmap target(control.m_iWidth, control.m_iHeight, 24);
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    control.OnPaintDC(dc);
  }
  const wxImage image = target.ConvertToImage();
  return !(image.GetRed(0, 0) == 0 && image.GetGreen(0, 0) == 0 && image.GetBlue(0, 0) == 255);
}

struct Hover {
  const char* name;
  bool pointerPresent;
  wxPoint client;  // the scripted pointer, in the control's client coordinates
  bool framed;
};

const Hover kHovers[] = {
    {"a pointer over the control", true, wxPoint(2, 2), true},
    {"a pointer beside it", true, wxPoint(-5, 2), false},
    {"a pointer below it", true, wxPoint(2, 40), false},
    // The last scripted place lies over the control: a handler that asked anyway would frame it.
    {"no pointer at all", false, wxPoint(2, 2), false},
};

TEST_F(HoverPaint, TheFrameFollowsThePointerAndAPointerlessDisplayPaintsPlainly) {
  qelWriteSkinImage("sk/pushbutton_off_1.png", 6, 4, wxColour(200, 0, 0));
  qelWriteSkinImage("sk/pushbutton_on_1.png", 6, 4, wxColour(0, 200, 0));
  const std::pair<const char*, std::function<qelControl*()>> controls[] = {
      {"push button",
       [this] {
         auto* b = new qelPushButton(panel, 1, wxPoint(20, 20), wxSize(6, 4));
         b->setSkinPath("sk");
         b->setType(1);
         b->m_bHoveringSquare = true;
         return b;
       }},
      {"label",
       [this] {
         auto* label = new qelStaticText(panel, wxID_ANY, wxPoint(60, 20), wxSize(60, 20));
         label->SetForegroundColour(*wxWHITE);
         label->SetBackgroundColour(*wxBLACK);
         label->setLabel("Gain");
         label->m_bHoverHighlight = true;
         return label;
       }},
  };
  qelScriptedInput input;
  for (const auto& [kind, make] : controls) {
    qelControl* control = make();
    ASSERT_TRUE(control->composeIfDirty()) << kind;
    for (const Hover& h : kHovers) {
      SCOPED_TRACE(std::string(kind) + ", " + h.name);
      input.pointerPresent = h.pointerPresent;
      input.pointer = control->ClientToScreen(h.client);
      EXPECT_EQ(paintsAFrame(*control), h.framed);
      // A real paint event runs the same handler after the composition.
      control->Refresh();
      control->Update();
    }
  }
}

TEST_F(HoverPaint, AStateWithoutAPointerIsOverNothing) {
  const qelInputState& toolkit = qelInputState::get();
  // Under the tests' X server there is a pointer; its position is on the screen.
  ASSERT_TRUE(toolkit.hasPointer());
  const wxPoint p = toolkit.pointerOnScreen();
  EXPECT_GE(p.x, 0);
  EXPECT_GE(p.y, 0);
  // A state without a pointer is never over anything, wherever the window is.
  qelScriptedInput none;
  none.pointerPresent = false;
  none.pointer = panel->ClientToScreen(wxPoint(1, 1));
  EXPECT_FALSE(qelInputState::get().pointerOver(*panel, 750, 256));
  none.pointerPresent = true;
  EXPECT_TRUE(qelInputState::get().pointerOver(*panel, 750, 256));
}

}  // namespace
