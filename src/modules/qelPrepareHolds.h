#pragma once

// The words of a model's view that a shared guard holds while the model prepares (a tube
// record's guard, which runs inside the stages' setup helpers and knows no frame). The frame
// that prepares counts them as held, as it counts its rows' holds, not as the prepare step's
// own sets: they reach the sound and never the stored record, while what the prepare step
// sets in the view is stored as before. The frame opens one around its model's prepare step,
// on the thread that prepares; a hold outside one (on a copy, a test's own record) notes
// nothing.

#include <cstddef>

class qelPrepareHolds {
 public:
  // view: the model's view, size bytes; lastHeld: the frame's copy of it as last held, which
  // a noted hold updates.
  qelPrepareHolds(const void* view, void* lastHeld, size_t size);
  ~qelPrepareHolds();
  qelPrepareHolds(const qelPrepareHolds&) = delete;
  qelPrepareHolds& operator=(const qelPrepareHolds&) = delete;

  // The bytes at at have just been held: they count as held where they lie in the view of
  // the innermost prepare open on this thread.
  static void held(const void* at, size_t bytes);

 private:
  const unsigned char* m_view;
  unsigned char* m_lastHeld;
  size_t m_size;
  qelPrepareHolds* m_outer;  // the prepare this one opened within, if any
};
