#pragma once

// C++ source as tokens, for the tests that read the tree's own sources: comments are
// dropped and a string or character literal is one token whose text is "" (a number
// inside either is no code), a plain string's characters kept beside it for the
// recorder strings a scan reads; each line's comment text is kept for the markers a
// scan accepts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct qelSourceToken {
  enum class Kind { Identifier, Number, Literal, Punctuation };
  Kind kind;
  std::string text;
  int32_t line;  // 1-based
  std::string contents;  // a plain string literal's characters between its quotes, escapes as written

  bool is(const char* t) const { return text == t; }
  bool isIdentifier() const { return kind == Kind::Identifier; }
  // A plain decimal integer (no sign, hex or fraction); -1 for anything else.
  int64_t decimal() const;
};

class qelSourceTokens {
 public:
  explicit qelSourceTokens(const std::string& source);

  const std::vector<qelSourceToken>& tokens() const { return m_tokens; }
  size_t size() const { return m_tokens.size(); }
  const qelSourceToken& operator[](size_t i) const { return m_tokens[i]; }
  // The token that closes the bracket ( [ { or < at open, or size() when none does.
  size_t closing(size_t open) const;
  // The non-empty top-level items between the bracket at open and the one that closes it
  // (a call's arguments, a list's elements), as [from, to) ranges of tokens.
  std::vector<std::pair<size_t, size_t>> items(size_t open) const;
  // The text of every comment that starts on the line, joined; empty for none.
  std::string commentOn(int32_t line) const;

 private:
  void scan(const std::string& s);

  std::vector<qelSourceToken> m_tokens;
  std::map<int32_t, std::string> m_comments;
};
