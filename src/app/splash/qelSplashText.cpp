/*
 * Averages image samples into a text colour, cuts text into lines and turns markers into a font
 * style. The three functions keep no state and don't call each other; wrap counts a marker's
 * characters like any others.
 */
#include "app/splash/qelSplashText.h"

#include "framework/qelUnicode.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <string_view>

namespace qelSplashText {

wxColour textColour(const qelBitmap& image) {
  const int w = image.m_iWidth, h = image.m_iHeight;
  int sum[3] = {0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    // The eight points run diagonally from 50 pixels right of and below the centre; clamping keeps
    // them inside a small image.
    const int x = std::clamp(w / 2 + 50 + 10 * i, 0, std::max(0, w - 1));
    const int y = std::clamp(h / 2 + 50 + 10 * i, 0, std::max(0, h - 1));
    const wxColour c = image.averageColour(x, y, 1);
    sum[0] += c.Red();
    sum[1] += c.Green();
    sum[2] += c.Blue();
  }
  const int r = sum[0] / 8, g = sum[1] / 8, b = sum[2] / 8;
  const int avg = (r + g + b) / 3;
  const int inv = 255 - avg;
  // An average of 200 gives shift 27, so a channel of 210 becomes 37; an average of 40 gives shift
  // 235.
  const int shift = inv <= 100 ? inv / 2 : (inv < 150 ? 0 : 255 - avg / 2);
  auto channel = [&](int v) { return static_cast<unsigned char>(std::clamp(v - avg + shift, 0, 255)); };
  return wxColour(channel(r), channel(g), channel(b));
}

namespace {

// Byte offset in s after `characters` UTF-8 characters from its start (or its size):
// a character's continuation bytes always stay with it.
size_t offsetAfter(std::string_view s, size_t characters) {
  size_t at = 0;
  for (size_t n = 0; n < characters && at < s.size(); ++n) {
    ++at;
    while (at < s.size() && qelIsUtf8Continuation(s[at])) ++at;
  }
  return at;
}

}  // namespace

std::vector<std::string> wrap(const std::string& text, int limit) {
  std::vector<std::string> lines;
  // A limit of 0 would cut pieces of no length and never finish.
  if (limit < 1) {
    lines.push_back(text);
    return lines;
  }
  const size_t chars = static_cast<size_t>(limit);
  size_t at = 0;
  // Runs once even for an empty text, which gives one empty line.
  do {
    const std::string_view rest(text.data() + at, text.size() - at);
    size_t length = rest.size();
    // A text up to nine characters over the limit stays on one line.
    if (offsetAfter(rest, chars + 9) < rest.size()) {
      length = offsetAfter(rest, chars);
      const size_t space = rest.substr(0, length).find_last_of(' ');
      // The space stays at the head of the next piece, where a match at 0 would give no length and
      // loop forever.
      if (space != std::string_view::npos && space > 0) length = space;
    }
    lines.emplace_back(rest.substr(0, length));
    at += length;
  } while (at < text.size());
  return lines;
}

LineStyle lineStyle(const std::string& line) {
  LineStyle style;
  style.text = line;
  style.bold = line.find("(BOLD)") != std::string::npos;
  // Repeats of one marker count once, different ones add up: "(+1)(+2)(+2)" gives 15.
  const std::pair<const char*, int> sizes[] = {{"(+1)", 1}, {"(+2)", 2}, {"(-1)", -1}, {"(-2)", -2}};
  for (const auto& [marker, delta] : sizes)
    if (line.find(marker) != std::string::npos) style.pixelHeight += delta;
  for (const char* marker : {"(BOLD)", "(+1)", "(+2)", "(-1)", "(-2)"}) {
    const std::string m = marker;
    for (size_t at; (at = style.text.find(m)) != std::string::npos;) style.text.erase(at, m.size());
  }
  return style;
}

}  // namespace qelSplashText
