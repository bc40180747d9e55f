// The press protocol, the release timer, the MIDI learn menu and the value tip.

#include "gui/controls/qelControl.h"

#include "framework/qelControlCallback.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/qelSafeFormat.h"
#include "gui/controls/qelTipWindow.h"
#include "gui/framework/qelPopupMenu.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

namespace {
// The empty mouse event the protocol replays for lost releases and timers.
wxMouseEvent emptyMouseEvent() { return wxMouseEvent(wxEVT_NULL); }
}  // namespace

void qelControl::OnLDown(wxMouseEvent& event) {
  QEL_SCOPE("qelControl::OnLDown");
  if (m_bMouseDown) {
    // The release of the previous press was lost: end that press first.
    wxFocusEvent lost(wxEVT_NULL);
    // Runs the whole ending, with the subclass hook, the listener's mouse-up and the tip, so downs
    // and ups stay paired for the listener.
    OnLostFocus(lost);
  }
  // Holding the focus lets a later loss of it end the press.
  SetFocus();
  m_bMouseDown = true;
  // The listener hears of the press before the subclass acts and of the release after it, so value
  // changes fall inside the gesture.
  if (m_pCallback) m_pCallback->OnControlMouseDown();
  OnLDownControl(event);
  // Capturing twice is an error in wxWidgets, hence the check.
  if (m_bCaptureMouse && !HasCapture()) CaptureMouse();
}

void qelControl::OnLUp(wxMouseEvent& event) {
  QEL_SCOPE("qelControl::OnLUp");
  // Makes a second release harmless. With a 500 ms delay, a button held for 800 ms is released by
  // the timer at 500 and the real release finds no press; let go after 100 ms, it is the timer
  // that finds none.
  if (!m_bMouseDown) {
    QEL_LOG(QEL_LOG_VERBOSE, "Mouse was not clicked");
    return;
  }
  OnLUpControl(event);
  if (m_pCallback) m_pCallback->OnControlMouseUp();
  if (m_bCaptureMouse) {
    // After a lost capture there is no holder, and releasing without one would be an error.
    if (wxWindow* holder = GetCapture()) holder->ReleaseMouse();
  }
  // Cleared after the hooks, so they still see the press they are ending.
  m_bMouseDown = false;
  closeTipIfOutside();
}

void qelControl::closeTipIfOutside() {
  // Uses the last known pointer, because replayed releases carry no position. The edges count as
  // inside: with a width of 40, x = 40 keeps the tip and 41 closes it.
  if (m_curMouse.x < 0 || m_curMouse.x > m_iWidth || m_curMouse.y < 0 || m_curMouse.y > m_iHeight) closeValueTip();
}

void qelControl::OnMotion(wxMouseEvent& event) {
  if (m_bMouseDown && !event.LeftIsDown()) {
    // Normal for a control that does not hold the pointer (the drop-down): the button was
    // let go outside it.
    QEL_LOG(QEL_LOG_VERBOSE, "Missing a mouse up event. Forcing...");
    wxMouseEvent up = emptyMouseEvent();
    // Ends the press before the motion is handled, so the subclass does not take this motion for a
    // drag.
    OnLUp(up);
  }
  m_curMouse = event.GetPosition();
  if (m_pCallback) m_pCallback->OnControlMotion();
  OnMotionControl(event);
  // Updated after the hook, which can therefore read the step as m_curMouse minus m_prevMouse:
  // from x = 10 to 13 it is 3.
  m_prevMouse = m_curMouse;
  showValueTip();
}

void qelControl::OnEnter(wxMouseEvent& event) { m_curMouse = event.GetPosition(); }

void qelControl::OnLeave(wxMouseEvent& event) {
  m_curMouse = event.GetPosition();
  // A drag that leaves the control keeps its tip.
  if (!m_bMouseDown) closeValueTip();
  OnLeaveControl(event);
}

void qelControl::OnLostFocus(wxFocusEvent& event) {
  QEL_SCOPE("qelControl::OnLostFocus");
  OnLostFocusControl(event);
  // Only a press ends here; a control that loses the focus unpressed has no release to miss.
  if (m_bMouseDown) {
    wxMouseEvent up = emptyMouseEvent();
    OnLUp(up);
  }
  closeValueTip();
  // Lets the toolkit's own focus handling run as well.
  event.Skip();
}

void qelControl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The toolkit took the capture away (another grab): the press ends as a lost release.
  wxMouseEvent up = emptyMouseEvent();
  OnLUp(up);
}

void qelControl::OnDoubleClick(wxMouseEvent& event) {
  QEL_SCOPE("qelControl::OnDoubleClick");
  // Starts no press by itself; a subclass that wants one calls OnLDown from its hook.
  OnDoubleClickControl(event);
}

void qelControl::startReleaseTimer(int ms) {
  // One timer at most: a new press replaces the old timer, so an earlier press cannot cut the new
  // one short. A negative delay only cancels.
  m_pReleaseTimer.reset();
  if (ms < 0) return;
  m_pReleaseTimer = std::make_unique<wxTimer>(this, kReleaseTimerId);
  if (!m_pReleaseTimer->StartOnce(ms)) QEL_LOG(QEL_LOG_ERROR, "Could not start timer");
}

void qelControl::OnTimerLButUp(wxTimerEvent&) {
  QEL_SCOPE("qelControl::OnTimerLButUp");
  m_pReleaseTimer.reset();
  wxMouseEvent up = emptyMouseEvent();
  OnLUp(up);
}

void qelControl::OnMouseWheel(wxMouseEvent& event) {
  // A wheel turn the control does not use goes to the parent.
  if (!OnMouseWheelControl(event) && GetParent()) GetParent()->GetEventHandler()->ProcessEvent(event);
}

void qelControl::OnRDown(wxMouseEvent& event) {
  closeValueTip();
  if (!handlesRightClick()) {
    if (m_bMidiLearnOffered && m_bMidiAware) {
      auto* menu = new wxMenu;
      menu->Append(XRCID("IDS_QEL_CONTROL_MIDI_LEARN"), wxGetTranslation("Midi learn..."), wxString());
      menu->Append(XRCID("IDS_QEL_CONTROL_MIDI_CLEAR"), wxGetTranslation("Midi clear"), wxString());
      // Recorded before the menu opens, so that the handler of the chosen entry can fetch it with
      // takeMenuControl.
      menuControl() = this;
      qelPopupMenu::showPopupMenu(this, menu);
    } else if (wxWindow* parent = GetParent()) {
      // The panel's own right-click behaviour, at the parent's coordinates.
      event.SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
      parent->GetEventHandler()->ProcessEvent(event);
    }
  }
  // Runs in every case, also after the menu was shown or the parent was given the click.
  OnRDownControl(event);
}

void qelControl::setTipFormat(const wxString& format, bool now) {
  m_sToolTip = format;
  if (now) showValueTip();
}

wxString qelControl::tipText() const { return qelSafeFormat(m_sToolTip, getValue(), m_sUnit); }

void qelControl::drawTextLines(wxDC& dc, const wxString& text, int x, int y, int lineHeight) {
  int k = 0;
  size_t from = 0;
  // Each pass draws the text up to a line break; the rest follows after the loop, so text without
  // a break is drawn once. With y = 4 and a line height of 12, "a\nb" is drawn at 4 and 16.
  for (size_t nl = text.find('\n'); nl != wxString::npos; nl = text.find('\n', from)) {
    dc.DrawText(text.Mid(from, nl - from), x, y + k * lineHeight);
    ++k;
    from = nl + 1;
  }
  dc.DrawText(text.Mid(from), x, y + k * lineHeight);
}

void qelControl::showValueTip() {
  std::lock_guard<std::recursive_mutex> hold(qelTipWindow::lock());
  if (m_sToolTip.empty()) {
    closeValueTip();
    return;
  }
  const wxString text = tipText();
  // The text must be measured before the tip's bitmap can be sized, so a 1 x 1 bitmap serves the
  // measuring context.
  qelBitmap scratch(1, 1);
  qelMemoryDC measure(&scratch);
  measure.SetFont(*m_pFontBunch->getFont(12, false));
  wxCoord textWidth = 0;
  wxCoord textHeight = 0;
  measure.GetMultiLineTextExtent(text, &textWidth, &textHeight);
  measure.selectBitmap(nullptr);

  // Set 25 pixels to the right, so the tip does not lie under the pointer.
  const wxPoint position = ClientToScreen(m_curMouse) + wxPoint(25, 0);
  // The 8 extra pixels are a margin of 4 on each side, matching the text origin (4, 4): a text of
  // 50 x 24 gets a 58 x 32 image.
  auto* image = new qelBitmap(textWidth + 8, textHeight + 8);
  image->tintRect(*wxWHITE, 0, 0, 10000, 10000, 1.0f);
  image->drawBorder(*wxBLACK);
  {
    // The block ends this context before the image is handed to the tip window.
    qelMemoryDC dc(image);
    dc.SetFont(*m_pFontBunch->getFont(12, false));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    drawTextLines(dc, text, 4, 4, 12);
  }
  // A reference to the shared pointer, so a new tip assigned below becomes the one every control
  // sees.
  qelTipWindow*& tip = qelTipWindow::current();
  if (tip)
    tip->setBitmap(image, position, true, this);
  else
    tip = new qelTipWindow(this, image, position, this);
}

void qelControl::closeValueTip() {
  std::lock_guard<std::recursive_mutex> hold(qelTipWindow::lock());
  qelTipWindow*& tip = qelTipWindow::current();
  if (!tip) return;
  tip->Close();
  // Cleared at once, as a closed window may be destroyed later and must not be reached through
  // this pointer.
  tip = nullptr;
}
