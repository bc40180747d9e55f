/*
 * Keeps each character as a string of digit pairs and turns it into polylines on request. A lookup
 * scans the table in order, and a character without an entry yields no strokes. The width depends
 * on the character count alone, so a blank or unknown character takes the same advance as a
 * letter.
 */
#include "skin/qelSkinStrokeFont.h"

#include <cctype>
#include <cstring>

namespace {

// In "062046 1333" the first polyline runs (0,6), (2,0), (4,6) and the second (1,3), (3,3). Each
// run needs an even number of digits, because the parser takes two at a time and would otherwise
// read past a blank or the terminator.
struct GlyphCode {
  char c;
  const char* strokes;  // polylines of digit pairs (x then y), blank-separated
};

// Letters in the grid: x 0..4, y 0 (cap line) to 6 (base line).
constexpr GlyphCode kGlyphs[] = {
    {'A', "062046 1333"},
    {'B', "00063645443303 0030414233"},
    {'C', "4130100105163645"},
    {'D', "00062644422000"},
    {'E', "40000646 0333"},
    {'F', "400006 0333"},
    {'G', "41301001051636454323"},
    {'H', "0006 4046 0343"},
    {'I', "1030 2026 1636"},
    {'J', "4045361605"},
    {'K', "0006 4004 1346"},
    {'L', "000646"},
    {'M', "0600234046"},
    {'N', "06004640"},
    {'O', "103041453616050110"},
    {'P', "06003041423303"},
    {'Q', "103041453616050110 2446"},
    {'R', "06003041423303 2346"},
    {'S', "413010010213334445361605"},
    {'T', "0040 2026"},
    {'U', "000516364540"},
    {'V', "002640"},
    {'W', "0016233640"},
    {'X', "0046 4006"},
    {'Y', "002340 2326"},
    {'Z', "00400646"},
    {'0', "103041453616050110 4105"},
    {'1', "112026 1636"},
    {'2', "01103041420646"},
    {'3', "0110304142334445361605 1333"},
    {'4', "36300444"},
    {'5', "4000033344453606"},
    {'6', "30100105163645443303"},
    {'7', "004016"},
    {'8', "13020110304142331304051636454433"},
    {'9', "43130201103041453616"},
    {'.', "2526"},
    {',', "2517"},
    {'-', "1333"},
    {'+', "2125 0343"},
    {'/', "0640"},
    {':', "2122 2425"},
    {'(', "20111526"},
    {')', "20313526"},
    {'\'', "2021"},
    {'!', "2024 2526"},
    {'%', "0640 0001 4546"},
    {'&', "463101103021130546"},
    {'?', "0110304142332324 2526"},
};

}  // namespace

std::vector<qelSkinStrokeFont::Stroke> qelSkinStrokeFont::glyph(char c) {
  // std::toupper is undefined for negative values, which a signed char above 127 would give.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<Stroke> strokes;
  for (const GlyphCode& code : kGlyphs) {
    if (code.c != upper) continue;
    Stroke stroke;
    for (const char* p = code.strokes;; ++p) {
      // The terminator is treated as a blank first, so the last stroke is stored too.
      if (*p == ' ' || *p == '\0') {
        if (!stroke.empty()) strokes.push_back(stroke);
        stroke.clear();
        if (*p == '\0') break;
        continue;
      }
      stroke.push_back({static_cast<float>(p[0] - '0'), static_cast<float>(p[1] - '0')});
      ++p;
    }
    break;
  }
  return strokes;
}

float qelSkinStrokeFont::width(std::string_view text, float capHeight) {
  if (text.empty()) return 0.0f;
  const float unit = capHeight / 6.0f;
  // The gap after the last letter is taken off: three letters at cap height 6 give 3 * 5.6 - 1.6 =
  // 15.2 pixels.
  return (static_cast<float>(text.size()) * kAdvance - (kAdvance - 4.0f)) * unit;
}
