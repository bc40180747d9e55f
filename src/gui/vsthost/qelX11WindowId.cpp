#include "gui/vsthost/qelX11WindowId.h"

#include <wx/window.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

uintptr_t qelX11WindowId::of(wxWindow* window) {
  if (window == nullptr) return 0;
  GtkWidget* widget = window->GetHandle();
  if (widget == nullptr) return 0;
  if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  if (gdkWindow == nullptr) return 0;
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_WINDOW(gdkWindow)) return static_cast<uintptr_t>(gdk_x11_window_get_xid(gdkWindow));
#endif
  return 0;
}
