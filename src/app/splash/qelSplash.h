#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

class qelBitmap;
class qelFontBunch;
class wxStopWatch;

// The borderless start-up window: the splash image with a growing column of
// status lines, shows its parent after a first delay and closes itself after
// a second, or at a click or Escape. Made on the heap; it destroys itself.
class qelSplash : public wxFrame {
 public:
  static constexpr size_t kMaxLines = 32;

  qelSplash(wxWindow* parent, const wxString& imagePath, int showParentMs, int closeMs);
  ~qelSplash() override;

  void addLine(const std::string& text);
  void replaceLastLine(const std::string& text);

  const std::vector<std::string>& lines() const { return m_lines; }
  const wxColour& textColour() const { return m_textColour; }
  float characterWidth() const { return m_fCharacterWidth; }
  // Characters per line before a text wraps.
  int wrapLimit() const;
  // Raises the splash and keeps it on top, except while a dialog or message box is
  // open: then it gives up its place on top, so it never covers what the user must answer.
  // A released splash (closed, waiting for its destruction) is left where it is.
  void raiseUnlessDialogOpen();
  bool staysOnTop() const { return HasFlag(wxSTAY_ON_TOP); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnTimer(wxTimerEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnClose(wxCloseEvent& event);
  void showParentOnce();
  // Leaves the process-wide pointer (when it is still this splash) and stops ticking.
  void release();
  void compose();
  void refreshNow();

  wxWindow* m_pParent;
  int m_iShowParentMs;
  std::unique_ptr<qelBitmap> m_pImage;
  std::unique_ptr<qelBitmap> m_pCanvas;
  std::unique_ptr<wxTimer> m_pTimer;
  std::unique_ptr<wxStopWatch> m_pStopWatch;
  std::unique_ptr<qelFontBunch> m_pFonts;
  std::vector<std::string> m_lines;
  wxColour m_textColour;
  int m_iCloseMs;
  bool m_bClosing = false;
  bool m_bReleased = false;
  int m_iWidth = 0;
  int m_iHeight = 0;
  float m_fCharacterWidth = 0.0f;

  wxDECLARE_EVENT_TABLE();
};

// The splash that start-up lines go to; null when there is none.
extern qelSplash* g_pQelSplash;
