#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kGuide = std::string(QEL_SOURCE_DIR) + "/data/userguide.pdf";
const std::string kPictures = std::string(QEL_SOURCE_DIR) + "/docs/pictures";
const std::string kSource = std::string(QEL_SOURCE_DIR) + "/docs/userguide.ms";

uint32_t bigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Width and height from a PNG's header chunk; {0, 0} for a file that is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  return {bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

// The number after a name such as "/Width" in a PDF dictionary; 0 when it is absent.
uint32_t dictionaryNumber(const std::string& dictionary, const std::string& key) {
  for (size_t at = dictionary.find(key); at != std::string::npos; at = dictionary.find(key, at + 1)) {
    size_t digit = at + key.size();
    if (digit >= dictionary.size() || !std::isspace(static_cast<unsigned char>(dictionary[digit]))) continue;
    while (digit < dictionary.size() && std::isspace(static_cast<unsigned char>(dictionary[digit]))) ++digit;
    uint32_t value = 0;
    bool any = false;
    for (; digit < dictionary.size() && std::isdigit(static_cast<unsigned char>(dictionary[digit])); ++digit, any = true)
      value = value * 10 + static_cast<uint32_t>(dictionary[digit] - '0');
    if (any) return value;
  }
  return 0;
}

// The sizes of the image objects in a PDF: each image dictionary names its /Width and
// /Height near its /Subtype /Image (the guide's PDF keeps its dictionaries as plain text).
std::multiset<std::pair<uint32_t, uint32_t>> pdfImageSizes(const std::string& pdf) {
  std::multiset<std::pair<uint32_t, uint32_t>> sizes;
  for (size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1)) {
    const size_t open = pdf.rfind("<<", at), close = pdf.find(">>", at);
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string dictionary = pdf.substr(open, close - open);
    const uint32_t width = dictionaryNumber(dictionary, "/Width"), height = dictionaryNumber(dictionary, "/Height");
    if (width != 0 && height != 0) sizes.emplace(width, height);
  }
  return sizes;
}

// The printed text of a name as the guide's source writes it: the escapes the guide uses
// for names become what they print, the zero-width ones nothing.
std::string printedName(const std::string& source) {
  static const std::pair<const char*, const char*> kEscapes[] = {
      {"\\(->", "\xe2\x86\x92"}, {"\\(lq", "\xe2\x80\x9c"}, {"\\(rq", "\xe2\x80\x9d"}, {"\\(dq", "\""},
      {"\\(em", "\xe2\x80\x94"}, {"\\[ti]", "~"},    {"\\-", "-"},     {"\\~", " "},
      {"\\&", ""},           {"\\|", ""},            {"\\^", ""},      {"\\%", ""}};
  std::string text = source;
  for (const auto& [escape, printed] : kEscapes)
    for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at))
      text.replace(at, std::string(escape).size(), printed);
  return text;
}

// The first argument of every .B line of the guide's source: the bold names.
std::vector<std::string> boldNames(const std::string& source) {
  std::vector<std::string> names;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".B ", 0) != 0) continue;
    const size_t from = line.find_first_not_of(' ', 3);
    if (from == std::string::npos) continue;
    const bool quoted = line[from] == '"';
    const size_t end = quoted ? line.find('"', from + 1) : line.find(' ', from);
    const size_t start = quoted ? from + 1 : from;
    names.push_back(printedName(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
  }
  return names;
}

// Runs of spaces as one space.
std::string singleSpaced(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The names that the text splits at a line's end: hyphenated ("EX-" then "PORT"), at a
// hyphen of their own ("Mono-" then "Stereo"), or between their words ("Please pick
// Impulse" then "Response"). Each line is joined to the next (page heads such as "-3-"
// and empty lines passed over): one that ends in a letter and a hyphen both ways, every
// line with a space; a name found across the join is split.
std::set<std::string> splitNames(const std::string& text, const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find_first_not_of(" \f");
    if (first == std::string::npos) continue;
    std::string body = singleSpaced(line.substr(first));
    while (!body.empty() && body.back() == ' ') body.pop_back();
    const bool pageHead = body.size() >= 3 && body.front() == '-' && body.back() == '-' &&
                          body.find_first_not_of("0123456789", 1) == body.size() - 1;
    if (!pageHead) lines.push_back(body);
  }
  std::set<std::string> split;
  const auto splitAcross = [&](const std::string& left, const std::string& joined) {
    for (const std::string& name : names) {
      const std::string wanted = singleSpaced(name);
      for (size_t at = joined.find(wanted); at != std::string::npos; at = joined.find(wanted, at + 1))
        if (at < left.size() && at + wanted.size() > left.size()) split.insert(wanted);
    }
  };
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    splitAcross(line, line + " " + lines[k + 1]);
    if (line.size() < 2 || line.back() != '-' || !std::isalpha(static_cast<unsigned char>(line[line.size() - 2])))
      continue;
    const std::string left = line.substr(0, line.size() - 1);
    for (const std::string& joined : {left + lines[k + 1], left + "-" + lines[k + 1]}) splitAcross(left, joined);
  }
  return split;
}

// The guide's PDF as pdftotext lays it out; empty when it could not be read.
std::string pdfText(const std::string& pdf) {
  if (pdf.find('\'') != std::string::npos) return {};
  std::string text;
  if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    pclose(pipe);
  }
  return text;
}

}  // namespace

// The build makes the guide the header's help key opens into the shipped data folder.
TEST(UserGuide, TheBuildPutsAPdfIntoTheDataFolder) {
  const std::string pdf = qelTestReadFile(kGuide);
  ASSERT_GT(pdf.size(), 10000u) << "made by the userguide target from docs/userguide.ms";
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

// Every picture of the program goes into the guide whole: an image of the picture's own
// size. The pictures stay small: no larger than the program's main window, and a few
// hundred KiB stored without loss (fewer colours made the comparison with the running
// program unreliable).
TEST(UserGuide, HoldsEveryPictureAtItsOwnSize) {
  const auto images = pdfImageSizes(qelTestReadFile(kGuide));
  size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kPictures)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const auto size = pngSize(qelTestReadFile(entry.path().string()));
    SCOPED_TRACE(entry.path().filename().string());
    ASSERT_GT(size.first, 0u) << "not a PNG";
    EXPECT_LE(size.first, 825u);
    EXPECT_LE(size.second, 793u);
    EXPECT_LE(entry.file_size(), 384u * 1024u);
    EXPECT_TRUE(images.count(size) > 0) << size.first << "x" << size.second << " is not in the guide";
  }
  // The empty rack, the device dialog, the chooser, a chain, the header with programs and banks.
  EXPECT_GE(pictures, 5u);
  EXPECT_GE(images.size(), pictures);
}

// A bold name is one a user looks for on the screen (a key, a window, a menu, a row): the
// guide never hyphenates one at a line's end, nor splits it at a hyphen of its own or
// between its words. The names come from the guide's .B lines, the line ends from its PDF.
TEST(UserGuide, NeverSplitsABoldNameAtALineEnd) {
  const std::vector<std::string> names = boldNames(qelTestReadFile(kSource));
  ASSERT_GT(names.size(), 100u) << "the guide's keys and windows";
  const std::set<std::string> some(names.begin(), names.end());
  ASSERT_TRUE(some.count("EXPORT") && some.count("Cancel") && some.count("Overwrite file?"))
      << "names read from the .B lines";
  const std::string text = pdfText(kGuide);
  ASSERT_GT(text.size(), 10000u) << "pdftotext (poppler-utils) reads " << kGuide;
  for (const std::string& name : splitNames(text, names)) ADD_FAILURE() << "\"" << name << "\" is split at a line end";
}

// The check above finds a split name, across a page head too, and only a name.
TEST(UserGuide, TheSplitCheckFindsASplitName) {
  const std::vector<std::string> names = {"EXPORT",      "Cancel",     "Mono-Stereo", "Overwrite file?",
                                          "New program", "Empty bank", "Please pick Impulse Response"};
  const std::string text =
      "read and write EX-\nPORT files, then Can-\n\f    -3-\n\n  cel, or Mono-\nStereo. A box asks Over-\n"
      "write  file? and a pro-\ngram is kept; New\nprogram is split, Please pick\n\f    -4-\n  Impulse Response "
      "too;\nEmpty bank starts a line and ends\none: Empty bank\nand neither is split.\n";
  EXPECT_EQ(splitNames(text, names), (std::set<std::string>{"EXPORT", "Cancel", "Mono-Stereo", "Overwrite file?",
                                                            "New program", "Please pick Impulse Response"}));
  EXPECT_EQ(boldNames(".B EXPORT ,\n.B \"File \\(-> MIDI mapping\"\n.B \"Save\\~as\\~IR...\" ,\ntext\n.B-ms x\n"),
            (std::vector<std::string>{"EXPORT", "File \xe2\x86\x92 MIDI mapping", "Save as IR..."}));
}
