#pragma once

// The value tip: a borderless popup beside the pointer showing a control's value. At
// most one exists in the process; it never takes the mouse or the focus, and only the
// controls close it. A plain popup window, since transient ones grab input on GTK.

#include <wx/popupwin.h>

#include <memory>
#include <mutex>

class qelBitmap;
class qelControl;

class qelTipWindow : public wxPopupWindow {
 public:
  qelTipWindow(wxWindow* parent, qelBitmap* bitmap, const wxPoint& position, qelControl* owner);
  ~qelTipWindow() override;

  // Takes bitmap (deleting the old one), moves and sizes the window to it.
  void setBitmap(qelBitmap* bitmap, const wxPoint& position, bool repaint, qelControl* owner);
  // Hides, then destroys the window.
  bool Close();

  qelControl* owner() const { return m_pOwner; }
  const qelBitmap* bitmap() const { return m_pBitmap.get(); }

  // The one open tip and the lock around every read and change of it.
  static qelTipWindow*& current();
  static std::recursive_mutex& lock();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  std::unique_ptr<qelBitmap> m_pBitmap;  // the picture shown
  qelControl* m_pOwner = nullptr;        // control whose tip this is
  wxPoint m_pos;                         // top-left corner on the screen

  wxDECLARE_EVENT_TABLE();
};
