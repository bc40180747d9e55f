#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

const std::string kGuide = std::string(QEL_SOURCE_DIR) + "/data/userguide.pdf";
const std::string kPictures = std::string(QEL_SOURCE_DIR) + "/docs/pictures";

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
