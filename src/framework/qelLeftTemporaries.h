#pragma once

#include <string>
#include <vector>

// The temporary files of a run that ended before it renamed them (qelAtomicFile's, a whole
// copy of a bank at a time), found in the data folder and the folders in it the program
// writes. They are this program's alone: one program runs on a data folder at a time, and
// the start holds the folder's lock before it asks. Only names of qelAtomicFile's own
// pattern, and only regular files, are touched. Touches files; never for the audio thread.
class qelLeftTemporaries {
 public:
  struct Left {
    std::string path;
    std::string reason;  // the system's words
  };

  // The folders of folder that are looked through: itself, "banks" and "moduleparams".
  static std::vector<std::string> foldersOf(const std::string& folder);
  // Removes every such file; returns the ones that could not be removed (each logged).
  static std::vector<Left> remove(const std::string& folder);
  // The one box that names the files left.
  static std::string boxText(const std::vector<Left>& left);
  // What the start runs once it holds the folder's lock: remove, then one box when a file
  // could not be removed (none when the folder's own box tells that nothing is written there).
  static void removeAtStart(const std::string& folder);
};
