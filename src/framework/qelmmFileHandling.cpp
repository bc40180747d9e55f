/*
 * Walks the top-level chunks of RIFF and Wave64 files and holds the identifier tables and
 * byte-level reads and writes that the walk rests on. Open checks the outer header, fixes the end
 * of the outer chunk and reads the encoding marker on request. After that, descend moves from one
 * chunk to the next, and findChunk and nextChunk are loops or single steps built on it. They share
 * the current chunk's identifier, size and positions, with an all-zero identifier meaning that
 * none is entered. A structural error sets m_bFailed, which stops the walk until a later Open
 * succeeds.
 */
#include "framework/qelmmFileHandling.h"

#include "framework/qelAudioFileKind.h"
#include "framework/qelEncodingKeys.h"
#include "framework/qelLog.h"
#include "framework/qelmmChunkHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Used by guid() for the table entries and by Open to preset the form type of a file.
constexpr uint8_t kGuidTail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

constexpr std::array<uint8_t, 16> guid(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  std::array<uint8_t, 16> g{a, b, c, d};
  for (size_t i = 0; i < sizeof kGuidTail; ++i) g[4 + i] = kGuidTail[i];
  return g;
}

// A chunk size this large cannot describe a real file; it would only overflow positions.
constexpr uint64_t kMaxChunkSize = uint64_t{1} << 62;

// The unsigned parameter matters: std::toupper is undefined for negative values, which a plain
// char above 127 could give.
uint8_t upper(uint8_t c) { return static_cast<uint8_t>(std::toupper(c)); }

// Blanks must pass because "fmt " contains one; a zero byte fails, so an entered chunk cannot look
// like the cleared state.
bool isIdCharacter(uint8_t c) {
  return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// The order must follow qelChunkIndex, since an entry's position is the index handed to callers.
// The GUID table has to stay parallel, because getChunkIdIndex searches this one for Wave64 files
// too.
const std::array<std::array<uint8_t, 4>, qelChunkIndex::kCount> qelChunkIds = {{
    {'R', 'I', 'F', 'F'},
    {'W', 'A', 'V', 'E'},
    {'f', 'm', 't', ' '},
    {'f', 'a', 'c', 't'},
    {'d', 'a', 't', 'a'},
    {'c', 'a', 'r', 't'},
    {'P', 'S', 'M', 'K'},
    {'M', 'E', 'X', 'T'},
    {'b', 'e', 'x', 't'},
    {'L', 'I', 'S', 'T'},
    {' ', ' ', ' ', ' '},
    {'e', 'd', 'a', 't'},
    {'e', 'k', 'e', 'y'},
    {'q', 'e', 'l', 'e'},
}};

// The Wave64 riff GUID, then four characters and a fixed tail; "wave" is lower-case.
const std::array<std::array<uint8_t, 16>, qelChunkIndex::kCount> qelChunkGuids = {{
    {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00},
    guid('w', 'a', 'v', 'e'),
    guid('f', 'm', 't', ' '),
    guid('f', 'a', 'c', 't'),
    guid('d', 'a', 't', 'a'),
    guid('c', 'a', 'r', 't'),
    guid('P', 'S', 'M', 'K'),
    guid('M', 'E', 'X', 'T'),
    guid('b', 'e', 'x', 't'),
    guid('L', 'I', 'S', 'T'),
    guid(' ', ' ', ' ', ' '),
    guid('e', 'd', 'a', 't'),
    guid('e', 'k', 'e', 'y'),
    guid('q', 'e', 'l', 'e'),
}};

qelmmFileHandling::qelmmFileHandling(const wxString& name, int32_t containerKind, bool create)
    : m_sFileName(name), m_iContainerKind(containerKind), m_bWriteMode(create) {
  // Returning here leaves m_bFailed at its initial true, so isOpen() reports false and no file is
  // touched.
  if (containerKind != qelContainerKind::kRiff && containerKind != qelContainerKind::kWave64 &&
      containerKind != qelContainerKind::kRiffAlias) {
    QEL_LOG(QEL_LOG_ERROR, "Unknown container kind %d for file %s", containerKind, forLog(name).c_str());
    return;
  }
  if (create)
    this->create(name);
  else
    Open(name, true);
}

// The result of close() is lost here; a writer that must know whether the target was replaced
// calls close() itself first.
qelmmFileHandling::~qelmmFileHandling() { close(); }

int32_t qelmmFileHandling::getSizeofMMSUBCHUNKHEADER() const {
  return isWave64() ? static_cast<int32_t>(sizeof(qelWave64ChunkHeader))
                    : static_cast<int32_t>(sizeof(qelRiffChunkHeader));
}

std::string qelmmFileHandling::forLog(const wxString& text) { return text.utf8_string(); }

int32_t qelmmFileHandling::getSizeofMMID() const { return isWave64() ? 16 : 4; }

// Gives null for an index outside the table. The form type is a pointer into this object, so it
// dies with the object and its bytes change with the next Open.
qelMMID qelmmFileHandling::chunkId(int32_t index) const {
  if (index < 0 || index >= qelChunkIndex::kCount) return nullptr;
  if (index == qelChunkIndex::kFormType) return m_formType;
  return isWave64() ? qelChunkGuids[index].data() : qelChunkIds[index].data();
}

int64_t qelmmFileHandling::position() const {
  if (!m_pFile) return -1;
  return static_cast<int64_t>(m_pFile->Tell());
}

bool qelmmFileHandling::seekTo(int64_t offset) {
  if (!m_pFile || offset < 0) return false;
  return m_pFile->Seek(static_cast<wxFileOffset>(offset), wxFromStart) == static_cast<wxFileOffset>(offset);
}

int64_t qelmmFileHandling::readBytes(void* buffer, int64_t count) {
  if (!m_pFile || count <= 0) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const int32_t n = m_pFile->read(p + done, static_cast<int32_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t qelmmFileHandling::writeBytes(const void* buffer, int64_t count) {
  if (!m_pFile || count <= 0) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const size_t n = m_pFile->Write(p + done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n == 0) break;
    done += static_cast<int64_t>(n);
  }
  // Remembered in the object, so close() still keeps the old target when a caller ignores the
  // short count.
  if (done != count) m_bWriteError = true;
  return done;
}

// One header of the container: identifier and payload size.
bool qelmmFileHandling::readHeader(uint8_t* id, uint64_t& size) {
  // All 16 bytes are cleared even for RIFF, which fills just four, because descend copies the full
  // 16 into m_chunkId. The caller's buffer must therefore hold 16 bytes in either container.
  std::memset(id, 0, 16);
  size = 0;
  if (isWave64()) {
    qelWave64ChunkHeader h{};
    if (readBytes(&h, sizeof h) != static_cast<int64_t>(sizeof h)) return false;
    std::memcpy(id, h.id, 16);
    // Still the stored Wave64 size, which counts the 24-byte header; Open and descend check and
    // subtract it.
    size = h.size;
  } else {
    qelRiffChunkHeader h{};
    if (readBytes(&h, sizeof h) != static_cast<int64_t>(sizeof h)) return false;
    std::memcpy(id, h.id, 4);
    size = h.size;
  }
  return true;
}

// Identifiers are equal byte for byte, or after upper-casing their first four bytes.
bool qelmmFileHandling::idsMatch(qelMMID a, qelMMID b) const {
  const auto n = static_cast<size_t>(getSizeofMMID());
  if (std::memcmp(a, b, n) == 0) return true;
  uint8_t ua[16];
  uint8_t ub[16];
  // Copies n bytes rather than 16, as a RIFF identifier from the table is four bytes long.
  std::memcpy(ua, a, n);
  std::memcpy(ub, b, n);
  for (int i = 0; i < 4; ++i) {
    ua[i] = upper(ua[i]);
    ub[i] = upper(ub[i]);
  }
  // "DATA" equals "data" here, but the last 12 bytes of a Wave64 GUID must still agree exactly.
  return std::memcmp(ua, ub, n) == 0;
}

void qelmmFileHandling::clearChunk() {
  std::memset(m_chunkId, 0, sizeof m_chunkId);
  m_chunkSize = 0;
}

bool qelmmFileHandling::Open(const wxString& name, bool readMarker) {
  // Set first so that each early return below leaves the object refused.
  m_bFailed = true;
  m_pFile = std::make_unique<qelFile>(name.utf8_str().data(), 0);
  if (!m_pFile->IsOpened()) {
    QEL_LOG(QEL_LOG_ERROR, "Could not open file %s", forLog(name).c_str());
    m_pFile.reset();
    return false;
  }
  const int64_t headerSize = getSizeofMMSUBCHUNKHEADER();
  if (!readHeader(m_riffId, m_riffSize)) {
    QEL_LOG(QEL_LOG_ERROR, "qelmmFileHandling::Open iReadBytes != getSizeofMMSUBCHUNKHEADER()");
    m_sFormatProblem = tooShortProblem();
    return false;
  }
  if (isWave64()) {
    // Without this check the unsigned subtraction below would wrap to a huge size.
    if (m_riffSize < static_cast<uint64_t>(headerSize)) {
      QEL_LOG(QEL_LOG_ERROR, "Invalid chunk length");
      return false;
    }
    m_riffSize -= static_cast<uint64_t>(headerSize);
  }
  if (!idsMatch(m_riffId, chunkId(qelChunkIndex::kRiff))) {
    QEL_LOG(QEL_LOG_WARNING, "File %s is not a riff file...", forLog(name).c_str());
    uint8_t head[12] = {};
    // The header read has moved the file position, so the first bytes are fetched again from the
    // start to name the kind of file.
    const int64_t got = seekTo(0) ? readBytes(head, sizeof head) : 0;
    m_sFormatProblem = "It is " + qelAudioFileKind::describe(head, static_cast<size_t>(got)) + ".";
    return false;
  }
  clearChunk();
  m_llChunkHeaderPos = 0;
  m_llChunkPayloadPos = 0;
  m_llChunkEnd = 0;
  // The outer size counts from here, form type included. In a 1000-byte RIFF file this is 8, and a
  // size of 992 ends at 1000.
  const int64_t afterHeader = position();
  // A RIFF file overwrites just the first four bytes, leaving the fixed tail behind them; Wave64
  // overwrites all 16.
  std::memset(m_formType, ' ', 4);
  std::memcpy(m_formType + 4, kGuidTail, sizeof kGuidTail);
  if (readBytes(m_formType, getSizeofMMID()) != getSizeofMMID()) {
    QEL_LOG(QEL_LOG_ERROR, "qelmmFileHandling::Open iReadBytes != getSizeofMMID()");
    m_sFormatProblem = tooShortProblem();
    return false;
  }
  m_llFileLength = static_cast<int64_t>(m_pFile->Length());
  // Compared before adding, so that a huge size cannot overflow the end position.
  const uint64_t room = static_cast<uint64_t>(std::max<int64_t>(m_llFileLength - afterHeader, 0));
  if (m_riffSize > room) {
    QEL_LOG(QEL_LOG_WARNING,
            "Riff chunk is 'bigger' than total size of file. File is definitly corrupt! Patching internal data to "
            "match");
    // A 1000-byte RIFF file claiming 5000 is cut to 992, so the walk ends at the real end of the
    // file.
    m_riffSize = room;
    m_llRiffEnd = m_llFileLength;
  } else {
    m_llRiffEnd = afterHeader + static_cast<int64_t>(m_riffSize);
  }
  // Its samples could only be read scrambled: no later re-open may clear the refusal.
  m_bFailed = m_bUnknownEncoding;
  if (m_bFailed) return false;
  if (readMarker) {
    // m_bFailed has to be cleared by now, since seekToChunkEnd and descend refuse to move while it
    // is set.
    readEncodingMarker(m_iEncodingInteger, m_sEncodingString);
    if (!qelIsKnownEncoding(m_iEncodingInteger)) {
      QEL_LOG(QEL_LOG_ERROR, "File %s uses the unknown data encoding %d", forLog(name).c_str(), m_iEncodingInteger);
      // Zero alone would read as a plain file, so the separate flag keeps the refusal.
      m_iEncodingInteger = 0;
      m_bUnknownEncoding = true;
      m_bFailed = true;
      return false;
    }
  }
  return true;
}

std::string qelmmFileHandling::tooShortProblem() const {
  const wxFileOffset length = m_pFile ? m_pFile->Length() : 0;
  if (length <= 0) return "It is empty.";
  return "It holds only " + std::to_string(length) + (length == 1 ? " byte" : " bytes") +
         ", too few for an audio file.";
}

bool qelmmFileHandling::isOpen() const { return !m_bFailed && m_pFile && m_pFile->IsOpened(); }

bool qelmmFileHandling::seekToChunkEnd() {
  if (m_bFailed) return false;
  // With no chunk entered the position stays put; right after the form type this lets the first
  // descend read the first chunk.
  if (std::all_of(std::begin(m_chunkId), std::end(m_chunkId), [](uint8_t b) { return b == 0; }) && m_chunkSize == 0)
    return true;
  if (!seekTo(m_llChunkEnd)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not seek to end of chunk");
    m_bFailed = true;
  }
  clearChunk();
  return !m_bFailed;
}

// Moves to the next multiple of 2 (RIFF) or 8 (Wave64) and returns the distance. From position 45
// that is 1 byte in RIFF and 3 in Wave64. A file being written gets zeros; otherwise the bytes are
// skipped.
int32_t qelmmFileHandling::padToEven() {
  const int64_t alignment = isWave64() ? 8 : 2;
  const int64_t pos = position();
  if (pos < 0) return 0;
  const int64_t r = pos % alignment;
  if (r == 0) return 0;
  const auto n = static_cast<int32_t>(alignment - r);
  if (m_bWriteMode && m_pTarget) {
    static constexpr uint8_t kZeros[8] = {};
    const int64_t written = writeBytes(kZeros, n);
    if (written != n) {
      QEL_LOG(QEL_LOG_ERROR, "Could not pad with zeroes, rewinding...");
      seekTo(pos);
      return 0;
    }
    return n;
  }
  QEL_LOG(QEL_LOG_WARNING, "File pointer is not aligned. Jumping forward %d bytes", n);
  seekTo(pos + n);
  return n;
}

bool qelmmFileHandling::descend() {
  if (!seekToChunkEnd() || m_bFailed) return false;
  // Chunk sizes do not count the padding, so the next header may lie a few bytes after the
  // payload's end.
  padToEven();
  const int64_t pos = position();
  // Reaching the end is no failure, so m_bFailed stays clear. Padding may step past an odd end,
  // hence the comparison with >=.
  if (pos >= m_llRiffEnd) {
    QEL_LOG(QEL_LOG_STATUS, "Reached end of parent chunk");
    if (pos < m_llFileLength)
      QEL_LOG(QEL_LOG_STATUS, "We have NOT reached the end of FILE so there lies data unread");
    else
      QEL_LOG(QEL_LOG_STATUS, "We have read all data in the file");
    return false;
  }
  clearChunk();
  uint8_t id[16];
  uint64_t size = 0;
  if (!readHeader(id, size)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not enter chunk. May have reached end of file");
    return false;
  }
  if (isWave64()) {
    if (size < sizeof(qelWave64ChunkHeader)) {
      m_bFailed = true;
      QEL_LOG(QEL_LOG_ERROR, "Invalid chunk length");
      return false;
    }
    size -= sizeof(qelWave64ChunkHeader);
  }
  // Keeps the sum for m_llChunkEnd below within a signed 64-bit value.
  if (size > kMaxChunkSize) {
    m_bFailed = true;
    QEL_LOG(QEL_LOG_ERROR, "Invalid chunk length");
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!isIdCharacter(id[i])) {
      m_bFailed = true;
      QEL_LOG(QEL_LOG_ERROR, "Invalid chunk id");
      return false;
    }
  }
  // Stored after all checks, so a refused header leaves no chunk entered.
  std::memcpy(m_chunkId, id, sizeof m_chunkId);
  m_chunkSize = size;
  m_llChunkPayloadPos = position();
  m_llChunkHeaderPos = m_llChunkPayloadPos - getSizeofMMSUBCHUNKHEADER();
  // The first RIFF chunk has its header at 12 and its payload at 20; with 16 bytes it ends at 36,
  // where the next descend starts. This end may lie beyond the file: reportCorruptChunk trims it
  // and nextChunk refuses it.
  m_llChunkEnd = m_llChunkPayloadPos + static_cast<int64_t>(size);
  return true;
}

// Starts with the chunk after the current one, so repeating a search finds the next duplicate.
// Searches for several chunks must follow their order in the file, and a miss uses up the walk.
bool qelmmFileHandling::findChunk(qelMMID id) {
  QEL_LOG(QEL_LOG_VERBOSE, "Trying to find chunk \"%s\"", getChunkName(id).c_str());
  while (descend()) {
    if (idsMatch(m_chunkId, id)) {
      QEL_LOG(QEL_LOG_STATUS, "Chunk found!");
      return true;
    }
  }
  QEL_LOG(QEL_LOG_WARNING, "Chunk not found...");
  return false;
}

bool qelmmFileHandling::findChunkByIndex(int32_t index) {
  const qelMMID id = chunkId(index);
  return id != nullptr && findChunk(id);
}

int64_t qelmmFileHandling::findChunkPositionByIndex(int32_t index) {
  return findChunkByIndex(index) ? m_llChunkPayloadPos : -1;
}

int32_t qelmmFileHandling::getChunkIdIndex(char* name) {
  if (name) {
    std::memcpy(name, m_chunkId, 4);
    name[4] = '\0';
  }
  for (int32_t i = 0; i < qelChunkIndex::kCount; ++i) {
    // Four characters are compared without regard to case in both containers, and the lowest
    // matching index wins: a "WAVE" identifier gives 1 even when the form type in slot 10 is the
    // same.
    const uint8_t* entry = i == qelChunkIndex::kFormType && !isWave64() ? m_formType : qelChunkIds[i].data();
    bool same = true;
    for (int k = 0; k < 4 && same; ++k) same = upper(entry[k]) == upper(m_chunkId[k]);
    if (same) return i;
  }
  return -1;
}

int32_t qelmmFileHandling::currentChunkId() const {
  int32_t code;
  // The first character lands in the lowest byte, so "data" gives 0x61746164; with no chunk
  // entered the result is 0.
  std::memcpy(&code, m_chunkId, sizeof code);
  return code;
}

std::string qelmmFileHandling::getChunkName(qelMMID id) const {
  const uint8_t* bytes = id ? id : m_chunkId;
  if (bytes[0] == 0) return "Unknown!";
  return std::string(reinterpret_cast<const char*>(bytes), 4);
}

bool qelmmFileHandling::reportCorruptChunk() {
  if (m_llChunkEnd <= m_llFileLength) return true;
  const int64_t missing = m_llChunkEnd - m_llFileLength;
  QEL_LOG(QEL_LOG_WARNING, "Unexpected end of file. Chunk \"%s\" may be corrupt. (%s bytes are missing)",
          getChunkName(nullptr).c_str(), std::to_string(missing).c_str());
  // Both values shrink together so that the end stays payload start plus size. A payload at 44
  // claiming 1000 bytes in a 644-byte file lacks 400, leaving size 600 and end 644.
  m_chunkSize -= static_cast<uint64_t>(missing);
  m_llChunkEnd -= missing;
  return false;
}

// False means that no further chunk could be delivered, at the end or on an error. True with index
// -1 is an unknown chunk, whose payload stays null and size 0, and the caller can go on.
bool qelmmFileHandling::nextChunk(std::unique_ptr<uint8_t[]>& payload, int32_t& size, int32_t& index) {
  payload.reset();
  size = 0;
  index = -1;
  if (!isOpen() || !descend()) return false;
  // The payload is allocated at its declared size: only sizes the file can hold.
  if (m_llChunkEnd > m_llFileLength || m_chunkSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    QEL_LOG(QEL_LOG_ERROR, "Chunk \"%s\" claims %s bytes, more than the file holds", getChunkName(nullptr).c_str(),
            std::to_string(m_chunkSize).c_str());
    return false;
  }
  const auto n = static_cast<int32_t>(m_chunkSize);
  // An empty chunk passes as well: the read returns 0, which equals n, and a known one yields a
  // non-null payload of size 0.
  auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
  if (readBytes(buffer.get(), n) != n) {
    QEL_LOG(QEL_LOG_ERROR, "Read short of chunk \"%s\"", getChunkName(nullptr).c_str());
    return false;
  }
  char name[8];
  index = getChunkIdIndex(name);
  // Sample payloads are run through the key chosen by the marker integer, in place, before the
  // caller sees them; other chunks are delivered as stored.
  if (index == qelChunkIndex::kData || index == qelChunkIndex::kEdat)
    qelScramble(buffer.get(), static_cast<size_t>(n), m_iEncodingInteger);
  if (index == -1) {
    QEL_LOG(QEL_LOG_WARNING, "Unknown chunk \"%s\"", name);
    return true;
  }
  payload = std::move(buffer);
  size = n;
  return true;
}
