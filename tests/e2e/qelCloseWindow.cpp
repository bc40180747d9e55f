// Presses a window's close button for the end-to-end tests: asks the window manager to
// close the window, as the close button of its frame does (the window manager then sends
// the window its delete request, and the program answers it as it answers that button).
//
//   qelCloseWindow WINDOW-ID      (decimal or 0x hexadecimal, as xdotool prints it)
//
// Exit status 0 when the request was sent, 1 on a bad id, 2 without a display.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
  if (window == 0 || end == nullptr || *end != '\0') {
    std::fprintf(stderr, "usage: qelCloseWindow WINDOW-ID\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "qelCloseWindow: no display\n");
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // the request comes from a pager or task bar: the user's own
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
