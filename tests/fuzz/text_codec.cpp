// The byte forms of text files: every encoding decodes any bytes to Unicode scalars,
// the same whole or in two pieces, and encoding what was decoded reads back the same.
#include "framework/qelTextCodec.h"
#include "framework/qelUnicode.h"
#include "support/qelFuzzTarget.h"

namespace {

constexpr qelTextEncoding kEncodings[] = {qelTextEncoding::Ansi,    qelTextEncoding::Utf8,
                                          qelTextEncoding::Utf16Be, qelTextEncoding::Utf16Le,
                                          qelTextEncoding::Utf32Be, qelTextEncoding::Utf32Le};

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  const std::u32string text = U"key = Grün \u20AC \U0001F3B8\r\n[options]\r\n";
  std::vector<std::string> seeds;
  for (qelTextEncoding e : kEncodings) {
    std::string bytes = qelByteOrderMark(e);
    qelEncodeText(e, text, bytes);
    seeds.push_back(bytes);
  }
  // Broken forms: a lone surrogate in each UTF-16 order, a cut UTF-8 sequence, an overlong one.
  seeds.push_back(std::string("\x00\x41\xD8\x00\x00\x42", 6));
  seeds.push_back(std::string("\x41\x00\x00\xDC\x42\x00", 6));
  seeds.push_back("a\xE2\x82");
  seeds.push_back("\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80");
  return seeds;
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);
  for (qelTextEncoding e : kEncodings) {
    std::u32string whole;
    QEL_FUZZ_CHECK(qelDecodeText(e, data, size, whole, true) == size);
    for (char32_t c : whole) QEL_FUZZ_CHECK(qelIsUnicodeScalar(c));

    std::u32string pieces;
    const size_t used = qelDecodeText(e, data, split, pieces, false);
    QEL_FUZZ_CHECK(used <= split);
    QEL_FUZZ_CHECK(qelDecodeText(e, data + used, size - used, pieces, true) == size - used);
    QEL_FUZZ_CHECK(pieces == whole);

    // ANSI is written as UTF-8.
    const qelTextEncoding readBack = e == qelTextEncoding::Ansi ? qelTextEncoding::Utf8 : e;
    std::string encoded;
    qelEncodeText(e, whole, encoded);
    std::u32string again;
    QEL_FUZZ_CHECK(qelDecodeText(readBack, reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), again,
                                 true) == encoded.size());
    QEL_FUZZ_CHECK(again == whole);
  }
  return 0;
}
