#pragma once

#include "app/audio/qelAudioStreamCalls.h"

#include <chrono>
#include <memory>
#include <vector>

// Stops and closes a stream on a helper thread and waits a bounded time for it. A
// stream whose audio server died or whose device went away may never come back from
// stop or close; it is then abandoned, and the helper keeps what the stream's
// callback uses alive for as long as the helper runs. GUI thread only.
class qelStreamCloser {
 public:
  enum class Result { Closed, Failed, Abandoned };

  explicit qelStreamCloser(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) : m_wait(wait) {}
  void setWait(std::chrono::milliseconds wait) { m_wait = wait; }

  // keepAlive lives until stop and close have returned, however late that is.
  Result stopAndClose(PaStream* stream, const qelAudioStreamCalls& calls, std::shared_ptr<const void> keepAlive);
  // True while an abandoned stop or close still runs: the audio library must not be
  // terminated then, it would close that stream again.
  bool hasPending();

 private:
  struct Work;
  std::chrono::milliseconds m_wait;
  std::vector<std::shared_ptr<Work>> m_abandoned;
};
