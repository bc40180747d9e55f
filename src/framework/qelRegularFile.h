#pragma once

// Opens a file for reading without ever waiting on it. A FIFO, a device or a socket in a
// file's place would make a blocking open (or the read after it) wait forever, so the
// path is opened non-blocking, the opened descriptor is asked what it is, and anything
// but a regular file is closed again and refused with one log line. Every reader of a
// file the program did not just write itself opens it here. Touches files; never for
// the audio thread.

#include "framework/qelStdioFile.h"

#include <string>

class qelRegularFile {
 public:
  enum class Refusal {
    None,      // a regular file, opened
    Missing,   // nothing of that name
    Folder,    // a folder in the file's place
    NotAFile,  // a named pipe, a device or a socket in the file's place
    Failed,    // there, but it could not be opened (errno says why)
  };

  // A read-only, close-on-exec descriptor of the regular file at path (blocking again
  // once opened), or -1 with why set and errno kept from the failing call.
  static int open(const std::string& path, Refusal* why = nullptr);
  // The same as a C stream; null when refused.
  static qelStdioFile openStream(const std::string& path, Refusal* why = nullptr);

  // What has the name, asked without opening it (a link counts as what it names): None
  // for a regular file, Missing, Folder or NotAFile; Failed when it cannot be asked.
  static Refusal whatIsAt(const std::string& path);
  // Whether something other than a regular file has the name (a Folder or NotAFile
  // refusal): such a thing is the user's, never read, written over or removed.
  static bool isNoFile(Refusal why) { return why == Refusal::Folder || why == Refusal::NotAFile; }
  // The user's words for a Folder or NotAFile refusal, naming the path:
  // "\"path\" is not a regular file (a named pipe, a device or a socket)."
  static std::string refusalText(const std::string& path, Refusal why);
  // What a named pipe, a device or a socket in a file's place is called wherever the
  // program tells of one: "not a regular file (a named pipe, a device or a socket)", or
  // with a capital to begin a sentence.
  static std::string notAFileWords(bool capital = false);
};
