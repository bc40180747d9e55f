#pragma once

// Finds a message box's style or answer written other than by its name from
// framework/qelMessage.h: the toolkit's message-box flags (wxOK, wxYES_NO, wxICON_ERROR,
// wxNO_DEFAULT ...) wherever they stand; a number or a constant of another name in the
// style argument of a call that shows or posts a box (the skinned box's entries, which take
// the window first, and every function declared with a parameter `int32_t style`); and the
// answer of such a call, or a variable of the file that such an answer is put in, compared
// with a number or a constant of another name; and a style's name given as an answer (the
// return of a box function that answers, a style put in a variable of answers).
// Comments and string literals are not read.

#include "qelSourceTokens.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct qelBoxSpelling {
  int32_t line;
  std::string spelling;  // the token as written: "0x4", "wxOK", "kYesNoBox"
  std::string form;      // where it stands: "style of qelMessage(", "wx flag", "answer of qelMessage(",
                         // "style as the answer of qelMessage("

  bool operator==(const qelBoxSpelling&) const = default;
};

class qelBoxStyleScanner {
 public:
  // The names of the message header: its kQelBox... styles and kQelAnswer... answers, and
  // the styles its list of every style (kQelBoxStyles) holds.
  void learnNames(const std::string& header);
  // The functions a file declares with a parameter `int32_t style`, and its position.
  void learnBoxFunctions(const std::string& source);
  // Every spelling of one file that is not a name, in order.
  std::vector<qelBoxSpelling> scan(const std::string& source) const;

  const std::set<std::string>& styles() const { return m_styles; }
  const std::set<std::string>& listedStyles() const { return m_listed; }

 private:
  // The positions of the style arguments when tokens[i] calls a box function, else none.
  std::vector<size_t> boxCalls(const qelSourceTokens& tokens, size_t i) const;

  std::map<std::string, std::set<size_t>> m_functions;  // box function -> positions of its style
  std::set<std::string> m_styles;
  std::set<std::string> m_answers;
  std::set<std::string> m_listed;
};
