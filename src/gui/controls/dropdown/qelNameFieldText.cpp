#include "gui/controls/dropdown/qelNameFieldText.h"

#include "framework/qelUnicode.h"

std::size_t qelNameFieldText::letters(const std::string& utf8) {
  std::size_t n = 0;
  for (char byte : utf8)
    if (!qelIsUtf8Continuation(byte)) ++n;
  return n;
}

std::string qelNameFieldText::firstLetters(const std::string& utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at)
    if (!qelIsUtf8Continuation(utf8[at]) && seen++ == count) return utf8.substr(0, at);
  return utf8;
}

std::string qelNameFieldText::taken(const std::string& pasted, std::size_t held, std::size_t selected,
                                    std::size_t limit) {
  const std::size_t kept = held > selected ? held - selected : 0;
  return firstLetters(pasted, limit > kept ? limit - kept : 0);
}
