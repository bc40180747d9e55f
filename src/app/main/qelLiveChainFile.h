#pragma once

// The chain kept for the next start, "/live_preset.dat": read once at start, written at
// exit and before anything that may end the program (a plug-in that crashed before,
// opened again). A file that was not read whole at start is kept aside once, before the
// first write replaces it. GUI thread only.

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
  bool m_bKeepOriginal = false;  // the file read at start was not read whole
};
