#pragma once

// The chain kept for the next start, "/live_preset.dat": read once at start, written at
// exit, a few seconds after the chain changes (qelLiveChainKeeper) and before anything that
// may end the program (a plug-in that crashed before, opened again; a plug-in's own editor
// opening or closing). A file that was not read whole at start is kept aside there and
// then, before anything can write over it; one that could not be kept aside is never
// written over in this session. The writes nobody asked for are enciphered and written on
// the writer's thread (qelChainWriter); every other write waits for it first. GUI thread
// only.

#include "app/main/qelChainWriter.h"
#include "engine/preset/qelChainCapture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class qelFormatWrapper;

class qelLiveChainFile {
 public:
  explicit qelLiveChainFile(qelFormatWrapper& wrapper);

  // Applies the file to the current engine and shows the bank and program shown at the
  // last write, when that program still holds the chain.
  void restore();
  // Writes the current engine's chain and keeps the bank and program shown; true when the
  // chain was written. A chain not written is told in a box, or, with failure given, put
  // there (the file and the system's reason) for the caller's own box.
  bool write(std::string* failure = nullptr);

  enum class Outcome { Written, Unchanged, Failed, Handed };
  // The write nobody asked for: the same bytes write() would write, and only when they
  // differ from what was last written or read at start. The chain is captured here and
  // handed to the writer's thread (Handed), whose outcome writtenOutcome() gives back;
  // Unchanged when the capture is the one written last, Failed when there is no chain to
  // write or the file is not to be written over. Only while no handed write is under way
  // (writing() false). It shows nothing; failure says why a chain was not written.
  Outcome writeChanged(std::string& failure);
  // The outcome of the chain handed last, once the writer is done with it (Written,
  // Unchanged or Failed, with failure); none while it is under way or when none was handed.
  // A chain written keeps the bank and program shown beside it.
  std::optional<Outcome> writtenOutcome(std::string& failure);
  // A handed chain is not written yet, or its outcome not taken.
  bool writing() const { return m_writer.busy(); }
  // Returns once the writer's thread has finished the chain handed to it.
  void settle() { m_writer.settle(); }

 private:
  bool writeCapture(const qelChainCapture& capture, std::string* failure);

  qelFormatWrapper& m_wrapper;
  bool m_bLeaveFile = false;  // not read whole at start, and it could not be kept aside
  qelChainCapture m_lastHanded;  // the chain handed or written last
  qelChainWriter m_writer;
};
