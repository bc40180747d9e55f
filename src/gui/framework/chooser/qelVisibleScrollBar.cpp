/*
 * Sets the scroll bar policy through wxWidgets and, on GTK, also turns off overlay drawing on the
 * native widget; the query checks both settings there. Elsewhere it asks wxWidgets.
 */
#include "gui/framework/chooser/qelVisibleScrollBar.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

#ifdef __WXGTK__
GtkScrolledWindow* scrolledWidget(const wxWindow* window) {
  GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
  // The type check comes before the cast, since the handle may be null or a different kind of
  // widget.
  return widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget) ? GTK_SCROLLED_WINDOW(widget) : nullptr;
}
#endif

}  // namespace

void qelShowVerticalScrollBarAlways(wxScrolledWindow* window) {
  if (window == nullptr) return;
  window->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
#ifdef __WXGTK__
  if (GtkScrolledWindow* scrolled = scrolledWidget(window)) gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
#endif
}

bool qelVerticalScrollBarAlwaysShown(const wxWindow* window) {
  if (window == nullptr) return false;
#ifdef __WXGTK__
  GtkScrolledWindow* scrolled = scrolledWidget(window);
  // An overlaid bar counts as not shown, even with the policy set to always.
  if (scrolled == nullptr || gtk_scrolled_window_get_overlay_scrolling(scrolled)) return false;
  GtkPolicyType horizontal = GTK_POLICY_AUTOMATIC, vertical = GTK_POLICY_AUTOMATIC;
  gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
  return vertical == GTK_POLICY_ALWAYS;
#else
  return window->HasScrollbar(wxVERTICAL);
#endif
}
