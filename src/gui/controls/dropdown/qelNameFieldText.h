#pragma once

// What a text field that keeps a limited number of letters takes of a paste: as much of
// its start as fits, cut between letters (code points), never inside one.

#include <cstddef>
#include <string>

class qelNameFieldText {
 public:
  // The letters of a UTF-8 text.
  static std::size_t letters(const std::string& utf8);
  // The longest start of the UTF-8 text with at most that many letters.
  static std::string firstLetters(const std::string& utf8, std::size_t count);
  // What of pasted goes in when the field holds held letters, selected of them replaced by
  // the paste, and keeps at most limit.
  static std::string taken(const std::string& pasted, std::size_t held, std::size_t selected, std::size_t limit);
};
