// No parameter code is passed, compared or tabled as a bare number in src/ or tests/:
// the code's name from the codes header (qelParamCode::k..., pc::k...) says which knob
// it is, and a renumbered code then moves with its name.
//
// The scanner reads the forms that carry a code (the calls that take one, comparisons
// and assignments of code, iCode and lastParameterCode(), the cases of a switch on a
// code, lists of codes, the code column of a table of rows), only for the numbers
// 0..511. A number a test checks as a number (the stock numbering itself, an
// automation index, a code the table leaves free and no module names) stays, with the
// marker "as a number" (or "as numbers") in its line's comment:
//     EXPECT_EQ(m.getFloat(5, &v), 0);  // a free code, as a number
// A table of such rows carries the marker once, on its opening line or in the comment
// just above it ("The codes stand as numbers ...").

#include "qelBareCodeScanner.h"
#include "qelTreeSources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Files where a "code" is no parameter code: sample formats, text encodings, characters,
// channel selectors.
const std::set<std::string> kOtherCodes = {
    "src/framework/qelDitherSamples.cpp",
    "src/framework/qelmmFileHandlingRead.cpp",
    "src/framework/qelTextFile.cpp",
    "src/gui/skin/qelBitmapText.cpp",
    "tests/app/qelPaStreamCallbackTest.cpp",
    "tests/framework/qelDitherSamplesTest.cpp",
    "tests/framework/qelmmFileHandlingTest.cpp",
};

TEST(BareCodes, NoneInSourcesOrTests) {
  const std::vector<qelTreeSource> files = qelTreeSources({"src", "tests"});
  ASSERT_GT(files.size(), 500u);
  // The test kits' helpers are known in the tests only: in src/ a get( or set( of the
  // same name is another function.
  qelBareCodeScanner sources, tests;
  for (const qelTreeSource& f : files)
    if (f.relative.ends_with(".h")) {
      sources.learnRowTypes(f.text);
      tests.learnRowTypes(f.text);
      if (f.relative.starts_with("tests/")) tests.learnHelpers(f.text);
    }
  for (const qelTreeSource& f : files) {
    if (kOtherCodes.count(f.relative)) continue;
    const qelBareCodeScanner& scanner = f.relative.starts_with("tests/") ? tests : sources;
    for (const qelBareCode& c : scanner.scan(f.text)) {
      ADD_FAILURE() << f.relative << ":" << c.line << ": code " << c.number << " as a bare number (" << c.form
                    << "); write its name from src/engine/qelParamCodes.h, or mark a number checked as a number";
    }
  }
}

struct ScanCase {
  const char* what;
  std::string source;
  std::vector<int32_t> codes;  // the bare codes found, by line order
};

std::vector<int32_t> codesOf(const std::string& source) {
  std::vector<int32_t> codes;
  for (const qelBareCode& c : qelBareCodeScanner().scan(source)) codes.push_back(c.number);
  return codes;
}

TEST(BareCodes, ReadsTheFormsThatCarryACode) {
  const ScanCase cases[] = {
      {"calls taking a code first", "e.sendAutomationInt(23, 1);\nm.setFloat(141, 0.5f);\nr->getStockParameter(250);\n",
       {23, 141, 250}},
      {"calls taking a code second", "e.setMidiMapping(0, 141, 0xB0, 7);\nupkeep.hasEntry(-1, 28);\n", {141, 28}},
      {"the stock parameters by index", "engine->m_stockParameters[23].iKind = 1;\n", {23}},
      {"comparisons both ways", "if (code == 4) x();\nif (entry.iCode != 141 && 202 == e.iCode) y();\n",
       {4, 141, 202}},
      {"ranges of codes, but not their bottom", "if (code >= 180 && code <= 182) z();\nif (row.code < 0) w();\n",
       {180, 182}},
      {"the cases of a switch on a code", "switch (code) {\n  case 10: return 1;\n  case kOwn: return 2;\n}\n"
                                          "switch (format) {\n  case 3: break;\n}\n",
       {10}},
      {"assignments", "entry.iCode = 28;\nRow r; r.code = 7;\n", {28, 7}},
      {"expectations", "EXPECT_EQ(panel->lastParameterCode(), 114);\nASSERT_EQ(141, entry.iCode);\n", {114, 141}},
      {"lists of codes", "qelExpectCodesRefused(*r.module, {0, 4, pc::kMix});\nfor (int32_t code : {5, 7}) f(code);\n",
       {0, 4, 5, 7}},
      {"rows of a local table", "struct Row {\n  int32_t code;\n  float v;\n};\nconst Row rows[] = {\n  {23, 1.0f},\n"
                                "  {pc::kMix, 2.0f},\n};\n",
       {23}},
      {"rows with the code second, in a vector", "struct E { int32_t iModule; int32_t iCode; };\n"
                                                 "std::vector<E> map = {{-1, 28}, {0, pc::kMix}, {1, 141}};\n",
       {28, 141}},
      {"rows in a range-for and one-row literals", "struct Case { int32_t code, a, b; };\n"
                                                   "for (const Case& c : {Case{135, 0, 1}, {136, 2, 3}}) g(c);\n",
       {135, 136}},
      {"one row by name, its nested braces no rows", "struct R { int32_t code; bool b; int32_t at[2]; };\n"
                                                      "constexpr R kOne{pc::kMix, true, {0, 0}};\nconst R kTwo = {141, false, {0, 0}};\n",
       {141}},
      {"each function's own struct of a name", "void a() {\n  struct Case { int32_t code; float v; };\n  for (const Case& c : {Case{23, 1}}) f(c);\n}\n"
                                              "void b() {\n  struct Case { float gain; float v; };\n  for (const Case& c : {Case{2, 1}}) f(c);\n}\n",
       {23}},
      {"an unnamed struct's table", "struct {\n  const char* what;\n  int32_t code;\n} rows[] = {{\"a\", 116}};\n", {116}},
      {"a local helper declared with a code parameter", "float level(int32_t code) { return 0; }\n"
                                                         "void put(int32_t module, int32_t code, int32_t n);\n"
                                                         "EXPECT_EQ(level(202), 1.0f);\nput(2, 141, 7);\nput(2, pc::kMix, 7);\n",
       {202, 141}},
      {"recorder strings that name a call and its code",
       "calls.push_back(\"module.setFloat 141\");\nEXPECT_EQ(log, \"setFloat 28 3\");\n"  // input codes, as numbers
       "want = {\"automationBool 114\", \"setup 28\"};\n",  // input codes, as numbers
       {141, 28, 114}},
      {"a code chosen by a condition", "const int32_t code = c.input ? 202 : 28;\ncode = on ? pc::kMix : 4;\n",
       {28, 202, 4}},
      {"lists of codes by their name, and lists of them", "std::set<int32_t> engineCodes{28, 202};\n"
                                                         "a.moduleCodes = {{1}, {7, 114}};\n",
       {28, 202, 1, 7, 114}},
      {"lists expected of codes by their name", "EXPECT_EQ(splitterCodes, (std::vector<int32_t>{114}));\n"
                                                "ASSERT_EQ((std::vector<int32_t>{7, pc::kMix}), e.moduleCodes);\n"
                                                "EXPECT_EQ(levels, (std::vector<int32_t>{114}));\n",
       {114, 7}},
      {"a container alias of a row type", "struct E { int32_t iModule; int32_t iCode; };\nusing Es = std::vector<E>;\n"
                                          "Es map{{0, 141}, {-1, pc::kOutputLevel}};\nEXPECT_EQ(x, (Es{{-1, 28}}));\n",
       {141, 28}},
      {"a marked line stays", "EXPECT_EQ(pc::kOutputLevel, 28);\ne.setFloat(5, 1.0f);  // the code as a number\n", {}},
      {"a table marked above stays", "struct Row { int32_t code; };\n// The codes stand as numbers: the numbering is checked.\n"
                                     "const Row rows[] = {\n  {28},\n  {234},\n};\n",
       {}},
      {"a table marked on its opening line stays", "struct Row { int32_t code; };\n"
                                                   "const Row rows[] = {  // codes as numbers\n  {28},\n};\n",
       {}},
      {"no code: other numbers, outside 0..511, texts and comments",
       "drop->select(2, false);\nm.getFloat(999, &v);\nr.getStockParameter(-1);\nf(\"setFloat(23, 1)\");\n"
       "// setFloat(23, 1)\nint32_t x[] = {23, 28};\nfor (int32_t code = 0; code < 512; ++code) {}\n"
       "e.setMidiMapping(-1, pc::kOutputLevel, 0xB0, 9);\nm.setFloat(23 + 1, 0.0f);\n",
       {}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(codesOf(c.source), c.codes) << c.what;
}

TEST(BareCodes, NamesTheLineAndTheForm) {
  const std::vector<qelBareCode> found = qelBareCodeScanner().scan("\n\n  if (code == 4)\n    e.setBool(114, true);\n");
  EXPECT_EQ(found, (std::vector<qelBareCode>{{3, 4, "code == N"}, {4, 114, "setBool("}}));
}

TEST(BareCodes, TestKitHelpersTakingACode) {
  qelBareCodeScanner scanner;
  scanner.learnHelpers("struct Kit { void addEntry(int32_t module, int32_t code, int32_t kind); };\n");
  scanner.learnRowTypes("void endModal(int code);\n");
  EXPECT_EQ(scanner.scan("b.addEntry(0, 141, 1);\nb.addEntry(0, pc::kMix, 1);\nd.endModal(1);\n"),
            (std::vector<qelBareCode>{{1, 141, "addEntry( of a code parameter"}}));
}

TEST(BareCodes, SharedRowTypesAndLocalOnesOfTheSameName) {
  qelBareCodeScanner scanner;
  scanner.learnRowTypes("struct qelSharedRow { float lo; int32_t code; };\n");
  EXPECT_EQ(scanner.scan("const qelSharedRow rows[] = {{1.0f, 28}};\n"), (std::vector<qelBareCode>{{1, 28, "row of qelSharedRow"}}));
  // The file's own struct of that name wins: its code is first.
  EXPECT_EQ(codesOf("struct qelSharedRow { int32_t code; float lo; };\nconst qelSharedRow rows[] = {{28, 1.0f}};\n"),
            (std::vector<int32_t>{28}));
  EXPECT_TRUE(scanner.scan("struct qelSharedRow { int32_t code; float lo; };\nconst qelSharedRow rows[] = {{1, 1.0f}};\n")
                  .size() == 1);
}

}  // namespace
