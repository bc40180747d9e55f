/*
 * Feeds the reader of exported SPICE text with short strings and files and checks the curves that
 * come out. A line counts as data when it starts with a non-zero number. Step lines and blank
 * lines end the current block, and each block with data becomes one curve, named after the given
 * base name and the step. readFile takes that base name from the file's path.
 */
#include "convolver/measure/qelSpiceReader.h"

#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct Expected {
  std::string name;
  int32_t count;
};

struct ReaderRow {
  const char* what;
  std::string text;
  std::vector<Expected> curves;
};

// The header needs no special treatment: its leading number reads as 0, like any other text.
const std::string kHeader = "Freq.\tV(out)\n";

TEST(SpiceReader, BlocksStepsAndNames) {
  // The UTF-16 row passes its length of 8 because the text contains zero bytes. Its literal is
  // split so that the digits after the escapes are not read as part of them. In the blank-line
  // row, CR LF and a lone CR each end one line, so they do not split the block.
  const ReaderRow rows[] = {
      {"unstepped", kHeader + "1.0\t(-1.5dB,-2.0\xb0)\n2.0\t(-3dB,0\xb0)\n", {{"amp", 2}}},
      {"three steps",
       kHeader + "Step Information: R1=1k  (Run: 1/3)\n1\t(1dB,0)\nStep Information: R1=2k (Run: 2/3)\n1\t(2dB,0)\n"
                 "2\t(2dB,0)\nStep Information:   R1=3k\t(Run: 3/3)\n1\t(3dB,0)\n",
       {{"amp (R1=1k)", 1}, {"amp (R1=2k)", 2}, {"amp (R1=3k)", 1}}},
      {"no run part keeps the name and ends the block",
       "Step Information: R1=1k (Run: 1/2)\n1\t(1dB,0)\nStep Information: R1=2k\n1\t(2dB,0)\n",
       {{"amp (R1=1k)", 1}, {"amp (R1=1k)", 1}}},
      {"leading blank is no step line", " Step Information: R1=1k (Run: 1/1)\n1\t(1dB,0)\n", {{"amp", 1}}},
      {"blank line splits", "1\t(1dB,0)\n\n2\t(1dB,0)\r\n3\t(1dB,0)\r4\t(1dB,0)\n", {{"amp", 1}, {"amp", 3}}},
      {"zero frequency is no data line", "0\t(1dB,0)\n", {}},
      {"utf-16 yields nothing", std::string("\xff\xfe" "1\0.\0" "0\0", 8), {}},
  };
  for (const ReaderRow& row : rows) {
    const qelSpiceReader::Curves c = qelSpiceReader::parse(row.text, "amp");
    ASSERT_EQ(c.size(), row.curves.size()) << row.what;
    for (size_t i = 0; i < c.size(); ++i) {
      EXPECT_EQ(c[i]->name, row.curves[i].name) << row.what;
      EXPECT_EQ(c[i]->count, row.curves[i].count) << row.what;
    }
  }
}

TEST(SpiceReader, MagnitudeBetweenParenthesisAndUnit) {
  const std::string text =
      "1000\t(-1.25e1dB,45\xb0)\n"  // polar
      "2000\t1.5,2.5\n"              // no parenthesis
      "3000\td(5dB,0)\n"             // d before the parenthesis
      "4000\t(junkdB,0)\n";          // no number
  const qelSpiceReader::Curves c = qelSpiceReader::parse(text, "x");
  ASSERT_EQ(c.size(), 1u);
  // A point with an unreadable magnitude is kept at 0 dB, so all four lines count.
  ASSERT_EQ(c[0]->count, 4);
  EXPECT_EQ(c[0]->frequencies.pData[0], 1000.0);
  EXPECT_EQ(c[0]->magnitudesDb.pData[0], -12.5);
  // The magnitude is the text from the parenthesis to the first d of the line. In the 3000 row
  // that d comes too early, so nothing is read.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(c[0]->magnitudesDb.pData[i], 0.0) << i;
}

TEST(SpiceReader, KeepsTwoThousandPointsOfALongerBlock) {
  std::string text;
  for (int i = 1; i <= 2001; ++i) text += std::to_string(i) + "\t(" + std::to_string(-i) + "dB,0)\n";
  const qelSpiceReader::Curves c = qelSpiceReader::parse(text, "x");
  ASSERT_EQ(c.size(), 1u);
  // Point 2001 is dropped and does not open a second curve.
  EXPECT_EQ(c[0]->count, 2000);
  EXPECT_EQ(c[0]->frequencies.pData[1999], 2000.0);
}

TEST(SpiceReader, NumbersIgnoreTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The returned pointer may be overwritten by the next setlocale call, so the name is copied
  // first. The locale applies to the whole process and is put back at the end.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the read must not care either way
  EXPECT_EQ(qelSpiceReader::leadingNumber("  +2.5e3\t"), 2500.0);
  // Reading stops at the comma even where the locale uses it as the decimal sign.
  EXPECT_EQ(qelSpiceReader::leadingNumber("2,5"), 2.0);
  EXPECT_EQ(qelSpiceReader::leadingNumber("Freq."), 0.0);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SpiceReader, FilesByBaseName) {
  const std::string dir = qelTestMakeTempDir("spice");
  qelTestWriteFile(dir + "/preamp.v2.txt", "1\t(1dB,0)\n");
  const qelSpiceReader::Curves c = qelSpiceReader::readFile(dir + "/preamp.v2.txt");
  ASSERT_EQ(c.size(), 1u);
  // Only the last extension is removed, so dots inside the name survive.
  EXPECT_EQ(c[0]->name, "preamp.v2");
  EXPECT_TRUE(qelSpiceReader::readFile(dir + "/missing.txt").empty());
}

}  // namespace
