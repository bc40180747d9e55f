#include "gui/input/qelInputState.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

#ifdef __WXGTK3__
#include <gdk/gdk.h>
#endif

namespace {
qelInputState* g_pInstalled = nullptr;
}

bool qelInputState::isKeyDown(wxKeyCode key) const {
  // Before the GUI library runs there is no keyboard to ask.
  return wxTheApp && wxGetKeyState(key);
}

bool qelInputState::hasPointer() const {
  if (!wxTheApp) return false;
#ifdef __WXGTK3__
  // The toolkit asks the seat's pointer device for the position and does not check that
  // there is one.
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  return seat != nullptr && gdk_seat_get_pointer(seat) != nullptr;
#else
  return true;
#endif
}

wxPoint qelInputState::pointerOnScreen() const { return hasPointer() ? ::wxGetMousePosition() : nowhere(); }

int64_t qelInputState::nowMs() const { return wxGetUTCTimeMillis().GetValue(); }

bool qelInputState::pointerOver(const wxWindow& window, int32_t width, int32_t height) const {
  if (!hasPointer()) return false;
  const wxPoint p = window.ScreenToClient(pointerOnScreen());
  return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

const qelInputState& qelInputState::get() {
  static const qelInputState toolkit;
  return g_pInstalled ? *g_pInstalled : toolkit;
}

qelInputState* qelInputState::install(qelInputState* state) {
  qelInputState* previous = g_pInstalled;
  g_pInstalled = state;
  return previous;
}
