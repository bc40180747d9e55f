#include "modules/vsthost/qelElfNeeded.h"

#include "framework/qelRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// The identification bytes at the start of every ELF file: the class (32 or 64 bit) and
// the byte order.
constexpr size_t kIdentBytes = 16;
constexpr size_t kIdentClass = 4;
constexpr size_t kIdentData = 5;
constexpr uint8_t kClass32 = 1;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kDataLittle = 1;
constexpr uint8_t kDataBig = 2;

// Where the fields this reader needs lie in one ELF class: the file header's program
// header table (e_phoff, e_phentsize, e_phnum; the two counts are 2 bytes wide), one
// program header's fields (p_type is its first 4 bytes) and the dynamic section's
// entries (a tag and a value, both address-sized).
struct Layout {
  uint64_t phoff;
  uint64_t phentsize;
  uint64_t phnum;
  uint64_t segmentBytes;  // a whole program header, the least e_phentsize this reader takes
  uint64_t segmentOffset;
  uint64_t segmentVaddr;
  uint64_t segmentFilesz;
  uint64_t dynamicEntryBytes;
};
constexpr Layout kLayout32 = {.phoff = 28, .phentsize = 42, .phnum = 44, .segmentBytes = 32, .segmentOffset = 4,
                              .segmentVaddr = 8, .segmentFilesz = 16, .dynamicEntryBytes = 8};
constexpr Layout kLayout64 = {.phoff = 32, .phentsize = 54, .phnum = 56, .segmentBytes = 56, .segmentOffset = 8,
                              .segmentVaddr = 16, .segmentFilesz = 32, .dynamicEntryBytes = 16};
constexpr unsigned kHalfBytes = 2;  // e_phentsize, e_phnum
constexpr unsigned kTypeBytes = 4;  // p_type

constexpr uint32_t kPtLoad = 1;
constexpr uint32_t kPtDynamic = 2;
constexpr uint64_t kDtNull = 0;
constexpr uint64_t kDtNeeded = 1;
constexpr uint64_t kDtStrtab = 5;
constexpr uint64_t kDtStrsz = 10;

// Bytes of the image, from a file or from memory; every read is checked against its size.
class Source {
 public:
  Source(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
  Source(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}

  bool get(uint64_t offset, void* out, uint64_t count) const {
    if (offset > m_size || count > m_size - offset) return false;
    if (m_data != nullptr) {
      std::memcpy(out, m_data + offset, count);
      return true;
    }
    uint64_t done = 0;
    while (done < count) {
      const ssize_t n = ::pread(m_fd, static_cast<uint8_t*>(out) + done, count - done,
                                static_cast<off_t>(offset + done));
      if (n <= 0) return false;
      done += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  int m_fd = -1;
  const uint8_t* m_data = nullptr;
  uint64_t m_size;
};

// Reads the fields of one ELF class and byte order.
class Fields {
 public:
  Fields(const Source& source, bool wide, bool bigEndian) : m_source(source), m_wide(wide), m_big(bigEndian) {}

  const Layout& layout() const { return m_wide ? kLayout64 : kLayout32; }

  bool unsignedAt(uint64_t offset, unsigned bytes, uint64_t& value) const {
    uint8_t raw[8];
    if (bytes > sizeof raw || !m_source.get(offset, raw, bytes)) return false;
    value = 0;
    for (unsigned i = 0; i < bytes; ++i) {
      const unsigned shift = 8 * (m_big ? bytes - 1 - i : i);
      value |= static_cast<uint64_t>(raw[i]) << shift;
    }
    return true;
  }
  // An address-sized field: 8 bytes in 64-bit files, 4 in 32-bit ones.
  bool wordAt(uint64_t offset, uint64_t& value) const { return unsignedAt(offset, m_wide ? 8 : 4, value); }

  // A name at offset, up to its terminator within limit bytes.
  bool nameAt(uint64_t offset, uint64_t limit, std::string& name) const {
    name.clear();
    char c;
    for (uint64_t i = 0; i < limit && i < qelElfNeeded::kMaxNameBytes; ++i) {
      if (!m_source.get(offset + i, &c, 1)) return false;
      if (c == '\0') return true;
      name.push_back(c);
    }
    return false;
  }

 private:
  const Source& m_source;
  bool m_wide;
  bool m_big;
};

struct Segment {
  uint32_t type;
  uint64_t offset;
  uint64_t vaddr;
  uint64_t filesz;
};

bool readSegment(const Fields& f, uint64_t at, Segment& seg) {
  const Layout& l = f.layout();
  uint64_t type = 0;
  if (!f.unsignedAt(at, kTypeBytes, type)) return false;
  seg.type = static_cast<uint32_t>(type);
  return f.wordAt(at + l.segmentOffset, seg.offset) && f.wordAt(at + l.segmentVaddr, seg.vaddr) &&
         f.wordAt(at + l.segmentFilesz, seg.filesz);
}

// The file offset of a virtual address, through the loadable segment that holds it.
bool fileOffsetOf(const std::vector<Segment>& loads, uint64_t vaddr, uint64_t& offset) {
  for (const Segment& s : loads) {
    if (vaddr < s.vaddr || vaddr - s.vaddr >= s.filesz) continue;
    const uint64_t into = vaddr - s.vaddr;
    if (s.offset > UINT64_MAX - into) return false;
    offset = s.offset + into;
    return true;
  }
  return false;
}

std::optional<std::vector<std::string>> parseSource(const Source& source) {
  uint8_t ident[kIdentBytes];
  if (!source.get(0, ident, sizeof ident) || std::memcmp(ident, "\x7f" "ELF", 4) != 0) return std::nullopt;
  const uint8_t elfClass = ident[kIdentClass];
  const uint8_t data = ident[kIdentData];
  if ((elfClass != kClass32 && elfClass != kClass64) || (data != kDataLittle && data != kDataBig)) return std::nullopt;
  const Fields f(source, elfClass == kClass64, data == kDataBig);
  const Layout& l = f.layout();
  uint64_t phoff = 0;
  uint64_t phentsize = 0;
  uint64_t phnum = 0;
  const bool headerRead = f.wordAt(l.phoff, phoff) && f.unsignedAt(l.phentsize, kHalfBytes, phentsize) &&
                          f.unsignedAt(l.phnum, kHalfBytes, phnum);
  if (!headerRead || phentsize < l.segmentBytes || phoff > UINT64_MAX - phnum * phentsize) return std::nullopt;

  std::vector<Segment> loads;
  std::optional<Segment> dynamic;
  for (uint64_t i = 0; i < phnum; ++i) {
    Segment seg{};
    if (!readSegment(f, phoff + i * phentsize, seg)) return std::nullopt;
    if (seg.type == kPtLoad) loads.push_back(seg);
    if (seg.type == kPtDynamic && !dynamic) dynamic = seg;
  }
  std::vector<std::string> needed;
  if (!dynamic) return needed;  // a static file needs nothing

  const uint64_t entrySize = l.dynamicEntryBytes;
  const uint64_t entries = dynamic->filesz / entrySize;
  if (entries > qelElfNeeded::kMaxDynamicEntries || dynamic->offset > UINT64_MAX - dynamic->filesz) return std::nullopt;
  std::vector<uint64_t> nameOffsets;
  uint64_t strtab = 0;
  uint64_t strsz = 0;
  bool haveStrtab = false;
  for (uint64_t i = 0; i < entries; ++i) {
    uint64_t tag = 0;
    uint64_t value = 0;
    const uint64_t at = dynamic->offset + i * entrySize;
    if (!f.wordAt(at, tag) || !f.wordAt(at + entrySize / 2, value)) return std::nullopt;
    if (tag == kDtNull) break;
    if (tag == kDtNeeded) nameOffsets.push_back(value);
    if (tag == kDtStrtab) {
      strtab = value;
      haveStrtab = true;
    }
    if (tag == kDtStrsz) strsz = value;
  }
  if (nameOffsets.empty()) return needed;
  uint64_t table = 0;
  if (!haveStrtab || !fileOffsetOf(loads, strtab, table)) return std::nullopt;
  for (const uint64_t at : nameOffsets) {
    std::string name;
    if (at >= strsz || table > UINT64_MAX - at || !f.nameAt(table + at, strsz - at, name)) return std::nullopt;
    needed.push_back(std::move(name));
  }
  return needed;
}

}  // namespace

std::optional<std::vector<std::string>> qelElfNeeded::read(const std::string& path) {
  // Only a regular file, and never waited on: a FIFO or device would never end.
  const int fd = qelRegularFile::open(path);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::vector<std::string>> result;
  if (::fstat(fd, &st) == 0) result = parseSource(Source(fd, static_cast<uint64_t>(st.st_size)));
  ::close(fd);
  return result;
}

std::optional<std::vector<std::string>> qelElfNeeded::parse(const uint8_t* data, uint64_t size) {
  if (data == nullptr) return std::nullopt;
  return parseSource(Source(data, size));
}
