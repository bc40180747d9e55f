#pragma once

// "/vst_opening.txt" in the data directory: the library file of the plug-in being
// opened, written before the library is loaded and removed once the plug-in has opened
// or failed. A note left behind means the program ended inside the plug-in (a crash or
// a hang it was killed in); the next start finds it. GUI thread only.

#include <optional>
#include <string>

class qelVSTOpeningNote {
 public:
  static constexpr const char* kFile = "/vst_opening.txt";

  // Notes path for as long as this object lives; nothing without a data directory.
  explicit qelVSTOpeningNote(const std::string& path);
  ~qelVSTOpeningNote();
  qelVSTOpeningNote(const qelVSTOpeningNote&) = delete;
  qelVSTOpeningNote& operator=(const qelVSTOpeningNote&) = delete;

  // Whether the note is on disk; when not (and there is a data directory), failure()
  // says why in the system's words.
  bool written() const { return m_bWritten; }
  const std::string& failure() const { return m_sFailure; }

  // The data directory's note file; empty without a data directory.
  static std::string notePath();
  // The path a note left behind names (empty for an empty or oversized note); none when
  // there is no note.
  static std::optional<std::string> leftBehind();
  static void remove();

 private:
  bool m_bWritten = false;
  std::string m_sFailure;
};
