#pragma once

#include "app/audio/qelAudioStreamCalls.h"

#include <chrono>
#include <memory>
#include <vector>

// Stops and closes a stream on a helper thread and waits a bounded time for it. A
// stream whose audio server died or whose device went away may never come back from
// stop or close; it is then abandoned, and the helper keeps what the stream's
// callback uses alive for as long as the helper runs.
//
// A stream whose audio server has dropped its client is neither stopped nor closed: the
// library's stop waits for a callback of the server that never comes (ten minutes on
// JACK) and its close then calls into the dead client, which fails or crashes inside the
// server's library. Such a stream, and one whose stop the library gave up on, is left open
// to the library for the rest of the process, with what its callback uses. GUI thread only.
class qelStreamCloser {
 public:
  enum class Result { Closed, Failed, Abandoned, LeftOpen };

  explicit qelStreamCloser(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) : m_wait(wait) {}
  // The longest wait for a stop and close; a test gives a short one.
  void setWait(std::chrono::milliseconds wait) { m_wait = wait; }

  // keepAlive lives until stop and close have returned, however late that is, or for good
  // when the stream is left open.
  Result stopAndClose(PaStream* stream, const qelAudioStreamCalls& calls, std::shared_ptr<const void> keepAlive);
  // True while the library still holds a stream given here: a stop or close that still
  // runs, or a stream left open. The audio library must not be terminated then: its
  // terminate stops and closes every stream still open, which waits for a dead server
  // and calls into its client, or closes a stream whose helper closes it again.
  bool hasPending() const;
  // Lets go of the stops and closes that have finished, and of what they kept alive; the
  // answer of hasPending stays the same.
  void prune();

 private:
  struct Work;
  // The audio server has dropped the stream's client: it ended without a stop of ours.
  static bool clientGone(PaStream* stream, const qelAudioStreamCalls& calls);
  // Its stop and close came back, the stream closed or not: the library no longer holds it.
  static bool finished(Work& work);
  std::chrono::milliseconds m_wait;
  std::vector<std::shared_ptr<Work>> m_kept;  // abandoned or left open
};
