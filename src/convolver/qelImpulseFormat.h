#pragma once

// The sentences that tell a user why an impulse file was refused: what the file was
// found to be or hold, then what impulse files may be. Shared by the cabinet's and the
// reverbs' loaders. What was found always comes before the system's own line that names
// the file ("Unknown error opening file ..."), which on its own would hide the cause.

#include <cstdint>
#include <string>

class qelmmFileHandling;

class qelImpulseFormat {
 public:
  // What impulse files may be.
  static const char* supported();
  // What file was found to be or hold that keeps it from being an impulse (its format, its
  // container, a missing chunk, a channel count other than 1 or 2); empty when nothing.
  static std::string foundIn(qelmmFileHandling& file);
  // "\n" + foundIn(file) + "\n" + supported(); empty when nothing was found.
  static std::string problemOf(qelmmFileHandling& file);
  // foundIn(file) + "\n" + line + "\n" + supported(): the cause first, then line, the
  // system's own text that names the file; line alone when nothing was found.
  static std::string causeFirst(qelmmFileHandling& file, const std::string& line);
  // What path is when it exists but is neither a regular file nor a directory ("It is a
  // named pipe (FIFO), not a file."); empty otherwise. Never opens it: a FIFO would block.
  static std::string foundAt(const std::string& path);
  // The text for a path that is not opened because it is no regular file: what it was
  // found to be, then the open-error text that names it (qelFile::openErrorText).
  static std::string notOpened(const std::string& path);
};
