/*
 * Takes the constants one source text declares and subtracts those that another mentions in its
 * row tables or static assertions. Both texts are read as tokens, so a name inside a comment or a
 * string counts for nothing. The result depends on the two strings alone, and no state is kept
 * between calls.
 */
#include "qelParamCodeChecks.h"

#include "qelSourceTokens.h"

#include <algorithm>

namespace {

// Adds the names written pc::kName between the tokens from and to.
void addQualifiedNames(const qelSourceTokens& t, size_t from, size_t to, std::vector<std::string>* out) {
  // Adding to i, not subtracting from to, keeps the bound from wrapping on a short or empty range.
  for (size_t i = from; i + 2 < to; ++i)
    if (t[i].is("pc") && t[i + 1].is("::") && t[i + 2].isIdentifier()) out->push_back(t[i + 2].text);
}

}  // namespace

std::vector<std::string> qelDeclaredCodeNames(const std::string& codesHeader) {
  const qelSourceTokens t(codesHeader);
  std::vector<std::string> names;
  for (size_t i = 0; i + 4 < t.size(); ++i)
    if (t[i].is("inline") && t[i + 1].is("constexpr") && t[i + 2].is("int32_t") && t[i + 3].isIdentifier() &&
        (t[i + 4].is("=") || t[i + 4].is("[")))
      names.push_back(t[i + 3].text);
  return names;
}

std::vector<std::string> qelCheckedCodeNames(const std::string& tableSource) {
  const qelSourceTokens t(tableSource);
  std::vector<std::string> names;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if ((t[i].is("kRows") || t[i].is("kBands")) && t[i + 1].is("[")) {
      // The rows: from the table's opening brace to its close.
      size_t open = t.closing(i + 1) + 1;
      while (open < t.size() && !t[open].is("{") && !t[open].is(";")) ++open;
      // A use such as kRows[0].code; meets its semicolon first and adds nothing. An unclosed
      // bracket puts open past the end, which the size test stops.
      if (open < t.size() && t[open].is("{")) addQualifiedNames(t, open, t.closing(open), &names);
    } else if (t[i].is("static_assert") && t[i + 1].is("(")) {
      addQualifiedNames(t, i + 1, t.closing(i + 1), &names);
    }
  }
  return names;
}

// An empty table source leaves each declared name unchecked.
std::vector<std::string> qelUncheckedCodeNames(const std::string& codesHeader, const std::string& tableSource) {
  const std::vector<std::string> checked = qelCheckedCodeNames(tableSource);
  std::vector<std::string> unchecked;
  for (const std::string& name : qelDeclaredCodeNames(codesHeader))
    if (std::find(checked.begin(), checked.end(), name) == checked.end()) unchecked.push_back(name);
  return unchecked;
}
