#include "framework/qelLogRepeats.h"

#include "framework/qelFormatted.h"

#include <cctype>

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The message cell of a formatted row: after the tooltip that ends in the marker.
bool messageBounds(const std::string& row, size_t* from, size_t* to) {
  const std::string open = std::string(QEL_LOG_THIS_MARKER) + "\">";
  const size_t at = row.find(open);
  const size_t end = row.rfind("</a>");
  if (at == std::string::npos || end == std::string::npos || end < at + open.size()) return false;
  *from = at + open.size();
  *to = end;
  return true;
}

}  // namespace

std::string qelLogRepeats::shape(const std::string& message) {
  std::string out;
  out.reserve(message.size());
  for (size_t i = 0; i < message.size();) {
    if (!isWordChar(message[i])) {
      out += message[i++];
      continue;
    }
    size_t j = i;
    bool digit = false;
    while (j < message.size()) {
      const char c = message[j];
      // A number is one word with its point and exponent: 0.09 and 6.561e-05 are alike.
      const bool joins = digit && j + 1 < message.size() && isWordChar(message[j + 1]) &&
                         (c == '.' || ((c == '-' || c == '+') && (message[j - 1] == 'e' || message[j - 1] == 'E')));
      if (!isWordChar(c) && !joins) break;
      digit |= std::isdigit(static_cast<unsigned char>(c)) != 0;
      ++j;
    }
    out += digit ? std::string("#") : message.substr(i, j - i);
    i = j;
  }
  return out;
}

std::string qelLogRepeats::summary(int count, const std::string& lastMessage) {
  return qelFormatted("%d more like the record above; the last: ", count) + lastMessage;
}

std::string qelLogRepeats::take(const qelLogEntry& entry, const std::string& row) {
  const std::string place =
      qelFormatted("%s:%d:%u:%d:%d:", entry.file ? entry.file : "", entry.line, entry.level, entry.slot, entry.depth);
  // An exit right after its own entry (same place: the exit carries the entry's line)
  // adds nothing to the entry's row.
  if (entry.scope < 0 && place == m_sEntered) {
    m_sEntered.clear();
    return std::string();
  }
  const std::string key = place + shape(entry.message);
  std::string out;
  if (!m_sKey.empty() && key == m_sKey) {
    ++m_iRepeats;
    m_sLastRow = row;
  } else {
    out = flush() + row;
    m_sKey = key;
  }
  m_sEntered = entry.scope > 0 ? place : std::string();
  return out;
}

std::string qelLogRepeats::flush() {
  std::string out;
  if (m_iRepeats == 1) {
    out = m_sLastRow;
  } else if (m_iRepeats > 1) {
    size_t from = 0, to = 0;
    out = m_sLastRow;
    if (messageBounds(out, &from, &to))
      out.replace(from, to - from, summary(m_iRepeats, out.substr(from, to - from)));
  }
  m_sKey.clear();
  m_sEntered.clear();
  m_iRepeats = 0;
  m_sLastRow.clear();
  return out;
}
