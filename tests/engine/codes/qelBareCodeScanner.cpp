#include "qelBareCodeScanner.h"

#include <algorithm>
#include <set>

namespace {

using Tokens = qelSourceTokens;

constexpr int64_t kHighestCode = 511;

// Functions whose first argument is a parameter code.
const std::set<std::string> kFirstIsCode = {
    "setBool", "setInt", "setFloat", "setText", "getBool", "getInt", "getFloat", "getText", "getSamples",
    "OnSetValue", "OnGetValue", "OnSetText", "OnGetText", "OnGetSamples", "getValueInto",
    "sendAutomation", "sendAutomationInt", "sendAutomationBool", "automationTarget", "getStockParameter",
    "makeAutomatable", "qelStockRangeOf", "qelStockLookOf", "setParameterFloat", "setParameterInt",
    "setParameterBool", "setParameterString", "getParameterFloat", "getParameterInt", "getParameterBool",
    "getParameterString", "getParameterBuffer", "readInRefresh", "readBool", "qelFloatRow", "qelSwitchRow",
    "qelShownCustom"};
// Functions whose second argument is a parameter code.
const std::set<std::string> kSecondIsCode = {
    "setMidiMapping", "makeParameterMappable", "hasEntry", "isAnswered", "readFromChain", "qelFindParam",
    "qelReadFloat", "qelGetFloat", "qelGetBool", "qelReading", "knob", "toggle", "choice", "positionSwitch",
    "dropDown", "custom"};
// Functions that take a braced list of codes.
const std::set<std::string> kTakesCodeList = {"qelExpectCodesRefused", "qelExpectForeignCodes"};
// Variables and members that hold a code.
const std::set<std::string> kCodeNames = {"code", "iCode", "parameterCode"};
const std::set<std::string> kComparisons = {"==", "!=", "<", ">", "<=", ">="};
const std::set<std::string> kExpectations = {"EXPECT_EQ", "ASSERT_EQ", "EXPECT_NE", "ASSERT_NE"};

bool isMarker(const std::string& comment) {
  return comment.find("as a number") != std::string::npos || comment.find("as numbers") != std::string::npos;
}

// The number at i when it is a lone code: a decimal in range, no expression around it.
bool loneCode(const Tokens& t, size_t i, size_t end) {
  if (i >= end || i + 1 != end) return false;
  const int64_t v = t[i].decimal();
  return v >= 0 && v <= kHighestCode;
}

// Top-level items between open and its closing bracket, as [from, to) ranges.
std::vector<std::pair<size_t, size_t>> items(const Tokens& t, size_t open) {
  std::vector<std::pair<size_t, size_t>> out;
  const size_t close = t.closing(open);
  if (close >= t.size()) return out;
  size_t from = open + 1;
  int32_t depth = 0;
  for (size_t i = open + 1; i <= close; ++i) {
    const std::string& s = t[i].text;
    if (s == "(" || s == "[" || s == "{") ++depth;
    else if ((s == ")" || s == "]" || s == "}") && depth > 0) --depth;
    else if (depth == 0 && (s == "," || i == close)) {
      if (i > from) out.emplace_back(from, i);
      from = i + 1;
    }
  }
  return out;
}

// The code at i: a code variable or member, or a lastParameterCode() call, ending at i.
bool codeEndsAt(const Tokens& t, size_t i) {
  if (i >= t.size()) return false;
  if (t[i].isIdentifier()) return kCodeNames.count(t[i].text) > 0 && !(i > 0 && t[i - 1].is("int32_t"));
  return i >= 2 && t[i].is(")") && t[i - 1].is("(") && t[i - 2].is("lastParameterCode");
}

// The code expression starting at i (x.y->iCode, code): its last token, or size() for none.
size_t codeStartingAt(const Tokens& t, size_t i) {
  size_t k = i;
  while (k + 2 < t.size() && t[k].isIdentifier() && (t[k + 1].is(".") || t[k + 1].is("->"))) k += 2;
  if (k + 2 < t.size() && t[k].is("lastParameterCode") && t[k + 1].is("(") && t[k + 2].is(")")) return k + 2;
  return k < t.size() && codeEndsAt(t, k) ? k : t.size();
}

struct RowType {
  std::string name;   // empty for an unnamed struct
  int32_t codeIndex;  // -1: no code member
  size_t bodyOpen;    // the token opening its body
  size_t bodyClose;   // the token closing it
};

// The data members of a struct body, in order; the index of code or iCode, or -1.
int32_t codeMemberIndex(const Tokens& t, size_t open) {
  const size_t close = t.closing(open);
  int32_t index = 0;
  size_t i = open + 1;
  while (i < close) {
    // One declaration, to its ; at depth 0.
    size_t end = i;
    int32_t depth = 0;
    bool function = false;
    for (; end < close; ++end) {
      const std::string& s = t[end].text;
      if (s == "(" && depth == 0) function = true;
      if (s == "(" || s == "[" || s == "{" || s == "<") ++depth;
      else if ((s == ")" || s == "]" || s == "}" || s == ">") && depth > 0) --depth;
      if (depth == 0 && (s == ";" || (s == "}" && function))) break;
    }
    const std::string& first = t[i].text;
    const bool skip = function || first == "static" || first == "using" || first == "enum" || first == "struct" ||
                      first == "template" || first == "friend" || first == "public" || first == "private";
    if (!skip) {
      // Declarators split at top-level commas; each one's name ends before = [ { or the end.
      size_t from = i;
      depth = 0;
      for (size_t k = i; k <= end; ++k) {
        const std::string& s = k < end ? t[k].text : std::string(";");
        if (s == "(" || s == "[" || s == "{" || s == "<") ++depth;
        else if ((s == ")" || s == "]" || s == "}" || s == ">") && depth > 0) --depth;
        const bool stop = depth == 0 && (s == "," || s == ";");
        if (!stop) continue;
        std::string name;
        for (size_t m = from; m < k; ++m) {
          if (t[m].is("=") || t[m].is("[") || t[m].is("{")) break;
          if (t[m].isIdentifier()) name = t[m].text;
        }
        if (!name.empty()) {
          if (kCodeNames.count(name)) return index;
          ++index;
        }
        from = k + 1;
      }
    }
    i = end + 1;
  }
  return -1;
}

std::vector<RowType> rowTypes(const Tokens& t) {
  std::vector<RowType> out;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].is("struct")) continue;
    size_t open = i + 1;
    std::string name;
    if (t[open].isIdentifier()) name = t[open++].text;
    if (open >= t.size() || !t[open].is("{")) continue;
    out.push_back({name, codeMemberIndex(t, open), open, t.closing(open)});
  }
  return out;
}

class FileScan {
 public:
  FileScan(const Tokens& t, const std::map<std::string, int32_t>& shared)
      : m_t(t), m_shared(shared), m_own(rowTypes(t)) {
    for (const qelSourceToken& tok : t.tokens()) m_codeLines.insert(tok.line);
  }

  std::vector<qelBareCode> run() {
    for (size_t i = 0; i < m_t.size(); ++i) {
      calls(i);
      comparisons(i);
      tables(i);
    }
    for (const RowType& r : m_own)
      if (r.name.empty() && r.codeIndex >= 0) unnamedTable(r);
    std::sort(m_found.begin(), m_found.end(), [](const qelBareCode& a, const qelBareCode& b) {
      return a.line != b.line ? a.line < b.line : a.number < b.number;
    });
    m_found.erase(std::unique(m_found.begin(), m_found.end(),
                              [](const qelBareCode& a, const qelBareCode& b) { return a.line == b.line && a.number == b.number; }),
                  m_found.end());
    return m_found;
  }

 private:
  // A marker on the line, or on a comment-only line just above the given one.
  bool markedAbove(int32_t line) const {
    for (int32_t l = line - 1; l > 0 && !m_codeLines.count(l); --l) {
      if (m_t.commentOn(l).empty()) return false;
      if (isMarker(m_t.commentOn(l))) return true;
    }
    return false;
  }
  // The code column of the row struct named at i: the file's nearest struct of that
  // name before it (a test's local one), else the shared one; -1 for none.
  int32_t codeColumn(size_t i) const {
    const std::string& name = m_t[i].text;
    for (auto it = m_own.rbegin(); it != m_own.rend(); ++it)
      if (it->name == name && it->bodyOpen < i) return it->codeIndex;
    const auto shared = m_shared.find(name);
    return shared == m_shared.end() ? -1 : shared->second;
  }

  void add(size_t at, const std::string& form, int32_t tableLine = 0, int32_t declarationLine = 0) {
    const int32_t line = m_t[at].line;
    if (isMarker(m_t.commentOn(line))) return;
    if (tableLine && (isMarker(m_t.commentOn(tableLine)) || markedAbove(declarationLine))) return;
    m_found.push_back({line, static_cast<int32_t>(m_t[at].decimal()), form});
  }
  void addIfLone(size_t from, size_t to, const std::string& form, int32_t tableLine = 0, int32_t declLine = 0) {
    if (loneCode(m_t, from, to)) add(from, form, tableLine, declLine);
  }

  void calls(size_t i) {
    const Tokens& t = m_t;
    if (i + 3 < t.size() && t[i].is("m_stockParameters") && t[i + 1].is("[") && t[i + 3].is("]"))
      addIfLone(i + 2, i + 3, "m_stockParameters[");
    if (i + 1 >= t.size() || !t[i].isIdentifier() || !t[i + 1].is("(")) return;
    const std::string& f = t[i].text;
    const auto args = items(t, i + 1);
    if (kFirstIsCode.count(f) && !args.empty()) addIfLone(args[0].first, args[0].second, f + "(");
    if (kSecondIsCode.count(f) && args.size() > 1) addIfLone(args[1].first, args[1].second, f + "(");
    if (kTakesCodeList.count(f))
      for (const auto& a : args)
        if (t[a.first].is("{")) list(a.first, f + "({...})");
    if (kExpectations.count(f) && args.size() == 2) {
      const auto [a, b] = std::pair{args[0], args[1]};
      if (codeEndsAt(t, a.second - 1)) addIfLone(b.first, b.second, f + "(code, N)");
      if (codeStartingAt(t, b.first) == b.second - 1) addIfLone(a.first, a.second, f + "(N, code)");
    }
    // switch (code) { case N: ... }
    if (f == "switch" && args.size() == 1 && codeStartingAt(t, args[0].first) == args[0].second - 1) {
      const size_t open = t.closing(i + 1) + 1;
      if (open < t.size() && t[open].is("{"))
        for (size_t k = open + 1; k + 2 < t.closing(open); ++k)
          if (t[k].is("case") && t[k + 2].is(":")) addIfLone(k + 1, k + 2, "case N of switch (code)");
    }
    // for (int32_t code : {...})
    if (f == "for") {
      const size_t close = t.closing(i + 1);
      for (size_t k = i + 2; k + 2 < close; ++k)
        if (kCodeNames.count(t[k].text) && t[k + 1].is(":") && t[k + 2].is("{")) list(k + 2, "for (code : {...})");
    }
  }

  void list(size_t open, const std::string& form, int32_t tableLine = 0, int32_t declLine = 0) {
    for (const auto& [from, to] : items(m_t, open)) addIfLone(from, to, form, tableLine, declLine);
  }

  void comparisons(size_t i) {
    const Tokens& t = m_t;
    if (i == 0 || i + 1 >= t.size()) return;
    const std::string& op = t[i].text;
    const bool compare = kComparisons.count(op) > 0;
    if (!compare && op != "=") return;
    const bool relational = op != "==" && op != "!=" && op != "=";
    auto wanted = [&](size_t k) { return !(relational && t[k].decimal() == 0); };
    // code == N, x.iCode != N, code = N; the number alone up to the next ; , ) && || ?
    if (codeEndsAt(t, i - 1) && i + 2 < t.size() && wanted(i + 1)) {
      const std::string& next = t[i + 2].text;
      if (next == ";" || next == "," || next == ")" || next == "&&" || next == "||" || next == "?" || next == "}")
        addIfLone(i + 1, i + 2, op == "=" ? "code = N" : "code " + op + " N");
    }
    // N == code
    if (compare && t[i - 1].kind == qelSourceToken::Kind::Number && wanted(i - 1) &&
        codeStartingAt(t, i + 1) < t.size() && !(i >= 2 && (t[i - 2].is(".") || t[i - 2].is("->"))))
      addIfLone(i - 1, i, "N " + op + " code");
  }

  void tables(size_t i) {
    const Tokens& t = m_t;
    if (!t[i].isIdentifier() || (i > 0 && t[i - 1].is("struct"))) return;
    const int32_t column = codeColumn(i);
    if (column < 0) return;
    const std::string form = "row of " + t[i].text;
    const int32_t declLine = t[i].line;
    // Case{...}: one row.
    if (i + 1 < t.size() && t[i + 1].is("{")) rowAt(i + 1, column, form, 0, declLine);
    // T name[] = {...}, T name[N]{...}, T& c : {...}, vector<T> name = {...}: a table;
    // T name{...} or T name = {...}: one row.
    size_t k = i + 1;
    bool many = false;
    if (i > 0 && t[i - 1].is("<")) {
      const size_t close = t.closing(i - 1);
      if (close >= t.size()) return;
      k = close + 1;
      many = true;
    }
    while (k < t.size() && (t[k].is("&") || t[k].is("const"))) ++k;
    if (k < t.size() && t[k].isIdentifier()) ++k;
    if (k < t.size() && t[k].is("[")) {
      k = t.closing(k) + 1;
      many = true;
    }
    if (k < t.size() && t[k].is(":")) {
      ++k;
      many = true;
    } else if (k < t.size() && t[k].is("=")) {
      ++k;
    }
    if (k >= t.size() || !t[k].is("{") || k == i + 1) return;
    if (many) table(k, column, form, declLine);
    else rowAt(k, column, form, 0, declLine);
  }

  void unnamedTable(const RowType& r) {
    size_t k = r.bodyClose + 1;
    if (k < m_t.size() && m_t[k].isIdentifier()) ++k;
    if (k < m_t.size() && m_t[k].is("[")) k = m_t.closing(k) + 1;
    if (k < m_t.size() && m_t[k].is("=")) ++k;
    if (k < m_t.size() && m_t[k].is("{")) table(k, r.codeIndex, "row of an unnamed struct", m_t[r.bodyClose].line);
  }

  void table(size_t open, int32_t column, const std::string& form, int32_t declLine) {
    for (const auto& [from, to] : items(m_t, open)) {
      size_t row = from;
      if (m_t[row].isIdentifier() && row + 1 < to) ++row;  // Case{...} inside the list
      if (m_t[row].is("{")) rowAt(row, column, form, m_t[open].line, declLine);
    }
  }

  void rowAt(size_t open, int32_t column, const std::string& form, int32_t tableLine, int32_t declLine) {
    const auto cells = items(m_t, open);
    if (static_cast<size_t>(column) < cells.size())
      addIfLone(cells[column].first, cells[column].second, form, tableLine, declLine);
  }

  const Tokens& m_t;
  const std::map<std::string, int32_t>& m_shared;
  const std::vector<RowType> m_own;
  std::set<int32_t> m_codeLines;
  std::vector<qelBareCode> m_found;
};

}  // namespace

void qelBareCodeScanner::learnRowTypes(const std::string& source) {
  const Tokens t(source);
  for (const RowType& r : rowTypes(t)) {
    if (r.name.empty() || m_ambiguous.count(r.name)) continue;
    const auto it = m_shared.find(r.name);
    if (it != m_shared.end() && it->second != r.codeIndex) {
      m_shared.erase(it);
      m_ambiguous.insert(r.name);
    } else {
      m_shared[r.name] = r.codeIndex;
    }
  }
}

std::vector<qelBareCode> qelBareCodeScanner::scan(const std::string& source) const {
  const Tokens t(source);
  return FileScan(t, m_shared).run();
}
