// Reading the libraries a plug-in library needs from its ELF dynamic section: small
// images built here for both classes and byte orders, damaged ones, and the test
// plug-ins themselves.

#include "modules/vsthost/qelElfNeeded.h"
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kBase = 0x10000;  // where the image's one loadable segment lies

// A shared library's headers, dynamic section and names, nothing else.
struct ElfImage {
  std::vector<uint8_t> bytes;
  size_t strtabValueAt = 0;  // the DT_STRTAB entry's value field
  size_t strszValueAt = 0;   // the DT_STRSZ entry's value field
  size_t phnumAt = 0;
  bool wide = true;
  bool big = false;

  void put(size_t at, uint64_t value, unsigned size) {
    if (bytes.size() < at + size) bytes.resize(at + size);
    for (unsigned i = 0; i < size; ++i) bytes[at + (big ? size - 1 - i : i)] = static_cast<uint8_t>(value >> (8 * i));
  }
  void word(size_t at, uint64_t value) { put(at, value, wide ? 8 : 4); }
};

ElfImage makeElf(bool wide, bool big, const std::vector<std::string>& needed, bool withDynamic = true) {
  ElfImage e;
  e.wide = wide;
  e.big = big;
  const size_t ehsize = wide ? 64 : 52;
  const size_t phentsize = wide ? 56 : 32;
  const size_t phnum = withDynamic ? 2 : 1;
  const size_t dynAt = ehsize + phnum * phentsize;
  const size_t entry = wide ? 16 : 8;
  const size_t dynCount = needed.size() + 3;
  const size_t strAt = dynAt + dynCount * entry;
  std::string strings(1, '\0');
  std::vector<uint64_t> nameOffsets;
  for (const std::string& n : needed) {
    nameOffsets.push_back(strings.size());
    strings += n;
    strings.push_back('\0');
  }
  const size_t total = strAt + strings.size();
  e.bytes.assign(total, 0);
  const uint8_t ident[] = {0x7f, 'E', 'L', 'F', static_cast<uint8_t>(wide ? 2 : 1), static_cast<uint8_t>(big ? 2 : 1), 1};
  std::copy(std::begin(ident), std::end(ident), e.bytes.begin());
  e.put(16, 3, 2);  // a shared object
  e.put(20, 1, 4);
  e.word(wide ? 32 : 28, ehsize);
  e.put(wide ? 52 : 40, ehsize, 2);
  e.put(wide ? 54 : 42, phentsize, 2);
  e.phnumAt = wide ? 56 : 44;
  e.put(e.phnumAt, phnum, 2);
  auto segment = [&](size_t at, uint32_t type, uint64_t offset, uint64_t size) {
    e.put(at, type, 4);
    if (wide) {
      e.word(at + 8, offset);
      e.word(at + 16, kBase + offset);
      e.word(at + 32, size);
      e.word(at + 40, size);
    } else {
      e.word(at + 4, offset);
      e.word(at + 8, kBase + offset);
      e.word(at + 16, size);
      e.word(at + 20, size);
    }
  };
  segment(ehsize, 1, 0, total);
  if (withDynamic) segment(ehsize + phentsize, 2, dynAt, dynCount * entry);
  size_t at = dynAt;
  for (const uint64_t off : nameOffsets) {
    e.word(at, 1);
    e.word(at + entry / 2, off);
    at += entry;
  }
  e.word(at, 5);
  e.strtabValueAt = at + entry / 2;
  e.word(e.strtabValueAt, kBase + strAt);
  at += entry;
  e.word(at, 10);
  e.strszValueAt = at + entry / 2;
  e.word(e.strszValueAt, strings.size());
  std::copy(strings.begin(), strings.end(), e.bytes.begin() + static_cast<std::ptrdiff_t>(strAt));
  return e;
}

std::optional<std::vector<std::string>> parse(const ElfImage& e) {
  return qelElfNeeded::parse(e.bytes.data(), e.bytes.size());
}

const std::vector<std::string> kGtk2Needs = {"libc.so.6", "libgtk-x11-2.0.so.0", "libgdk-x11-2.0.so.0"};

// Every class and byte order gives the names in the file's order.
TEST(qelElfNeeded, ReadsTheNamesOfEveryClassAndByteOrder) {
  for (const bool wide : {true, false}) {
    for (const bool big : {false, true}) {
      SCOPED_TRACE(std::string(wide ? "64" : "32") + (big ? " big" : " little"));
      EXPECT_EQ(parse(makeElf(wide, big, kGtk2Needs)), kGtk2Needs);
      EXPECT_EQ(parse(makeElf(wide, big, {})), std::vector<std::string>{});
      EXPECT_EQ(parse(makeElf(wide, big, {}, false)), std::vector<std::string>{}) << "no dynamic segment";
    }
  }
}

// A damaged or foreign file is no library this reader understands; it never reads
// outside the image.
TEST(qelElfNeeded, DamagedImagesAreRefused) {
  struct Case {
    const char* what;
    void (*damage)(ElfImage&);
  };
  const Case cases[] = {
      {"empty", [](ElfImage& e) { e.bytes.clear(); }},
      {"text, not ELF", [](ElfImage& e) { e.bytes.assign(200, 'x'); }},
      {"unknown class", [](ElfImage& e) { e.bytes[4] = 3; }},
      {"cut inside the header", [](ElfImage& e) { e.bytes.resize(40); }},
      {"cut inside the names", [](ElfImage& e) { e.bytes.resize(e.bytes.size() - 5); }},
      {"more segments than the file holds", [](ElfImage& e) { e.put(e.phnumAt, 0xFFFF, 2); }},
      {"names outside every segment", [](ElfImage& e) { e.word(e.strtabValueAt, 0x7FFFFFFF00ull); }},
      {"names past their table's size", [](ElfImage& e) { e.word(e.strszValueAt, 3); }},
      {"names running past the file", [](ElfImage& e) { e.word(e.strtabValueAt, kBase + e.bytes.size() - 3); }},
  };
  for (const Case& c : cases) {
    ElfImage e = makeElf(true, false, kGtk2Needs);
    c.damage(e);
    EXPECT_EQ(parse(e), std::nullopt) << c.what;
  }
  EXPECT_EQ(qelElfNeeded::parse(nullptr, 64), std::nullopt);
}

// From files: the image written out, a directory, a missing file; and the test
// plug-ins, of which only the one built for it names GTK 2.
TEST(qelElfNeeded, FilesAndTheTestPlugins) {
  const std::string dir = qelTestMakeTempDir("elf");
  const ElfImage e = makeElf(false, true, kGtk2Needs);
  qelTestWriteFile(dir + "/fixture.so", std::string(e.bytes.begin(), e.bytes.end()));
  EXPECT_EQ(qelElfNeeded::read(dir + "/fixture.so"), kGtk2Needs);
  EXPECT_EQ(qelVSThost::gtk2LibraryOf(dir + "/fixture.so"), "libgtk-x11-2.0.so.0");
  EXPECT_EQ(qelElfNeeded::read(dir), std::nullopt);
  EXPECT_EQ(qelElfNeeded::read(dir + "/missing.so"), std::nullopt);
  EXPECT_EQ(qelVSThost::gtk2LibraryOf(dir + "/missing.so"), "");

  const std::optional<std::vector<std::string>> plain = qelElfNeeded::read(qelTestPlugin::path("editor"));
  ASSERT_TRUE(plain.has_value());
  EXPECT_NE(std::find(plain->begin(), plain->end(), "libc.so.6"), plain->end());
  EXPECT_EQ(qelVSThost::gtk2LibraryOf(qelTestPlugin::path("editor")), "");
  EXPECT_EQ(qelVSThost::gtk2LibraryOf(qelTestPlugin::path("editor_gtk2")), "libgtk-x11-2.0.so.0");
}

// A loaded plug-in that needs GTK 2 may not open its own editor, and the log says why;
// the same plug-in without GTK 2 may.
TEST(qelElfNeeded, HostRefusesTheOwnEditorOfAGtk2Plugin) {
  qelTestLogRecorder log;
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor")));
  EXPECT_TRUE(host.mayOpenOwnEditor());
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("editor_gtk2")));
  EXPECT_FALSE(host.mayOpenOwnEditor());
  EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("needs libgtk-x11-2.0.so.0: an editor built on GTK 2 cannot run "
                                                     "beside this program's GTK 3")),
            1);
  host.unloadPlugin();
  EXPECT_TRUE(host.mayOpenOwnEditor()) << "nothing loaded, nothing refused";
}

}  // namespace
