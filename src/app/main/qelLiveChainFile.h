#pragma once

// The chain kept for the next start, "/live_preset.dat": read once at start, written at
// exit and before anything that may end the program (a plug-in that crashed before,
// opened again). A file that was not read whole at start is kept aside there and then,
// before anything can write over it; one that could not be kept aside is never written
// over in this session. GUI thread only.

#include <string>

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

 private:
  qelFormatWrapper& m_wrapper;
  bool m_bLeaveFile = false;  // not read whole at start, and it could not be kept aside
};
