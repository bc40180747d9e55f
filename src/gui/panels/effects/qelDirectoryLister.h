#pragma once

// One level of a folder as the impulse list walks it: the names of its entries and
// what each is. The panels list the real file system; tests hand in a tree of their own.
// Touches files.

#include <string>
#include <vector>

class qelDirectoryLister {
 public:
  struct Entry {
    std::string name;
    bool isDirectory = false;  // a folder (a link to a folder counts, with isLink)
    bool isLink = false;       // the entry itself is a symbolic link
  };

  virtual ~qelDirectoryLister() = default;
  // The entries of a folder in any order, "." and ".." left out; empty when it cannot be read.
  virtual std::vector<Entry> list(const std::string& folder) const;
};
