// The marker integer of encoded impulse files: qelParseDecimal against a reference.
#include "framework/qelEncodingKeys.h"
#include "support/qelFuzzTarget.h"

#include <limits>

std::vector<std::string> qelFuzzSeeds() {
  return {"0", "7", "15", "2147483647", "2147483648", "99999999999", "12ab", " 12", "-3", "", "00000000000000000042"};
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t expected = 0;
  for (size_t i = 0; i < size && data[i] >= '0' && data[i] <= '9'; ++i) {
    const int64_t next = expected * 10 + (data[i] - '0');
    // A digit that would take the value past 2147483647 ends the number, and the value before it
    // stands: "2147483648" gives 214748364. Testing the 64-bit next before storing it keeps
    // expected in range, so the multiplication cannot overflow.
    if (next > std::numeric_limits<int32_t>::max()) break;
    expected = next;
  }
  QEL_FUZZ_CHECK(qelParseDecimal(data, size) == expected);
  return 0;
}
