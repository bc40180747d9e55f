#pragma once

// The names of the parameter codes header against the stock table's source: a stock
// name is a row of the table (or an equaliser band's code), a module's own name is
// checked in one of its static_asserts. A name that is neither compiles and clashes
// unseen, so the test reads both sources and names it.

#include <string>
#include <vector>

// Every `inline constexpr int32_t kName` (or `kName[N]`) of the header, in order.
std::vector<std::string> qelDeclaredCodeNames(const std::string& codesHeader);

// The `pc::` names the table source uses in its kRows and kBands rows and in its
// static_asserts.
std::vector<std::string> qelCheckedCodeNames(const std::string& tableSource);

// The declared names the table source never checks, in the header's order.
std::vector<std::string> qelUncheckedCodeNames(const std::string& codesHeader, const std::string& tableSource);
