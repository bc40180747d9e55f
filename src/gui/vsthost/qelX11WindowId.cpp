/*
 * Turns a wxWidgets window into the XID of its GDK window, with zero for each step at which no
 * such id can be had. The display check comes first and also obeys one process-wide flag.
 */
#include "gui/vsthost/qelX11WindowId.h"

#include <wx/window.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <atomic>

namespace {

std::atomic<bool> g_pretendNoX11{false};

}  // namespace

bool qelX11WindowId::displayIsX11() {
  if (g_pretendNoX11.load()) return false;
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_X11_DISPLAY(display);
#else
  return false;
#endif
}

void qelX11WindowId::pretendNoX11(bool pretend) { g_pretendNoX11.store(pretend); }

uintptr_t qelX11WindowId::of(wxWindow* window) {
  if (window == nullptr || !displayIsX11()) return 0;
  GtkWidget* widget = window->GetHandle();
  if (widget == nullptr) return 0;
  // An unrealised widget has no GdkWindow yet, so the query below would give null.
  if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  if (gdkWindow == nullptr) return 0;
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_WINDOW(gdkWindow)) return static_cast<uintptr_t>(gdk_x11_window_get_xid(gdkWindow));
#endif
  return 0;
}
