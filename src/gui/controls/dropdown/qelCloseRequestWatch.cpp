#include "gui/controls/dropdown/qelCloseRequestWatch.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace {

qelCloseRequestWatch* g_watch = nullptr;  // GUI thread only

// Every event of the display passes here first while a watch is up, then goes on to the
// toolkit as it would without the watch; a close request for the watched window stops here.
void handleEvent(GdkEvent* event, gpointer) {
  if (g_watch != nullptr && event->type == GDK_DELETE && event->any.window == g_watch->window()) {
    g_watch->hear();
    return;
  }
  gtk_main_do_event(event);
}

}  // namespace

qelCloseRequestWatch::qelCloseRequestWatch(wxWindow* topLevel, std::function<void()> heard)
    : m_heard(std::move(heard)) {
  GtkWidget* widget = topLevel != nullptr ? static_cast<GtkWidget*>(topLevel->GetHandle()) : nullptr;
  GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (window == nullptr || g_watch != nullptr) return;
  m_pWindow = window;
  g_watch = this;
  gdk_event_handler_set(handleEvent, nullptr, nullptr);
}

qelCloseRequestWatch::~qelCloseRequestWatch() {
  if (g_watch != this) return;
  g_watch = nullptr;
  // The toolkit's own handler again, as the toolkit installs it (its one argument is all
  // it takes).
  gdk_event_handler_set(reinterpret_cast<GdkEventFunc>(reinterpret_cast<void (*)()>(gtk_main_do_event)), nullptr,
                        nullptr);
}
