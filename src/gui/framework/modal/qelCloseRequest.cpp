#include "gui/framework/modal/qelCloseRequest.h"

#include <wx/app.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

// Why the request is taken from the display's events: a modal window over the main window
// (a rename field) must end before the window closes, as the window's teardown would free
// what the modal loop and its caller still use; and the close button must still work. But
// GTK 3 drops the window manager's close request (GDK_DELETE) for a window outside the
// grab of a modal window before any signal is emitted, and wx 3.2's own delete handler
// would drop it too, as it closes a frame only while no modal dialog runs. No wx event ever
// arrives, so the request is taken where it enters the toolkit: GDK's event handler, which
// hands every other event on unchanged. wx 3.2 sets GTK's own handler back at the end of
// every yield (reading another program's clipboard for a paste yields), so while a hold
// lives the handler is set again at each idle time.

namespace {

std::vector<qelCloseRequest::Hold*> g_holds;  // GUI thread only, oldest first

void handleEvent(GdkEvent* event, gpointer) {
  if (event->type == GDK_DELETE && qelCloseRequest::hear(event->any.window)) return;
  gtk_main_do_event(event);
}

void takeRequests() { gdk_event_handler_set(handleEvent, nullptr, nullptr); }

void onIdle(wxIdleEvent& event) {
  event.Skip();
  if (!g_holds.empty()) takeRequests();
}

}  // namespace

qelCloseRequest::Hold::Hold(wxWindow* topLevel, std::function<void()> heard) : m_heard(std::move(heard)) {
  GtkWidget* widget = topLevel != nullptr ? static_cast<GtkWidget*>(topLevel->GetHandle()) : nullptr;
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (window == nullptr) return;
  m_pWindow = window;
  if (g_holds.empty() && wxTheApp != nullptr) wxTheApp->Bind(wxEVT_IDLE, &onIdle);
  g_holds.push_back(this);
  takeRequests();
}

qelCloseRequest::Hold::~Hold() {
  const auto it = std::find(g_holds.begin(), g_holds.end(), this);
  if (it == g_holds.end()) return;
  g_holds.erase(it);
  // The handler stays: without a hold it hands every event on as GTK's own does.
  if (g_holds.empty() && wxTheApp != nullptr) wxTheApp->Unbind(wxEVT_IDLE, &onIdle);
}

bool qelCloseRequest::hear(void* drawable) {
  for (auto it = g_holds.rbegin(); it != g_holds.rend(); ++it)
    if ((*it)->m_pWindow == drawable) {
      // A copy: the hold may end inside its own request.
      const std::function<void()> heard = (*it)->m_heard;
      heard();
      return true;
    }
  return false;
}
