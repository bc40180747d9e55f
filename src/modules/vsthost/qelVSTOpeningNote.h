#pragma once

// "/vst_opening.txt" in the data directory: the library file of the plug-in being
// opened, written before the library is loaded and removed once the plug-in has opened
// or failed; likewise while its own editor opens, then followed by a NUL byte (which no
// path holds) and "editor", and while it closes, then a NUL byte and "editor closing". A note left behind means the program ended inside the
// plug-in (a crash or a hang it was killed in); the next start finds it. GUI thread only.

#include <optional>
#include <string>

class qelVSTOpeningNote {
 public:
  static constexpr const char* kFile = "/vst_opening.txt";

  // What the plug-in was doing: opening, opening its own editor, or closing it.
  enum class Stage { Load, Editor, EditorClose };
  struct Left {
    std::string path;  // empty for an empty or oversized note
    Stage stage = Stage::Load;
  };

  // Notes path for as long as this object lives; nothing without a data directory.
  explicit qelVSTOpeningNote(const std::string& path, Stage stage = Stage::Load);
  ~qelVSTOpeningNote();
  qelVSTOpeningNote(const qelVSTOpeningNote&) = delete;
  qelVSTOpeningNote& operator=(const qelVSTOpeningNote&) = delete;

  // Whether the note is on disk; when not (and there is a data directory), failure()
  // says why in the system's words.
  bool written() const { return m_bWritten; }
  const std::string& failure() const { return m_sFailure; }

  // The data directory's note file; empty without a data directory.
  static std::string notePath();
  // What a note left behind says; none when there is no note. Bytes after a NUL other
  // than the editor's mark are kept in the path, which then names no file.
  static std::optional<Left> leftBehind();
  static void remove();

 private:
  bool m_bWritten = false;
  std::string m_sFailure;
};
