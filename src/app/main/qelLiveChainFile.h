#pragma once

// The chain kept for the next start, "/live_preset.dat": read once at start, written at
// exit, a few seconds after the chain changes (qelLiveChainKeeper) and before anything that
// may end the program (a plug-in that crashed before, opened again; a plug-in's own editor
// opening or closing). A file that was not read whole at start is kept aside there and
// then, before anything can write over it; one that could not be kept aside is never
// written over in this session. GUI thread only.

#include <cstdint>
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

  enum class Outcome { Written, Unchanged, Failed };
  // The write nobody asked for: the same bytes write() would write, and only when they
  // differ from what was last written or read at start. It shows nothing; failure says
  // why a chain was not written.
  Outcome writeChanged(std::string& failure);

 private:
  bool writeChunk(const std::vector<uint8_t>& chunk, std::string* failure);

  qelFormatWrapper& m_wrapper;
  bool m_bLeaveFile = false;      // not read whole at start, and it could not be kept aside
  std::vector<uint8_t> m_onDisk;  // what the file holds, as far as this session knows
};
