#include "qelBareCodeScanner.h"

#include <algorithm>
#include <cctype>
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

// The calls a recorder string names with their code: "module.setFloat 141", "automation 28".
const std::set<std::string> kRecordedCalls = {
    "setFloat", "setInt", "setBool", "setText", "getFloat", "getInt", "getBool", "getText",
    "automation", "automationInt", "automationBool"};

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Each recorded call in a string and its code: a whole word of kRecordedCalls, one space
// and a whole number.
std::vector<std::pair<std::string, int64_t>> recordedCalls(const std::string& s) {
  std::vector<std::pair<std::string, int64_t>> out;
  size_t i = 0;
  while (i < s.size()) {
    if (!wordChar(s[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && wordChar(s[end])) ++end;
    const std::string word = s.substr(i, end - i);
    size_t digits = end + 1;
    while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
    const bool number = end + 1 < digits && (digits == s.size() || !wordChar(s[digits]));
    if (kRecordedCalls.count(word) && end < s.size() && s[end] == ' ' && number && digits - end - 1 <= 9)
      out.emplace_back(s.substr(i, digits - i), std::stoll(s.substr(end + 1, digits - end - 1)));
    i = end;
  }
  return out;
}

// A variable that holds codes by its name: engineCodes, codes, moduleCodes.
bool namesCodes(const std::string& name) { return name == "codes" || name.ends_with("Codes"); }

bool isMarker(const std::string& comment) {
  return comment.find("as a number") != std::string::npos || comment.find("as numbers") != std::string::npos;
}

// A variable or member holding codes by its name as the whole of [from, to): codes, a.moduleCodes.
bool codesVariable(const Tokens& t, size_t from, size_t to) {
  if (to <= from || (to - from) % 2 == 0 || !namesCodes(t[to - 1].text)) return false;
  for (size_t k = from; k < to; k += 2)
    if (!t[k].isIdentifier() || (k + 1 < to && !t[k + 1].is(".") && !t[k + 1].is("->"))) return false;
  return true;
}

// The opening brace of the braced list that [from, to) is, also as a typed literal and in
// brackets ({...}, std::vector<int32_t>{...}, (Codes{...})); size() for none.
size_t bracedListOf(const Tokens& t, size_t from, size_t to) {
  while (to - from > 2 && t[from].is("(") && t.closing(from) == to - 1) {
    ++from;
    --to;
  }
  for (size_t k = from; k < to; ++k) {
    if (t[k].is("{")) return t.closing(k) == to - 1 ? k : t.size();
    if (!t[k].isIdentifier() && !t[k].is("::") && !t[k].is("<") && !t[k].is(">")) break;
  }
  return t.size();
}

// The number at i when it is a lone code: a decimal in range, no expression around it.
bool loneCode(const Tokens& t, size_t i, size_t end) {
  if (i >= end || i + 1 != end) return false;
  const int64_t v = t[i].decimal();
  return v >= 0 && v <= kHighestCode;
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

// Functions declared with a parameter named as a code (int32_t code): name -> the
// parameter's position. A declaration is a name, its parameters and a body or a
// semicolon, with the code parameter written "int32_t code".
void learnCodeParameters(const Tokens& t, std::map<std::string, int32_t>& out) {
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].isIdentifier() || !t[i + 1].is("(") || kFirstIsCode.count(t[i].text) || kSecondIsCode.count(t[i].text))
      continue;
    const size_t close = t.closing(i + 1);
    if (close + 1 >= t.size()) continue;
    size_t after = close + 1;
    while (after < t.size() && (t[after].is("const") || t[after].is("override") || t[after].is("noexcept"))) ++after;
    if (after >= t.size() || !(t[after].is("{") || t[after].is(";"))) continue;
    const auto params = t.items(i + 1);
    for (size_t p = 0; p < params.size(); ++p) {
      const auto [from, to] = params[p];
      size_t name = to;
      for (size_t k = from; k < to && !t[k].is("="); ++k) name = k;
      // Parameter codes are int32_t throughout; an int "code" is a dialog's result.
      if (name > from && name < to && t[name].isIdentifier() && kCodeNames.count(t[name].text) &&
          t[name - 1].is("int32_t")) {
        out[t[i].text] = static_cast<int32_t>(p);
        break;
      }
    }
  }
}

// using Entries = std::vector<Row>: a container of rows, written as Entries{{...}, ...};
// column(row, position) gives the row struct's code column, or -1.
template <typename Column>
void learnAliasesInto(const Tokens& t, Column column, std::map<std::string, int32_t>& out) {
  for (size_t i = 0; i + 5 < t.size(); ++i) {
    if (!t[i].is("using") || !t[i + 1].isIdentifier() || !t[i + 2].is("=")) continue;
    size_t k = i + 3;
    while (k + 1 < t.size() && t[k].isIdentifier() && t[k + 1].is("::")) k += 2;
    if (k + 3 >= t.size() || !t[k].isIdentifier() || !t[k + 1].is("<") || !t[k + 2].isIdentifier() ||
        !t[k + 3].is(">"))
      continue;
    const int32_t c = column(t[k + 2].text, i);
    if (c >= 0) out[t[i + 1].text] = c;
  }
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
  FileScan(const Tokens& t, const std::map<std::string, int32_t>& shared,
           const std::map<std::string, int32_t>& sharedFunctions, const std::map<std::string, int32_t>& sharedAliases)
      : m_t(t), m_shared(shared), m_own(rowTypes(t)), m_functions(sharedFunctions), m_aliases(sharedAliases) {
    for (const qelSourceToken& tok : t.tokens()) m_codeLines.insert(tok.line);
    learnCodeParameters(t, m_functions);
    learnAliases();
  }

  std::vector<qelBareCode> run() {
    for (size_t i = 0; i < m_t.size(); ++i) {
      calls(i);
      comparisons(i);
      tables(i);
      recorded(i);
      codeLists(i);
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
  int32_t codeColumn(size_t i) const { return rowColumn(m_t[i].text, i); }
  void learnAliases() {
    learnAliasesInto(m_t, [this](const std::string& row, size_t at) { return rowColumn(row, at); }, m_aliases);
  }
  int32_t rowColumn(const std::string& name, size_t before) const {
    for (auto it = m_own.rbegin(); it != m_own.rend(); ++it)
      if (it->name == name && it->bodyOpen < before) return it->codeIndex;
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
    const auto args = t.items(i + 1);
    if (kFirstIsCode.count(f) && !args.empty()) addIfLone(args[0].first, args[0].second, f + "(");
    if (kSecondIsCode.count(f) && args.size() > 1) addIfLone(args[1].first, args[1].second, f + "(");
    const auto learned = m_functions.find(f);
    if (learned != m_functions.end() && static_cast<size_t>(learned->second) < args.size())
      addIfLone(args[learned->second].first, args[learned->second].second, f + "( of a code parameter");
    if (kTakesCodeList.count(f))
      for (const auto& a : args)
        if (t[a.first].is("{")) list(a.first, f + "({...})");
    if (kExpectations.count(f) && args.size() == 2) {
      const auto [a, b] = std::pair{args[0], args[1]};
      if (codeEndsAt(t, a.second - 1)) addIfLone(b.first, b.second, f + "(code, N)");
      if (codeStartingAt(t, b.first) == b.second - 1) addIfLone(a.first, a.second, f + "(N, code)");
      // EXPECT_EQ(moduleCodes, (std::vector<int32_t>{114})): a list compared with codes by their name.
      for (const auto& [held, other] : {std::pair{a, b}, std::pair{b, a}}) {
        const size_t open = codesVariable(t, held.first, held.second) ? bracedListOf(t, other.first, other.second) : t.size();
        if (open < t.size()) list(open, f + "(codes, {...})");
      }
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
    for (const auto& [from, to] : m_t.items(open)) addIfLone(from, to, form, tableLine, declLine);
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
    // code = c ? N : M (also where code is declared)
    if (op == "=" && kCodeNames.count(t[i - 1].text)) ternary(i + 1);
    // N == code
    if (compare && t[i - 1].kind == qelSourceToken::Kind::Number && wanted(i - 1) &&
        codeStartingAt(t, i + 1) < t.size() && !(i >= 2 && (t[i - 2].is(".") || t[i - 2].is("->"))))
      addIfLone(i - 1, i, "N " + op + " code");
  }

  void tables(size_t i) {
    const Tokens& t = m_t;
    if (!t[i].isIdentifier() || (i > 0 && t[i - 1].is("struct"))) return;
    aliasTable(i);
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

  // Entries{{...}, ...}, Entries name{...}, Entries name = {...}: a table of the alias's rows.
  void aliasTable(size_t i) {
    const Tokens& t = m_t;
    const auto alias = m_aliases.find(t[i].text);
    if (alias == m_aliases.end()) return;
    size_t k = i + 1;
    if (k < t.size() && t[k].isIdentifier()) ++k;
    if (k < t.size() && t[k].is("=")) ++k;
    if (k < t.size() && t[k].is("{")) table(k, alias->second, "row of " + t[i].text, t[i].line);
  }

  // "module.setFloat 141": a recorder's line naming a call and its code.
  void recorded(size_t i) {
    const qelSourceToken& tok = m_t[i];
    if (tok.kind != qelSourceToken::Kind::Literal || tok.contents.empty()) return;
    for (const auto& [call, v] : recordedCalls(tok.contents)) {
      if (v > kHighestCode || isMarker(m_t.commentOn(tok.line))) continue;
      m_found.push_back({tok.line, static_cast<int32_t>(v), "recorded call \"" + call + "\""});
    }
  }

  // std::set<int32_t> engineCodes{28, 202}; moduleCodes = {{1}, {7, 114}}: lists of codes by
  // the variable's name, a list of such lists one level down.
  void codeLists(size_t i) {
    const Tokens& t = m_t;
    if (!t[i].isIdentifier() || !namesCodes(t[i].text)) return;
    size_t k = i + 1;
    if (k < t.size() && t[k].is("=")) ++k;
    if (k >= t.size() || !t[k].is("{")) return;
    const std::string form = t[i].text + "{...}";
    for (const auto& [from, to] : t.items(k)) {
      if (t[from].is("{")) list(from, form);
      else addIfLone(from, to, form);
    }
  }

  void ternary(size_t from) {
    const Tokens& t = m_t;
    size_t question = t.size(), colon = t.size(), end = from;
    for (; end < t.size() && !t[end].is(";") && !t[end].is(")") && !t[end].is(","); ++end) {
      if (t[end].is("(") || t[end].is("{") || t[end].is("[")) end = t.closing(end);
      else if (t[end].is("?") && question == t.size()) question = end;
      else if (t[end].is(":") && question < t.size() && colon == t.size()) colon = end;
    }
    if (colon >= end) return;
    addIfLone(question + 1, colon, "code = c ? N : M");
    addIfLone(colon + 1, end, "code = c ? N : M");
  }

  void unnamedTable(const RowType& r) {
    size_t k = r.bodyClose + 1;
    if (k < m_t.size() && m_t[k].isIdentifier()) ++k;
    if (k < m_t.size() && m_t[k].is("[")) k = m_t.closing(k) + 1;
    if (k < m_t.size() && m_t[k].is("=")) ++k;
    if (k < m_t.size() && m_t[k].is("{")) table(k, r.codeIndex, "row of an unnamed struct", m_t[r.bodyClose].line);
  }

  void table(size_t open, int32_t column, const std::string& form, int32_t declLine) {
    for (const auto& [from, to] : m_t.items(open)) {
      size_t row = from;
      if (m_t[row].isIdentifier() && row + 1 < to) ++row;  // Case{...} inside the list
      if (m_t[row].is("{")) rowAt(row, column, form, m_t[open].line, declLine);
    }
  }

  void rowAt(size_t open, int32_t column, const std::string& form, int32_t tableLine, int32_t declLine) {
    const auto cells = m_t.items(open);
    if (static_cast<size_t>(column) < cells.size())
      addIfLone(cells[column].first, cells[column].second, form, tableLine, declLine);
  }

  const Tokens& m_t;
  const std::map<std::string, int32_t>& m_shared;
  const std::vector<RowType> m_own;
  std::map<std::string, int32_t> m_functions;  // function -> position of its code parameter
  std::map<std::string, int32_t> m_aliases;    // container alias -> code column of its rows
  std::set<int32_t> m_codeLines;
  std::vector<qelBareCode> m_found;
};

}  // namespace

void qelBareCodeScanner::learnHelpers(const std::string& source) { learnCodeParameters(Tokens(source), m_functions); }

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
  learnAliasesInto(
      t,
      [this](const std::string& row, size_t) {
        const auto it = m_shared.find(row);
        return it == m_shared.end() ? -1 : it->second;
      },
      m_aliases);
}

std::vector<qelBareCode> qelBareCodeScanner::scan(const std::string& source) const {
  const Tokens t(source);
  return FileScan(t, m_shared, m_functions, m_aliases).run();
}
