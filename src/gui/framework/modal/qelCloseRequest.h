#pragma once

// The one owner of a top-level window's close request (its frame's close button) while a
// modal window of the program is above it. A modal window holds the request for the time
// it is up and hears it in place of the window; with no hold the request goes to the
// window as always.

#include <functional>

class wxWindow;

class qelCloseRequest {
 public:
  // While a hold lives, a request to close its window runs heard on the GUI thread and goes
  // no further. Holds nest: the one made last for a window hears.
  class Hold {
   public:
    // topLevel is not owned and outlives the hold.
    Hold(wxWindow* topLevel, std::function<void()> heard);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // False when the window has no drawable yet (not shown): nothing is held then.
    bool holding() const { return m_pWindow != nullptr; }

   private:
    friend class qelCloseRequest;
    void* m_pWindow = nullptr;  // the window's drawable (a GdkWindow)
    std::function<void()> m_heard;
  };

  // Runs the newest hold of the window whose drawable is asked to close; false when no
  // hold has it (the request then goes to the toolkit).
  static bool hear(void* drawable);
};
