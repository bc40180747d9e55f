#include "gui/input/qelInputState.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {
qelInputState* g_pInstalled = nullptr;
}

bool qelInputState::isKeyDown(wxKeyCode key) const {
  // Before the GUI library runs there is no keyboard to ask.
  return wxTheApp && wxGetKeyState(key);
}

wxPoint qelInputState::pointerOnScreen() const { return ::wxGetMousePosition(); }

int64_t qelInputState::nowMs() const { return wxGetUTCTimeMillis().GetValue(); }

const qelInputState& qelInputState::get() {
  static const qelInputState toolkit;
  return g_pInstalled ? *g_pInstalled : toolkit;
}

qelInputState* qelInputState::install(qelInputState* state) {
  qelInputState* previous = g_pInstalled;
  g_pInstalled = state;
  return previous;
}
