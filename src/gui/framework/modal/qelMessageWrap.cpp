#include "gui/framework/modal/qelMessageWrap.h"

#include <wx/dc.h>
#include <wx/wxcrt.h>

#include <algorithm>

namespace {

using Measure = std::function<int(const wxString&)>;

// The longest head of word that fits (at least one character), cut after a '/' in it
// where there is one, so a path breaks between its folders.
size_t headThatFits(const wxString& word, int width, const Measure& measure) {
  size_t lo = 1, hi = word.length();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (measure(word.Left(mid)) <= width) lo = mid;
    else hi = mid - 1;
  }
  const int slash = word.Left(lo).Find('/', true);
  return slash > 0 ? static_cast<size_t>(slash) + 1 : lo;
}

// Whether word is a unit that a number before it ("48000 Hz.", "-32 dB") keeps on its line.
bool isUnit(const wxString& word) {
  static const wxString units[] = {"Hz", "kHz", "dB", "ms", "bit"};
  size_t letters = 0;
  while (letters < word.length() && wxIsalpha(word[letters])) ++letters;
  if (letters == 0 || (letters < word.length() && wxIsalnum(word[letters]))) return false;
  const wxString head = word.Left(letters);
  for (const wxString& unit : units)
    if (head == unit) return true;
  return false;
}

// The word that begins at from and ends at the next space, with the units that follow a
// number in it: a line never ends with the number and begins with its unit. space is where
// the word ends (npos at the paragraph's end).
wxString wordAt(const wxString& paragraph, size_t from, size_t& space) {
  space = paragraph.find(' ', from);
  wxString word = paragraph.substr(from, space == wxString::npos ? wxString::npos : space - from);
  while (space != wxString::npos && !word.empty() && wxIsdigit(word.Last())) {
    const size_t next = paragraph.find(' ', space + 1);
    const wxString unit = paragraph.substr(space + 1, next == wxString::npos ? wxString::npos : next - space - 1);
    if (!isUnit(unit)) break;
    word << ' ' << unit;
    space = next;
  }
  return word;
}

void wrapParagraph(const wxString& paragraph, int width, const Measure& measure, wxString& out) {
  wxString line;
  bool started = false;  // line holds at least one word (which may be empty: a double space)
  size_t from = 0;
  for (;;) {
    size_t space = wxString::npos;
    wxString word = wordAt(paragraph, from, space);
    const wxString joined = started ? line + " " + word : word;
    if (!started || measure(joined) <= width) {
      line = joined;
    } else {
      out << line << '\n';
      line = word;
    }
    started = true;
    while (measure(line) > width && line.length() > 1) {
      const size_t head = headThatFits(line, width, measure);
      out << line.Left(head) << '\n';
      line = line.Mid(head);
      if (line.StartsWith(" ")) line = line.Mid(1);  // cut between a number and its unit
    }
    if (space == wxString::npos) break;
    from = space + 1;
  }
  out << line;
}

}  // namespace

wxString qelMessageWrap::wrap(const wxString& text, int width, const Measure& measure) {
  wxString out;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('\n', from);
    wrapParagraph(text.substr(from, end == wxString::npos ? wxString::npos : end - from), width, measure, out);
    if (end == wxString::npos) break;
    out << '\n';
    from = end + 1;
  }
  return out;
}

wxString qelMessageWrap::wrap(const wxString& text, int width, wxDC& dc) {
  return wrap(text, width, [&dc](const wxString& s) { return dc.GetTextExtent(s).GetWidth(); });
}

int qelMessageWrap::widthForWords(const wxString& text, int least, int most, const Measure& measure) {
  int width = least;
  wxString word;
  for (const wxUniChar c : text + " ") {
    if (c != ' ' && c != '\n') {
      word += c;
      continue;
    }
    if (!word.empty()) width = std::max(width, measure(word));
    word.clear();
  }
  return std::min(width, most);
}
