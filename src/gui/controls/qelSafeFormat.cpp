#include "gui/controls/qelSafeFormat.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Conversion {
  std::string flags;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none
  char type = 0;
  size_t end = 0;      // index just past the conversion in the format
};

// Reads up to two digits; more digits make the conversion invalid (no huge padding).
bool readNumber(const std::wstring& f, size_t& i, int& out) {
  int digits = 0;
  out = 0;
  while (i < f.size() && f[i] >= L'0' && f[i] <= L'9') {
    if (++digits > 2) return false;
    out = out * 10 + (f[i] - L'0');
    ++i;
  }
  return true;
}

// Parses the conversion that starts at the '%' at index start; false when it is not one we accept.
bool parse(const std::wstring& f, size_t start, Conversion& c) {
  size_t i = start + 1;
  while (i < f.size() && std::wstring(L"-+ #0").find(f[i]) != std::wstring::npos) c.flags += static_cast<char>(f[i++]);
  if (i < f.size() && f[i] >= L'0' && f[i] <= L'9') {
    if (!readNumber(f, i, c.width)) return false;
  }
  if (i < f.size() && f[i] == L'.') {
    ++i;
    if (!readNumber(f, i, c.precision)) return false;
  }
  int lengthLetters = 0;
  while (i < f.size() && (f[i] == L'h' || f[i] == L'l' || f[i] == L'L') && lengthLetters < 2) {
    ++i;
    ++lengthLetters;
  }
  if (i >= f.size()) return false;
  const wchar_t t = f[i];
  if (std::wstring(L"diouxXeEfFgGaAs").find(t) == std::wstring::npos) return false;
  c.type = static_cast<char>(t);
  c.end = i + 1;
  return true;
}

std::string printfPattern(const Conversion& c, const char* length) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on an inlined "text" + string.
  std::string conversion(1, '%');
  conversion += c.flags;
  if (c.width >= 0) conversion += std::to_string(c.width);
  if (c.precision >= 0) {
    conversion += '.';
    conversion += std::to_string(c.precision);
  }
  conversion += length;
  conversion += c.type;
  return conversion;
}

template <typename T>
wxString formatted(const std::string& conversion, T value) {
  const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
  if (n < 0) return wxString();
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
  return wxString::FromAscii(buffer.data());
}

wxString formatNumber(const Conversion& c, double value) {
  if (std::string("eEfFgGaA").find(c.type) != std::string::npos) return formatted(printfPattern(c, ""), value);
  // Integer conversions show the value truncated toward zero; out-of-range values are held at the ends.
  long long whole = 0;
  if (std::isfinite(value)) whole = value >= 9.2e18 ? 9200000000000000000LL : value <= -9.2e18 ? -9200000000000000000LL : static_cast<long long>(value);
  return formatted(printfPattern(c, "ll"), whole);
}

// Width and precision count characters, never bytes.
wxString formatUnit(const Conversion& c, const wxString& unit) {
  wxString text = c.precision >= 0 ? unit.Left(static_cast<size_t>(c.precision)) : unit;
  if (c.width > static_cast<int>(text.length())) {
    const wxString pad(' ', static_cast<size_t>(c.width) - text.length());
    text = c.flags.find('-') != std::string::npos ? text + pad : pad + text;
  }
  return text;
}

}  // namespace

wxString qelSafeFormat(const wxString& format, double value, const wxString& unit) {
  const std::wstring f = format.ToStdWstring();
  wxString out;
  bool numberUsed = false;
  bool unitUsed = false;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] != L'%') {
      out += f[i++];
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == L'%') {
      out += '%';
      i += 2;
      continue;
    }
    Conversion c;
    if (parse(f, i, c)) {
      const bool isUnit = c.type == 's';
      if (isUnit && !unitUsed) {
        unitUsed = true;
        out += formatUnit(c, unit);
        i = c.end;
        continue;
      }
      if (!isUnit && !numberUsed) {
        numberUsed = true;
        out += formatNumber(c, value);
        i = c.end;
        continue;
      }
    }
    // Not accepted: the '%' stands as written and the rest follows as text.
    out += f[i++];
  }
  return out;
}
