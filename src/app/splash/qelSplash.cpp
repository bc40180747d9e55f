#include "app/splash/qelSplash.h"

#include "app/splash/qelSplashText.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>

qelSplash* g_pQelSplash = nullptr;

namespace {
constexpr int kTimerId = 100;
constexpr int kLineHeight = 12;

bool isDialogOpen() {
  if (qelMessageIsShowing()) return true;
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShown() && dynamic_cast<wxDialog*>(w)) return true;
  return false;
}
}  // namespace

wxBEGIN_EVENT_TABLE(qelSplash, wxFrame)
  EVT_PAINT(qelSplash::OnPaint)
  EVT_ERASE_BACKGROUND(qelSplash::OnEraseBackground)
  EVT_TIMER(kTimerId, qelSplash::OnTimer)
  EVT_ACTIVATE(qelSplash::OnActivate)
  EVT_LEFT_DOWN(qelSplash::OnLeftDown)
  EVT_CLOSE(qelSplash::OnClose)
wxEND_EVENT_TABLE()

qelSplash::qelSplash(wxWindow* parent, const wxString& imagePath, int showParentMs, int closeMs)
    : wxFrame(parent, wxID_ANY, "Splash", wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR),
      m_pParent(parent),
      m_iShowParentMs(showParentMs),
      m_textColour(*wxBLACK),
      m_iCloseMs(closeMs) {
  g_pQelSplash = this;
  m_pFonts = std::make_unique<qelFontBunch>(wxString());
  m_pImage = std::make_unique<qelBitmap>(imagePath, wxBITMAP_TYPE_ANY);
  if (!m_pImage->isUsable()) {
    release();
    wxTheApp->ScheduleForDestruction(this);
  } else {
    m_textColour = qelSplashText::textColour(*m_pImage);
    m_iWidth = m_pImage->m_iWidth;
    m_iHeight = m_pImage->m_iHeight;
  }
  m_pCanvas = std::make_unique<qelBitmap>(m_iWidth, m_iHeight);
  {
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    dc.SetFont(*m_pFonts->getFont(kLineHeight, false));
    m_fCharacterWidth = dc.GetTextExtent("abcdABCD,.Pp+-Ii").GetWidth() * 0.0625f;
  }
  SetClientSize(m_iWidth, m_iHeight);
  CentreOnScreen();
  m_pStopWatch = std::make_unique<wxStopWatch>();
  m_pTimer = std::make_unique<wxTimer>(this, kTimerId);
  if (!m_pTimer->Start(100)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not start timer");
    release();
    wxTheApp->ScheduleForDestruction(this);
  } else {
    QEL_LOG(QEL_LOG_STATUS, "Started timer");
  }
  // Escape closes it as a click does. A frame without a child window gets no keys on
  // GTK, so a one-pixel child on the frame's black corner holds the keyboard.
  qelDialogEscape::attach(*this);
  // The frame's own sizing would stretch a lone child over the picture: it lays out nothing.
  auto* keys = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE);
  keys->SetBackgroundColour(*wxBLACK);
  Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
  Show();
  keys->SetFocus();
  raiseUnlessDialogOpen();
  refreshNow();
}

qelSplash::~qelSplash() {
  if (m_pTimer) m_pTimer->Stop();
  if (m_iShowParentMs >= 0) showParentOnce();
  if (g_pQelSplash == this) g_pQelSplash = nullptr;
  QEL_LOG(QEL_LOG_STATUS, "Splash dtor");
}

// A newer splash (the about box over the start-up splash) may hold the pointer by now;
// it stays with that one.
void qelSplash::release() {
  if (g_pQelSplash == this) g_pQelSplash = nullptr;
  m_bReleased = true;
}

void qelSplash::showParentOnce() {
  if (m_pParent) m_pParent->Show();
  m_iShowParentMs = -1;
}

int qelSplash::wrapLimit() const {
  if (m_iWidth <= 0 || m_fCharacterWidth <= 0.0f) return 0;
  return static_cast<int>((m_iWidth * 0.85f - 10.0f) / m_fCharacterWidth);
}

void qelSplash::addLine(const std::string& text) {
  if (m_lines.size() >= kMaxLines) m_lines.erase(m_lines.begin());
  for (auto& line : qelSplashText::wrap(text, m_iWidth <= 0 ? 0 : wrapLimit())) m_lines.push_back(std::move(line));
  raiseUnlessDialogOpen();
  refreshNow();
}

void qelSplash::replaceLastLine(const std::string& text) {
  if (!m_lines.empty()) m_lines.pop_back();
  m_lines.push_back(text);
  raiseUnlessDialogOpen();
  refreshNow();
}

void qelSplash::raiseUnlessDialogOpen() {
  // A released splash only waits for its destruction: raising it would take the focus
  // from whatever window holds it now (another program's splash raises itself back, and
  // the two would trade the focus and repaint for as long as this one lived).
  if (m_bReleased) return;
  // A newer splash (the about box over the start-up splash) is the one kept on top.
  const bool dialog = isDialogOpen() || (g_pQelSplash && g_pQelSplash != this);
  if (staysOnTop() == dialog) {
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(dialog ? style & ~wxSTAY_ON_TOP : style | wxSTAY_ON_TOP);
  }
  if (!dialog) Raise();
}

void qelSplash::refreshNow() {
  Refresh(false);
  Update();
}

void qelSplash::compose() {
  m_pCanvas->pasteAt(m_pImage.get(), 0, 0, m_iWidth, m_iHeight);
  qelMemoryDC dc(m_pCanvas.get());
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, m_iWidth, m_iHeight);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(m_textColour);
  int y = m_iHeight - 5;
  for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
    const qelSplashText::LineStyle style = qelSplashText::lineStyle(*it);
    dc.SetFont(*m_pFonts->getFont(style.pixelHeight, style.bold));
    const wxString text = wxString::FromUTF8(style.text);
    const wxSize extent = dc.GetTextExtent(text);
    y -= extent.GetHeight();
    if (y <= 0) break;
    dc.DrawText(text, m_iWidth - extent.GetWidth() - 10, y);
  }
}

void qelSplash::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_iWidth <= 0 || m_iHeight <= 0) return;
  compose();
  dc.DrawBitmap(m_pCanvas->toWxBitmap(), 0, 0);
}

void qelSplash::OnTimer(wxTimerEvent&) {
  if (m_bReleased) {
    QEL_LOG(QEL_LOG_VERBOSE, "g_pQelSplash == NULL");
    return;
  }
  raiseUnlessDialogOpen();
  const long t = m_pStopWatch->Time();
  if (t > m_iCloseMs) m_bClosing = true;
  if (m_iShowParentMs >= 0 && t >= m_iShowParentMs) showParentOnce();
  if (m_bClosing) {
    m_pTimer->Stop();
    release();
    // Its destruction waits for the event loop's idle time, which a busy loop may not
    // reach for a while: off the screen now, it takes no focus and needs no repaint.
    Hide();
    wxTheApp->ScheduleForDestruction(this);
  }
}

void qelSplash::OnActivate(wxActivateEvent& event) {
  if (!event.GetActive()) raiseUnlessDialogOpen();
  event.Skip();
}

void qelSplash::OnLeftDown(wxMouseEvent&) { Close(); }

void qelSplash::OnClose(wxCloseEvent&) {
  release();
  Hide();
  wxTheApp->ScheduleForDestruction(this);
}
