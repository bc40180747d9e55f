// No message box in src/ or in a test is shown with its style or its answer spelled as a
// number or as the toolkit's flags, and no style stands for an answer: each has one name in
// framework/qelMessage.h (kQelBoxOkError, kQelBoxYesNoKeeping, kQelAnswerYes ...), which
// says what the box is, and a file of its own constant for one (a kYesNoBox, a kAnswerYes)
// is a second spelling of it. Only the boxes' own code and their own tests, which turn the
// names into the toolkit's dialogs, write the toolkit's flags.

#include "qelBoxStyleScanner.h"
#include "qelTreeSources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The boxes themselves: the frame's box and its presenter, and the skinned box.
const std::set<std::string> kTheBoxes = {
    "src/framework/qelMessage.cpp",
    "src/app/ui/qelWxMessagePresenter.cpp",
    "src/gui/framework/modal/qelMessageComposer.cpp",
    "src/gui/framework/modal/qelMessageDialog.cpp",
    "src/gui/framework/modal/qelMessageDialog.h",
    "src/gui/framework/modal/qelModalWindowStackMessage.cpp",
};
// The tests of the boxes themselves, which hold them to the toolkit's flags: the skinned
// box's picture and keys, the plain box's keys, the answers the screen turns the toolkit's
// into, the toolkit's own box on a display without a pointer, Escape in every box, and the
// frame's box on the toolkit's raw style bits.
const std::set<std::string> kTheBoxesTests = {
    "tests/gui/framework/qelModalStackTest.cpp", "tests/app/qelQuestionBoxTest.cpp",
    "tests/app/qelMainFrameTextTest.cpp",        "tests/app/qelSeatlessDialogHookTest.cpp",
    "tests/app/qelEscapeEveryWindowTest.cpp",    "tests/framework/qelMessageTest.cpp",
};
const char* const kHeader = "src/framework/qelMessage.h";
// The source that ties the names to the toolkit's flags.
const char* const kTies = "src/framework/qelMessage.cpp";

qelBoxStyleScanner scannerOf(const std::vector<qelTreeSource>& files) {
  qelBoxStyleScanner scanner;
  for (const qelTreeSource& f : files) {
    if (f.relative == kHeader) scanner.learnNames(f.text);
    scanner.learnBoxFunctions(f.text);
  }
  return scanner;
}

TEST(BareBoxStyles, NoneInTheSources) {
  const std::vector<qelTreeSource> files = qelTreeSources({"src", "tests"});
  ASSERT_GT(files.size(), 700u);
  const qelBoxStyleScanner scanner = scannerOf(files);
  ASSERT_FALSE(scanner.styles().empty()) << "the styles' names are read from " << kHeader;
  for (const qelTreeSource& f : files) {
    // The boxes and their own tests write the toolkit's flags; none gives a style as an answer.
    const bool box = kTheBoxes.count(f.relative) != 0 || kTheBoxesTests.count(f.relative) != 0;
    for (const qelBoxSpelling& s : scanner.scan(f.text)) {
      if (box && !s.form.starts_with("style as")) continue;
      ADD_FAILURE() << f.relative << ":" << s.line << ": " << s.spelling << " as a box's " << s.form
                    << "; write its name from " << kHeader << " (name a new style or answer there)";
    }
  }
}

// The tests that show a box of every style read the header's list of them.
TEST(BareBoxStyles, TheListOfEveryStyleHoldsEachName) {
  const qelBoxStyleScanner scanner = scannerOf(qelTreeSources({"src"}));
  EXPECT_EQ(scanner.listedStyles(), scanner.styles());
}

// Every style and answer the header spells as a number is the toolkit's own bits, which
// both boxes read as such: the message source ties each one to the toolkit's flags in a
// static_assert, so that a wrong number stops the build. A new name without its tie fails
// here, named.
TEST(BareBoxStyles, EveryNumberedNameIsTiedToTheToolkitsFlags) {
  std::string header, source;
  for (const qelTreeSource& f : qelTreeSources({"src"})) {
    if (f.relative == kHeader) header = f.text;
    if (f.relative == kTies) source = f.text;
  }
  ASSERT_FALSE(header.empty()) << kHeader;
  ASSERT_FALSE(source.empty()) << kTies;
  const qelSourceTokens h(header);
  std::vector<std::string> numbered;
  for (size_t i = 0; i + 4 < h.size(); ++i)
    if (h[i].is("int32_t") && h[i + 1].isIdentifier() && h[i + 2].is("=") &&
        h[i + 3].kind == qelSourceToken::Kind::Number && h[i + 4].is(";"))
      numbered.push_back(h[i + 1].text);
  EXPECT_GE(numbered.size(), 12u) << "the styles and answers are read from " << kHeader;
  const qelSourceTokens s(source);
  std::set<std::string> tied;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i].is("static_assert") && s[i + 1].is("("))
      for (size_t j = i + 2; j < s.closing(i + 1); ++j)
        if (s[j].isIdentifier()) tied.insert(s[j].text);
  for (const std::string& name : numbered)
    if (!tied.count(name))
      ADD_FAILURE() << name << " of " << kHeader << " is tied to no toolkit flag; add it to a static_assert in "
                    << kTies;
}

std::vector<std::string> spellingsOf(const std::string& source) {
  qelBoxStyleScanner scanner;
  scanner.learnNames("constexpr int32_t kQelBoxOk = 0x4;\nconstexpr int32_t kQelBoxOkError = 0x204;\n"
                     "constexpr int32_t kQelBoxYesNo = 0xA;\nconstexpr int32_t kQelAnswerYes = 0x2;\n");
  scanner.learnBoxFunctions("int32_t qelMessage(int32_t style, const char* format, ...);\n"
                            "virtual void postMessage(int32_t style, const std::string& text);\n");
  scanner.learnBoxFunctions(source);
  std::vector<std::string> out;
  for (const qelBoxSpelling& s : scanner.scan(source)) out.push_back(s.spelling);
  return out;
}

TEST(BareBoxStyles, ReadsEveryFormThatCarriesAStyleOrAnAnswer) {
  const struct {
    const char* what;
    const char* source;
    std::vector<std::string> spellings;
  } cases[] = {
      {"numbers as a style", "qelMessage(0x4, \"Algorithm error!\");\nengine.postMessage(4, text);\n", {"0x4", "4"}},
      {"the skinned box's style, second",
       "qelModalWindowStack::qelMessageText(gui, 0x804, text);\nqelModalWindowStack::qelMessage(gui, 4, \"x\");\n"
       "qelMessageDialog box(gui, 0xA, text);\n",
       {"0x804", "4", "0xA"}},
      {"a style of the file's own name", "constexpr int32_t kYesNoBox = 0xA;\nqelMessage(kYesNoBox, \"x\");\n",
       {"kYesNoBox"}},
      {"the toolkit's flags, wherever they stand",
       "qelMessage(wxOK | wxICON_ERROR, \"x\");\nconst int32_t icon = failed ? wxICON_ERROR : wxICON_INFORMATION;\n"
       "return answer == wxYES;\n",
       {"wxOK", "wxICON_ERROR", "wxICON_ERROR", "wxICON_INFORMATION", "wxYES"}},
      {"an answer compared with a number or another name",
       "if (qelMessage(kQelBoxYesNo, \"x\") == 0x2) f();\nconstexpr int32_t kAnswerYes = 2;\n"
       "return qelMessage(kQelBoxYesNo, \"x\") != kAnswerYes;\n",
       {"0x2", "kAnswerYes"}},
      {"an answer kept in a variable",
       "int32_t answer = qelMessage(kQelBoxYesNo, \"x\");\nif (answer == 8) f();\nshown = qelMessage(s, \"y\");\n"
       "if (kAnswerNo != shown) g();\n",
       {"8", "kAnswerNo"}},
      {"a style given as an answer",
       "int32_t qelMessage(int32_t style, const char* format, ...) {\n  if (!format) return kQelBoxYesNo;\n"
       "  return kQelAnswerYes;\n}\nint32_t answer = qelMessage(kQelBoxOk, \"x\");\nanswer = kQelBoxYesNo;\n",
       {"kQelBoxYesNo", "kQelBoxYesNo"}},
      {"a function of the file declared with a style",
       "void tell(int32_t style, const std::string& text);\ntell(0x204, \"x\");\n", {"0x204"}},
      {"names, variables, the text's numbers, comments and strings pass",
       "qelMessage(kQelBoxOkError, \"%d of %d\", 3, 4);\nengine.postMessage(style, \"x\");\n"
       "qelMessage(failed ? kQelBoxOkError : kQelBoxOk, \"x\");\n"
       "if (qelMessage(kQelBoxYesNo, \"x\") == kQelAnswerYes) f();\nanswer = qelMessage(kQelBoxOk, \"x\");\n"
       "while (answer == kQelAnswerYes) g();\nif (count != 0) h();\n"
       "// qelMessage(4, \"x\") == wxYES\nf(\"wxOK 0x4\");\nint32_t qelMessage(int32_t style, const char* format);\n"
       "label->refusingAnswer(style) == 2;\nnew qelStaticText(this, wxID_ANY, at, size, 0, v);\n",
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(spellingsOf(c.source), c.spellings) << c.what;
}

TEST(BareBoxStyles, NamesTheLineAndTheForm) {
  qelBoxStyleScanner scanner;
  scanner.learnBoxFunctions("int32_t qelMessage(int32_t style, const char* format, ...);\n");
  EXPECT_EQ(scanner.scan("\n  if (qelMessage(0xA, \"x\") ==\n      0x2)\n    qelMessage(wxOK, \"y\");\n"),
            (std::vector<qelBoxSpelling>{{2, "0xA", "style of qelMessage("},
                                         {3, "0x2", "answer of qelMessage("},
                                         {4, "wxOK", "wx flag"}}));
}

TEST(BareBoxStyles, ReadsTheHeadersNamesAndItsListOfEveryStyle) {
  qelBoxStyleScanner scanner;
  scanner.learnNames("constexpr int32_t kQelBoxOk = 0x4;\nconstexpr int32_t kQelBoxYesNo = 0xA;\n"
                     "constexpr int32_t kQelBoxStyles[] = {kQelBoxOk};\nconstexpr int32_t kQelAnswerYes = 0x2;\n"
                     "constexpr int32_t kQelMessageNoDefault = 0x80;\n");
  EXPECT_EQ(scanner.styles(), (std::set<std::string>{"kQelBoxOk", "kQelBoxYesNo"}));
  EXPECT_EQ(scanner.listedStyles(), (std::set<std::string>{"kQelBoxOk"}));
}

}  // namespace
