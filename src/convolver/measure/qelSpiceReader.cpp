/*
 * Splits a simulator's text export into curves, working on raw bytes so that the locale has no
 * influence. A line that starts with a nonzero number is a data point and extends the open curve;
 * any other line closes it, and a step line also sets the name for the curves that follow. Curves
 * are created on their first data point, so headings and blank lines produce none. Failures yield
 * an empty list rather than an error.
 */
#include "convolver/measure/qelSpiceReader.h"

#include "framework/qelFile.h"
#include "framework/qelLog.h"

#include <wx/filename.h>

#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// Larger exports are not what a simulator writes for one plot; they are refused unread.
constexpr int64_t kMaxFileBytes = int64_t{64} << 20;
constexpr std::string_view kStep = "Step Information: ";
constexpr std::string_view kRun = "(Run: ";

// The result is a view into the argument's bytes, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

wxString textOf(std::string_view bytes) {
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  // FromUTF8 returns an empty string for invalid UTF-8; Latin-1 accepts every byte value, so the
  // name survives.
  if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

// For "1.0e+03<TAB>(-6.02e+00dB,-45°)" the text between the parenthesis and the first d gives
// -6.02. A line without that pattern yields 0 dB, and parse still keeps its point.
double magnitudeOf(std::string_view line) {
  const size_t open = line.find('(');
  const size_t unit = line.find('d');
  if (open == std::string_view::npos || unit == std::string_view::npos || unit <= open) return 0.0;
  return qelSpiceReader::leadingNumber(line.substr(open + 1, unit - open - 1));
}

}  // namespace

double qelSpiceReader::leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  (void)end;
  // from_chars also reads "inf" and "nan", which the finite check turns into 0. Trailing text is
  // ignored, so "12abc" gives 12.
  return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

qelSpiceReader::Curves qelSpiceReader::parse(std::string_view bytes, const wxString& baseName) {
  Curves curves;
  if (bytes.find('\0') != std::string_view::npos) {
    QEL_LOG(QEL_LOG_WARNING, "Simulator export holds NUL bytes (16-bit text?): not read");
    return curves;
  }
  wxString currentName = baseName;
  qelSpiceCurve* current = nullptr;
  bool dropped = false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;  // LF, CR, or CR LF ends a line
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;

    const double v = leadingNumber(line);
    // Zero also means that no number was found, so a line with frequency 0 counts as text and ends
    // the curve.
    if (v != 0.0) {
      if (current == nullptr) {
        curves.push_back(std::make_unique<qelSpiceCurve>());
        current = curves.back().get();
        current->name = currentName;
        dropped = false;
      }
      if (current->count < qelSpiceCurve::kCapacity) {
        current->frequencies.pData[current->count] = v;
        current->magnitudesDb.pData[current->count] = magnitudeOf(line);
        ++current->count;
      } else if (!dropped) {
        // One warning per curve is enough. The curve stays open when full, so surplus points are
        // dropped instead of starting another curve.
        dropped = true;
        QEL_LOG(QEL_LOG_WARNING, "Simulator curve holds more than %d points: the rest is left out",
                qelSpiceCurve::kCapacity);
      }
      continue;
    }
    if (line.substr(0, kStep.size()) == kStep) {
      const size_t run = line.find(kRun, kStep.size());
      // With base name "amp", the line "Step Information: R=1k (Run: 1/3)" names the next curve
      // "amp (R=1k)".
      if (run != std::string_view::npos)
        currentName = baseName + " (" + textOf(trimmed(line.substr(kStep.size(), run - kStep.size()))) + ")";
    }
    current = nullptr;
  }
  return curves;
}

qelSpiceReader::Curves qelSpiceReader::readFile(const wxString& path) {
  qelFile file(path.utf8_string().c_str(), 0);
  if (!file.IsOpened()) return {};
  std::string bytes;
  switch (file.readUpTo(bytes, kMaxFileBytes)) {
    case qelFile::LimitedRead::Whole: break;
    case qelFile::LimitedRead::TooLarge:
      QEL_LOG(QEL_LOG_WARNING, "Simulator export too large to read: more than %lld bytes",
              static_cast<long long>(kMaxFileBytes));
      return {};
    case qelFile::LimitedRead::Failed: return {};
  }
  return parse(bytes, wxFileName(path).GetName());
}
