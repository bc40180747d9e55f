#pragma once

// Hears the window manager's request to close a top-level window (its frame's close
// button) while a modal window above it holds the input: the toolkit drops that request
// for a window behind a modal one, so the button would do nothing. The watch sees the
// toolkit's events before it does; a request for the watched window goes no further.

#include <functional>

class wxWindow;

class qelCloseRequestWatch {
 public:
  // Watches topLevel (not owned, outliving the watch) until the watch goes; heard runs on
  // the GUI thread for each request. One watch at a time (a modal window is one at a time).
  qelCloseRequestWatch(wxWindow* topLevel, std::function<void()> heard);
  ~qelCloseRequestWatch();
  qelCloseRequestWatch(const qelCloseRequestWatch&) = delete;
  qelCloseRequestWatch& operator=(const qelCloseRequestWatch&) = delete;

  bool watching() const { return m_pWindow != nullptr; }
  // The watched window's drawable (a GdkWindow), null when not watched.
  void* window() const { return m_pWindow; }
  // What the watch does on a request, as the toolkit's event hands it over.
  void hear() { m_heard(); }

 private:
  void* m_pWindow = nullptr;
  std::function<void()> m_heard;
};
