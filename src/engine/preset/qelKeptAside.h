#pragma once

// A file of the user's that was not read whole is kept beside itself before anything
// writes over it (the first free of ".unreadable", ".unreadable.2", ...: a file kept
// there before stays), and one box tells what was passed over and where the file is.
// The last chain and the bank files share it; the preferences keep their file by the same
// rule and say so in the same words (earlierStays). Touches files: GUI thread only.

#include <string>
#include <vector>

struct qelKeptAside {
  struct Words {
    std::string head;    // what happened, before the lines passed over
    std::string kept;    // said before where the file is kept (may be empty)
    std::string unkept;  // what follows "The file could not be kept aside, so "
    const char* what;    // "(a <what> kept there before stays as it was)"
  };

  std::string path;     // where the file is kept; empty when it could not be kept
  std::string box;      // the words of the one box
  std::string listing;  // how the box begins: the head and the lines passed over

  // Keeps the file at file aside and words the box; at most eight lines are listed.
  static qelKeptAside keep(const std::string& file, const Words& words, const std::vector<std::string>& lines);
  // What follows the path a file was kept under when a file kept before took the first
  // name: "\n(a <what> kept there before stays as it was)"; empty otherwise.
  static std::string earlierStays(const std::string& file, const std::string& keptAs, const char* what);
};
