/*
 * Steps through a bank file head by head and sorts each record into a kind by its length, its
 * number and the numbers already claimed. next reads a head and leaves its data pending; the
 * caller then takes the data with readData or lets the following next step over it. m_offset is
 * kept by hand beside the stream's own position and is not moved over a rest that forms no record,
 * so that rest() counts that rest whole.
 */
#include "engine/preset/qelBankRecordWalk.h"

#include "framework/qelFormatted.h"
#include "framework/qelStdioFile.h"
#include "framework/qelUtf32Field.h"

#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int64_t kHeadBytes = static_cast<int64_t>(sizeof(qelProgramRecordHead));

// Bytes read as a head that no writer of the format wrote: a length that ends the walk,
// and a number outside the bank or a name field that holds no text. Nothing after such a
// head could be found anyway; a head whose length frames its record is always taken as
// the record it says it is.
bool formsNoRecord(qelBankRecordWalk::Kind kind, const qelProgramRecordHead& head) {
  using Kind = qelBankRecordWalk::Kind;
  // A head with index 3, a text name and length -5 stays BadLength; the same length at index 9000
  // is no record.
  if (kind != Kind::BadLength && kind != Kind::PastTheEnd) return false;
  const bool inBank = head.programIndex >= 0 && head.programIndex < QEL_PROGRAMS_PER_BANK;
  return !inBank || !qelUtf32FieldHoldsText(head.name, sizeof head.name);
}

}  // namespace

qelBankRecordWalk::Header qelBankRecordWalk::readHeader(std::FILE* f, qelBankHeader& header) {
  std::memset(&header, 0, sizeof header);
  if (!qelReadExactly(f, &header, sizeof header)) return Header::Cut;
  return header.version == QEL_BANK_VERSION ? Header::Read : Header::OtherVersion;
}

std::string qelBankRecordWalk::listed(const char* word, const qelProgramRecordHead& head) {
  std::string name;
  qelUtf32BufferToString(name, head.name, sizeof head.name);
  return listed(word, head.programIndex, name);
}

std::string qelBankRecordWalk::listed(const char* word, int32_t programIndex, const std::string& name) {
  if (name.empty()) return qelFormatted("%s %d", word, programIndex);
  return qelFormatted("%s %d \"%s\"", word, programIndex, name.c_str());
}

std::string qelBankRecordWalk::whyNotTaken(const Record& record) {
  const std::string program = listed("Program", record.head);
  switch (record.kind) {
    case Kind::Program: return {};
    case Kind::Empty: return program + " holds no program data.";
    case Kind::Repeat: return program + " has the number of a program before it.";
    case Kind::OutsideBank: return program + ": programs are numbered 0 to 127.";
    case Kind::BadLength: return program + " has a damaged length.";
    case Kind::PastTheEnd: return program + " runs past the end of the file.";
  }
  return program + " cannot be read.";
}

qelBankRecordWalk::qelBankRecordWalk(std::FILE* f) : m_file(f) {
  struct stat st {};
  const off_t here = f ? ftello(f) : -1;
  // Without a usable stream the walk starts out ended, with offset and size zero, so next gives
  // nothing and rest() is 0.
  if (here < 0 || fstat(fileno(f), &st) != 0) {
    m_ended = true;
    return;
  }
  m_offset = here;
  m_size = static_cast<int64_t>(st.st_size);
}

qelBankRecordWalk::Kind qelBankRecordWalk::kindOf(const qelProgramRecordHead& head, int64_t left,
                                                  std::bitset<QEL_PROGRAMS_PER_BANK>& claimed) {
  // The length is judged first, because without it the next head cannot be found: index 200 with
  // length -1 is BadLength, with length 0 OutsideBank. Index 5 with length 0 is Empty and leaves
  // number 5 free for a later record.
  if (head.dataSize < 0) return Kind::BadLength;
  if (head.dataSize > left) return Kind::PastTheEnd;
  if (head.programIndex < 0 || head.programIndex >= QEL_PROGRAMS_PER_BANK) return Kind::OutsideBank;
  if (head.dataSize == 0) return Kind::Empty;
  const auto slot = static_cast<size_t>(head.programIndex);
  if (claimed.test(slot)) return Kind::Repeat;
  claimed.set(slot);
  return Kind::Program;
}

std::vector<qelBankRecordWalk::Kind> qelBankRecordWalk::kindsOf(const std::vector<qelProgramRecord>& records) {
  std::bitset<QEL_PROGRAMS_PER_BANK> claimed;
  std::vector<Kind> kinds;
  kinds.reserve(records.size());
  for (const qelProgramRecord& r : records) {
    qelProgramRecordHead head = r.head;
    // The length comes from the data held, not from the stored head, and is also passed as what is
    // left, so no record here turns out PastTheEnd.
    head.dataSize = static_cast<int32_t>(r.data.size());
    kinds.push_back(kindOf(head, head.dataSize, claimed));
  }
  return kinds;
}

bool qelBankRecordWalk::skipPending() {
  if (m_pending == 0) return true;
  const int64_t n = m_pending;
  m_pending = 0;
  if (fseeko(m_file, static_cast<off_t>(n), SEEK_CUR) != 0) return false;
  m_offset += n;
  return true;
}

bool qelBankRecordWalk::next(Record& record) {
  // full() is asked before skipPending(), so after the 128th record its data is still pending for
  // readData or countRest.
  if (m_ended || full() || !skipPending()) return false;
  // A file that ends exactly after a record stops here, with headCut() still false.
  if (m_offset >= m_size) return false;
  record = Record{};
  record.at = m_offset;
  if (m_size - m_offset < kHeadBytes || !qelReadExactly(m_file, &record.head, sizeof record.head)) {
    m_headCut = true;
    m_ended = true;
    return false;
  }
  // Only a program claims its number, and a program is never taken for stray bytes.
  record.kind = kindOf(record.head, m_size - m_offset - kHeadBytes, m_claimed);
  if (formsNoRecord(record.kind, record.head)) {
    // The rest stays counted from where the bytes begin.
    m_headCut = m_oddRest = true;
    m_ended = true;
    return false;
  }
  m_offset += kHeadBytes;
  ++m_walked;
  // Without a usable length nothing is left pending, and m_offset stays just behind the head.
  if (record.kind == Kind::BadLength || record.kind == Kind::PastTheEnd)
    m_ended = true;
  else
    m_pending = record.head.dataSize;
  return true;
}

bool qelBankRecordWalk::readData(void* dst) {
  const int64_t n = m_pending;
  // Cleared here so that the following next() does not skip the same bytes a second time.
  m_pending = 0;
  if (n > 0 && !qelReadExactly(m_file, dst, static_cast<size_t>(n))) {
    m_ended = true;
    return false;
  }
  m_offset += n;
  return true;
}

bool qelBankRecordWalk::readData(std::vector<uint8_t>& data) {
  data.resize(static_cast<size_t>(m_pending));
  if (readData(data.data())) return true;
  data.clear();
  return false;
}

int32_t qelBankRecordWalk::countRest() {
  int32_t count = 0;
  if (m_ended || !skipPending()) return count;
  while (m_offset < m_size) {
    // Counted before the head is read, so a cut rest counts as one: 600 bytes made of a head with
    // length 0 and 80 stray bytes give 2.
    ++count;
    qelProgramRecordHead head{};
    if (m_size - m_offset < kHeadBytes || !qelReadExactly(m_file, &head, sizeof head)) break;
    m_offset += kHeadBytes;
    if (head.dataSize < 0 || head.dataSize > m_size - m_offset || fseeko(m_file, head.dataSize, SEEK_CUR) != 0) break;
    m_offset += head.dataSize;
  }
  m_ended = true;
  return count;
}
