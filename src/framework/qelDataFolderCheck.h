#pragma once

#include <string>

// Whether the per-user data folder can keep what the program writes there (options,
// preferences, the chain, banks, the session log). Asked by making the folder when it is
// missing and by creating and removing a file in it, so that whatever stops the running
// user (a folder mode, an immutable folder, a read-only mount, a file in the folder's
// place) is found, in the system's own words. Touches files; never for the audio thread.
class qelDataFolderCheck {
 public:
  enum class Trouble {
    None,         // the folder is there and takes files
    NotAFolder,   // a file (or something other than a folder) has the folder's path
    CannotMake,   // missing, and it could not be made
    CannotWrite,  // a folder, but no file can be created in it
  };
  struct Result {
    Trouble trouble = Trouble::None;
    std::string reason;  // the system's words ("Operation not permitted"); empty for None
    bool ok() const { return trouble == Trouble::None; }
  };

  // Makes the folder (and its parents) when it is missing, then tries a file in it. An
  // empty path is a folder that cannot be made.
  static Result check(const std::string& folder);

  // The box of the start: names the folder and the reason, and what is not kept.
  static std::string startText(const std::string& folder, const Result& result);
  // One line for a dialog whose choice is stored there: it will not be kept.
  static std::string notKeptNote(const std::string& folder, const Result& result);
};
