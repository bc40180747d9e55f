// INI and text files (options.ini and the like): any bytes open, every line splits,
// and an entry written into a section reads back unchanged after the file is reopened.
#include "framework/qelTextCodec.h"
#include "framework/qelTextFile.h"
#include "support/qelFuzzTarget.h"

namespace {

// Holds a two-byte and a three-byte UTF-8 character plus inner spaces, so the round trip fails if
// any of them is lost in the file's encoding.
const std::string kValue = "Gr\xC3\xBCn \xE2\x82\xAC 1";

std::string encoded(qelTextEncoding encoding, bool mark, const std::u32string& text) {
  std::string bytes = mark ? qelByteOrderMark(encoding) : std::string();
  qelEncodeText(encoding, text, bytes);
  return bytes;
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  const std::u32string ini = U"[options]\r\npreset keys folder = /x\r\nname = \"Gr\u00fcn\"\r\n[other]\r\nlevel = -3\r\n";
  // The seed with a zero byte after "[options]" passes its length, 9 + 1 + 1 + 14 + 1 = 26,
  // because a plain literal would end at that zero.
  return {
      encoded(qelTextEncoding::Utf8, false, ini),
      encoded(qelTextEncoding::Utf8, true, ini),
      encoded(qelTextEncoding::Utf16Le, true, ini),
      encoded(qelTextEncoding::Utf16Be, false, ini),
      encoded(qelTextEncoding::Utf32Le, true, ini),
      encoded(qelTextEncoding::Utf32Be, true, ini),
      "[options] \r\nfuzz key = old\r\n",
      std::string("[options]\0\nfuzz key = old\n", 26),
      "\xFF\xFE",
      "a\rb\n\rc\r\n=\r\n = x\r\n[\r\n]",
  };
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qelFuzzWriteFile("fuzz.ini", data, size);
  {
    // The block destroys this object before the path is opened again, so the final comparison
    // rests on what reached the disk and not on lines still in memory.
    qelTextFile file;
    if (!file.Open(wxString::FromUTF8(path))) return 0;
    std::string key, value;
    // Results of these reads are ignored: arbitrary input has no expected answer, so they only
    // have to return.
    for (size_t i = 0; i < file.GetLineCount(); ++i) file.splitEntry(static_cast<int32_t>(i), &key, &value);
    file.findValue("preset keys folder", "");
    file.readEntry("options", "name", &value, true);
    int32_t number = 0;
    file.readInt("level", &number);
    file.getText();
    QEL_FUZZ_CHECK(file.writeEntry("options", "fuzz key", kValue, false));
  }
  qelTextFile reopened;
  // Unlike the first Open, this one may not fail, since the file has just been written.
  QEL_FUZZ_CHECK(reopened.Open(wxString::FromUTF8(path)));
  std::string value;
  QEL_FUZZ_CHECK(reopened.readEntry("options", "fuzz key", &value, false));
  QEL_FUZZ_CHECK(value == kValue);
  return 0;
}
