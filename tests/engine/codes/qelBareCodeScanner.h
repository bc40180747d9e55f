#pragma once

// Finds parameter codes written as bare numbers where the code's name belongs: passed
// to a function that takes a code (a known one, or one declared with a parameter named
// code), compared with or assigned to a code (also through c ? N : M), listed as codes
// (a list of codes, a variable named ...Codes, or a list such a variable is compared with
// in an expectation), in the code column of a table of rows
// (also through a container alias of the row type), or in a recorder string that names
// a call and its code ("module.setFloat 141"). Only the forms that carry a code are
// read, not every number; only 0..511, the numbers a code can have (a larger one or a
// negative one is no code and has no name).
//
// A number the reader checks as a number stays when its line's comment says so with
// "as a number" (or "as numbers"); a table is marked once by that comment on its
// opening line or in the comment just above it.

#include "qelSourceTokens.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct qelBareCode {
  int32_t line;
  int32_t number;
  std::string form;  // what took the number: "setFloat(", "== code", "row of Case" ...

  bool operator==(const qelBareCode&) const = default;
};

class qelBareCodeScanner {
 public:
  // The positions of the code field in the row structs every file may use (the
  // shared headers' structs; a file's own struct of the same name wins).
  void learnRowTypes(const std::string& source);
  // The functions of a test kit declared with a parameter named as a code, which every
  // file may call (a file's own such functions are learnt from the file). Only test
  // kits: elsewhere "code" also names dialog results and characters.
  void learnHelpers(const std::string& source);
  // The unmarked bare codes of one file, in order.
  std::vector<qelBareCode> scan(const std::string& source) const;

 private:
  // Row struct name -> index of its code member (-1: none); a name seen
  // with two layouts is dropped.
  std::map<std::string, int32_t> m_shared;
  std::set<std::string> m_ambiguous;
  std::map<std::string, int32_t> m_functions;  // function -> position of its code parameter
  std::map<std::string, int32_t> m_aliases;    // container alias of a row type -> its code column
};
