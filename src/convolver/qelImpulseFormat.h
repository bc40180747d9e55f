#pragma once

// The sentences that tell a user why an impulse file was refused: what the file was
// found to be or hold, then what impulse files may be. Shared by the cabinet's and the
// reverbs' loaders. The line that names the file always comes first, so that what was
// found ("It has 3 channels.") says what "it" is; that line gives no second reason: a
// file that opens "cannot be used as an impulse".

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
  // line + "\n" + foundIn(file) + "\n" + supported(): line, the line that names the file
  // (namingLine), then the cause; line alone when nothing was found.
  static std::string fileFirst(qelmmFileHandling& file, const std::string& line);
  // What path is when it exists but is neither a regular file nor a directory, in the
  // opener's words ("It is not a regular file (a named pipe, a device or a socket)."); empty
  // otherwise. Never opens it: a FIFO would block.
  static std::string foundAt(const std::string& path);
  // The text for a path that is not opened because it is no regular file: the line that
  // names it, then what it was found to be; else the open-error text
  // (qelFile::openErrorText).
  static std::string notOpened(const std::string& path);
  // The line that names a refused impulse file: why it does not open (qelFile::openProblem),
  // or, for a file that opens, "The file <path>\ncannot be used as an impulse."
  static std::string namingLine(const std::string& path);
};
