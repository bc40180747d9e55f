#pragma once

// Who answers a (holder, code) pair of the parameter map: the engine looks the
// code's kind up in its stock table and asks the module at the index (or itself for
// a negative index) through the getter of that kind.

#include <cstdint>

class qelParamAnswerer {
 public:
  virtual ~qelParamAnswerer() = default;
  virtual int32_t chainLength() const = 0;
  // False for an index at or beyond the chain length and for codes outside the table.
  virtual bool isAnswered(int32_t module, int32_t code) const = 0;
};
