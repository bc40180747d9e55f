/*
 * Cuts C++ text into one flat run of tokens, each with its starting line, and files comments apart
 * by line. The constructor does the whole scan, so the lookups only read finished lists. Brackets
 * are matched afterwards by token index: closing finds the partner, and items uses it to split a
 * list at its outer commas. The reading is purely lexical, with no preprocessing, so a directive's
 * words become tokens too.
 */
#include "qelSourceTokens.h"

#include <cctype>

namespace {

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

const char* const kTwoCharPunctuation[] = {"::", "==", "!=", "<=", ">=", "->", "&&", "||", "<<", "++", "--"};

}  // namespace

int64_t qelSourceToken::decimal() const {
  // Nine digits at most keep the value within int32_t as well. A suffix or a point, as in 12u or
  // 1.5, also gives -1, while a lone 0 gives 0.
  if (kind != Kind::Number || text.empty() || text.size() > 9) return -1;
  if (text.size() > 1 && text[0] == '0') return -1;  // octal or hex
  int64_t value = 0;
  for (char c : text) {
    if (!digit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

qelSourceTokens::qelSourceTokens(const std::string& source) { scan(source); }

void qelSourceTokens::scan(const std::string& s) {
  int32_t line = 1;
  size_t i = 0;
  const size_t n = s.size();
  // Called after a token or comment is stored, so that it carries the line it starts on and not
  // the one it ends on.
  auto countLines = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (s[k] == '\n') ++line;
  };
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      const size_t end = s.find('\n', i);
      const size_t stop = end == std::string::npos ? n : end;
      // Appends, because one line can start several comments.
      m_comments[line] += s.substr(i + 2, stop - i - 2);
      // Stops on the newline itself, which the first branch then counts.
      i = stop;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      m_comments[line] += s.substr(i + 2, stop - i - 2);
      countLines(i, stop);
      i = stop;
    } else if (c == '"' || c == '\'') {
      // A raw string: the identifier before it ends in R (R, u8R, LR ...).
      const bool raw = c == '"' && !m_tokens.empty() && m_tokens.back().isIdentifier() &&
                       m_tokens.back().text.back() == 'R' && m_tokens.back().line == line;
      size_t stop = n;
      if (raw) {
        const size_t paren = s.find('(', i);
        std::string close = ")";
        close += s.substr(i + 1, paren - i - 1);
        close += '"';
        // The delimiter is part of the close: R"x(a)" b)x" ends at )x" and not at the first quote.
        const size_t end = paren == std::string::npos ? std::string::npos : s.find(close, paren);
        stop = end == std::string::npos ? n : end + close.size();
        // The prefix was already stored as an identifier; dropping it leaves one token for the
        // whole raw string.
        m_tokens.pop_back();
      } else {
        size_t k = i + 1;
        while (k < n && s[k] != c && s[k] != '\n') k += s[k] == '\\' ? 2 : 1;
        // An escape at the very end can carry k past n, hence the test. An unclosed quote ends
        // with its line, whose newline countLines then counts.
        stop = k < n ? k + 1 : n;
      }
      // The text is the same for every literal, so a string holding a bracket or comma cannot
      // mislead closing or items. The length test keeps the subtraction from wrapping when a lone
      // quote ends the source.
      m_tokens.push_back({qelSourceToken::Kind::Literal, "\"\"", line,
                          c == '"' && !raw && stop >= i + 2 ? s.substr(i + 1, stop - i - 2) : std::string()});
      countLines(i, stop);
      i = stop;
    } else if (digit(c) || (c == '.' && i + 1 < n && digit(s[i + 1]))) {
      size_t k = i;
      while (k < n) {
        const char d = s[k];
        // 1e-5 stays one number, but in hex E is a digit, so 0xE+1 gives 0xE, + and 1.
        const bool exponentSign = (d == '+' || d == '-') && k > i && std::string("eEpP").find(s[k - 1]) != std::string::npos &&
                                  !(s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X'));
        if (identPart(d) || d == '.' || exponentSign || (d == '\'' && k + 1 < n && identPart(s[k + 1]))) ++k;
        else break;
      }
      std::string text = s.substr(i, k - i);
      // 1'000 is kept as 1000, which decimal can read.
      std::erase(text, '\'');
      m_tokens.push_back({qelSourceToken::Kind::Number, text, line, {}});
      i = k;
    } else if (identStart(c)) {
      size_t k = i;
      while (k < n && identPart(s[k])) ++k;
      m_tokens.push_back({qelSourceToken::Kind::Identifier, s.substr(i, k - i), line, {}});
      i = k;
    } else {
      // The pair >> is left out of the table, so nested template lists close one angle bracket per
      // token.
      std::string text(1, c);
      for (const char* two : kTwoCharPunctuation)
        if (s.compare(i, 2, two) == 0) text = two;
      m_tokens.push_back({qelSourceToken::Kind::Punctuation, text, line, {}});
      i += text.size();
    }
  }
}

// Returns the token count when open is no bracket or has no partner, so callers must test the
// result before indexing with it.
size_t qelSourceTokens::closing(size_t open) const {
  if (open >= m_tokens.size()) return m_tokens.size();
  const std::string& o = m_tokens[open].text;
  const char* close = o == "(" ? ")" : o == "[" ? "]" : o == "{" ? "}" : o == "<" ? ">" : nullptr;
  if (!close) return m_tokens.size();
  int32_t depth = 0;
  for (size_t i = open; i < m_tokens.size(); ++i) {
    const qelSourceToken& t = m_tokens[i];
    if (t.text == o) ++depth;
    else if (t.text == close && --depth == 0) return i;
    // Angle brackets hold no statement: a ; or { ends a comparison taken for one.
    if (o == "<" && (t.is(";") || t.is("{"))) return m_tokens.size();
  }
  return m_tokens.size();
}

// For (a, f(b, c), d) this gives three half-open ranges, the second covering all of f(b, c).
std::vector<std::pair<size_t, size_t>> qelSourceTokens::items(size_t open) const {
  std::vector<std::pair<size_t, size_t>> out;
  const size_t close = closing(open);
  if (close >= m_tokens.size()) return out;
  size_t from = open + 1;
  int32_t depth = 0;
  // The loop takes in the closing bracket, which ends the last item as a comma would.
  for (size_t i = open + 1; i <= close; ++i) {
    const std::string& s = m_tokens[i].text;
    if (s == "(" || s == "[" || s == "{") ++depth;
    else if ((s == ")" || s == "]" || s == "}") && depth > 0) --depth;
    else if (depth == 0 && (s == "," || i == close)) {
      // Empty items are dropped, so () gives none and a trailing comma adds none.
      if (i > from) out.emplace_back(from, i);
      from = i + 1;
    }
  }
  return out;
}

std::string qelSourceTokens::commentOn(int32_t line) const {
  const auto it = m_comments.find(line);
  return it == m_comments.end() ? std::string() : it->second;
}
