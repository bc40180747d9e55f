#include "qelBoxStyleScanner.h"

#include <cctype>

namespace {

using Tokens = qelSourceTokens;

// The skinned box's entries take the window first and the style second (its qelMessage
// by the class's name); every other box function is learnt from its declaration.
const std::set<std::string> kSkinnedBox = {"qelMessageText", "qelMessageDialog"};

bool isSkinnedBox(const Tokens& t, size_t i) {
  if (kSkinnedBox.count(t[i].text)) return true;
  if (i >= 1 && t[i - 1].is("qelMessageDialog")) return true;  // a box declared by name
  return t[i].is("qelMessage") && i >= 2 && t[i - 1].is("::") && t[i - 2].is("qelModalWindowStack");
}

// The toolkit's message-box style and answer flags.
const std::set<std::string> kWxFlags = {"wxOK",          "wxYES",          "wxNO",
                                        "wxCANCEL",      "wxYES_NO",       "wxHELP",
                                        "wxNO_DEFAULT",  "wxYES_DEFAULT",  "wxOK_DEFAULT",
                                        "wxCANCEL_DEFAULT"};

bool isWxFlag(const std::string& s) { return kWxFlags.count(s) != 0 || s.starts_with("wxICON_"); }

// A constant by the house's naming: k and a capital (kQelBoxOk, kYesNoBox, kStyle).
bool isConstant(const qelSourceToken& t) {
  return t.isIdentifier() && t.text.size() > 1 && t.text[0] == 'k' && std::isupper(static_cast<unsigned char>(t.text[1]));
}

}  // namespace

void qelBoxStyleScanner::learnNames(const std::string& header) {
  const Tokens t(header);
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].isIdentifier() || !(t[i + 1].is("=") || t[i + 1].is("["))) continue;
    if (i == 0 || !t[i - 1].is("int32_t")) continue;
    const std::string& name = t[i].text;
    if (name == "kQelBoxStyles") {
      size_t open = i + 1;
      while (open < t.size() && !t[open].is("{")) ++open;
      const size_t close = t.closing(open);
      for (size_t k = open + 1; k < close && k < t.size(); ++k)
        if (t[k].isIdentifier()) m_listed.insert(t[k].text);
    } else if (name.starts_with("kQelBox")) {
      m_styles.insert(name);
    } else if (name.starts_with("kQelAnswer")) {
      m_answers.insert(name);
    }
  }
}

void qelBoxStyleScanner::learnBoxFunctions(const std::string& source) {
  const Tokens t(source);
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].isIdentifier() || !t[i + 1].is("(")) continue;
    const auto args = t.items(i + 1);
    for (size_t a = 0; a < args.size(); ++a) {
      const auto [from, to] = args[a];
      if (to - from == 2 && t[from].is("int32_t") && t[from + 1].is("style")) m_functions[t[i].text].insert(a);
    }
  }
}

std::vector<size_t> qelBoxStyleScanner::boxCalls(const Tokens& t, size_t i) const {
  if (!t[i].isIdentifier() || i + 1 >= t.size() || !t[i + 1].is("(")) return {};
  if (isSkinnedBox(t, i)) return {1};
  const auto f = m_functions.find(t[i].text);
  return f == m_functions.end() ? std::vector<size_t>{} : std::vector<size_t>(f->second.begin(), f->second.end());
}

std::vector<qelBoxSpelling> qelBoxStyleScanner::scan(const std::string& source) const {
  const Tokens t(source);
  // The file's variables that a box's answer is put in: answer = qelMessage(...).
  std::set<std::string> answers;
  for (size_t i = 2; i < t.size(); ++i)
    if (!boxCalls(t, i).empty() && t[i - 1].is("=") && t[i - 2].isIdentifier()) answers.insert(t[i - 2].text);
  std::vector<qelBoxSpelling> out;
  // A compared operand [at]: a number or a constant that names no answer.
  const auto checkAnswer = [&](size_t at, const std::string& form) {
    if (at >= t.size()) return;
    const qelSourceToken& operand = t[at];
    if (operand.kind == qelSourceToken::Kind::Number || (isConstant(operand) && !m_answers.count(operand.text)))
      out.push_back({operand.line, operand.text, form});
  };
  // A style named where an answer is given back: a return in the body of a box function
  // that answers (declared to give an int32_t), or a style put in a variable of answers.
  const auto checkGiven = [&](size_t from, size_t to, const std::string& form) {
    for (size_t k = from; k < to && k < t.size(); ++k)
      if (t[k].isIdentifier() && m_styles.count(t[k].text)) out.push_back({t[k].line, t[k].text, form});
  };
  const auto statementEnd = [&](size_t from) {
    while (from < t.size() && !t[from].is(";")) ++from;
    return from;
  };
  for (size_t i = 1; i < t.size(); ++i) {
    if (!t[i].isIdentifier() || !m_functions.count(t[i].text) || i + 1 >= t.size() || !t[i + 1].is("(")) continue;
    const bool givesInt = t[i - 1].is("int32_t") || (i >= 3 && t[i - 1].is("::") && t[i - 3].is("int32_t"));
    size_t open = t.closing(i + 1) + 1;
    while (open < t.size() && (t[open].is("const") || t[open].is("override") || t[open].is("noexcept"))) ++open;
    if (!givesInt || open >= t.size() || !t[open].is("{")) continue;
    const size_t close = t.closing(open);
    for (size_t k = open + 1; k < close; ++k)
      if (t[k].is("return")) checkGiven(k + 1, statementEnd(k), "style as the answer of " + t[i].text + "(");
  }
  // A number or a constant of another name among tokens [from, to): what a recorded box's
  // style is compared with, or what a scripted screen is given to answer.
  const auto checkNamed = [&](size_t from, size_t to, const std::set<std::string>& names, const std::string& form) {
    for (size_t k = from; k < to && k < t.size(); ++k)
      if (t[k].kind == qelSourceToken::Kind::Number || (isConstant(t[k]) && !names.count(t[k].text)))
        out.push_back({t[k].line, t[k].text, form});
  };
  const auto holdsStyle = [&](size_t from, size_t to) {
    for (size_t k = from + 1; k < to; ++k)
      if (t[k].is("style") && (t[k - 1].is(".") || t[k - 1].is("->"))) return true;
    return false;
  };
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    // A shown box's style, as a recording screen keeps it (box.style), checked against the
    // other side of a test's comparison.
    static const std::set<std::string> kComparisons = {"EXPECT_EQ", "ASSERT_EQ", "EXPECT_NE", "ASSERT_NE"};
    if (kComparisons.count(t[i].text) && t[i + 1].is("(")) {
      const auto items = t.items(i + 1);
      if (items.size() == 2)
        for (size_t a = 0; a < 2; ++a)
          if (holdsStyle(items[a].first, items[a].second) && !holdsStyle(items[1 - a].first, items[1 - a].second))
            checkNamed(items[1 - a].first, items[1 - a].second, m_styles, "recorded style");
    }
    // The answers a scripted screen gives: answers = {...} or answers.push_back(...).
    if (t[i].is("answers") && i + 2 < t.size()) {
      if (t[i + 1].is("=") && t[i + 2].is("{"))
        checkNamed(i + 3, t.closing(i + 2), m_answers, "scripted answer");
      else if (t[i + 1].is(".") && t[i + 2].is("push_back") && i + 3 < t.size() && t[i + 3].is("("))
        checkNamed(i + 4, t.closing(i + 3), m_answers, "scripted answer");
    }
  }
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].isIdentifier() && answers.count(t[i].text) && i + 2 < t.size() && t[i + 1].is("=") &&
        boxCalls(t, i + 2).empty())
      checkGiven(i + 2, statementEnd(i + 2), "style as an answer");
    if (t[i].isIdentifier() && isWxFlag(t[i].text)) {
      out.push_back({t[i].line, t[i].text, "wx flag"});
      continue;
    }
    if (t[i].isIdentifier() && answers.count(t[i].text) && !(i + 1 < t.size() && t[i + 1].is("("))) {
      if (i + 2 < t.size() && (t[i + 1].is("==") || t[i + 1].is("!="))) checkAnswer(i + 2, "answer compared");
      if (i >= 2 && (t[i - 1].is("==") || t[i - 1].is("!="))) checkAnswer(i - 2, "answer compared");
      continue;
    }
    const std::vector<size_t> positions = boxCalls(t, i);
    if (positions.empty()) continue;
    const auto args = t.items(i + 1);
    for (size_t position : positions) {
      if (position >= args.size()) continue;
      for (size_t k = args[position].first; k < args[position].second; ++k) {
        const qelSourceToken& token = t[k];
        const bool number = token.kind == qelSourceToken::Kind::Number;
        if (number || (isConstant(token) && !m_styles.count(token.text)))
          out.push_back({token.line, token.text, "style of " + t[i].text + "("});
      }
    }
    const size_t close = t.closing(i + 1);
    if (close + 2 < t.size() && (t[close + 1].is("==") || t[close + 1].is("!=")))
      checkAnswer(close + 2, "answer of " + t[i].text + "(");
  }
  return out;
}
