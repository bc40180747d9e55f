/*
 * Opens a preset chunk in the constructor and then hands out its contents front to back, first the
 * assignments through mapEntries, then one module record for each call of next. Both rest on what
 * open settled: the header, the key and m_offset, the cursor that next moves from record to
 * record. A refusal, or a record whose extent cannot be relied on, sets m_ended, and next answers
 * false from then on. Findings are kept twice, as text lines for the user and as entries in
 * m_passedOver, which passedOver joins with the notes on assignments.
 */
#include "engine/preset/qelPresetChunkReader.h"

#include "framework/qelFormatted.h"

#include <cstring>
#include <utility>

namespace {

constexpr int64_t kHeaderBytes = static_cast<int64_t>(sizeof(qelPresetChunkHeader));
constexpr int64_t kMapEntryBytes = static_cast<int64_t>(sizeof(qelParamMapEntry));
constexpr int64_t kModuleHeadBytes = static_cast<int64_t>(sizeof(qelPresetModuleHead));

// A type name as the user may read it: the stored bytes up to the first NUL, others as '?'.
std::string printable(const std::string& name) {
  // Each byte is judged alone, so a letter of two UTF-8 bytes shows as two question marks and the
  // length stays the same.
  std::string out = name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return out;
}

}  // namespace

// A null pointer counts as no bytes, so open refuses it before anything is copied. The bytes
// themselves are not copied: the buffer must outlive the reader.
qelPresetChunkReader::qelPresetChunkReader(const uint8_t* data, int64_t size, const Engine& engine)
    : m_data(data), m_size(data ? size : 0), m_parameterCodes(engine.parameterCodes) {
  open(engine);
}

void qelPresetChunkReader::open(const Engine& engine) {
  if (m_size < kHeaderBytes) return refuse(Opening::NotAPreset, "The program data ends inside its header.");
  std::memcpy(&m_header, m_data, sizeof m_header);
  // An engine without isChunkId accepts no chunk at all.
  if (!engine.isChunkId || !engine.isChunkId(m_header.id) ||
      (m_header.version != QEL_PRESET_CHUNK_VERSION && m_header.version != QEL_PRESET_CHUNK_VERSION_11))
    return refuse(Opening::NotAPreset, "The program data is not a preset.");
  // Counts the whole entries that fit behind the header: a chunk of 100 bytes leaves 24, room for
  // one entry of 16, so a count of 2 is refused. mapEntries copies without a further check because
  // of this line.
  if (m_header.mapEntryCount < 0 || m_header.mapEntryCount > (m_size - kHeaderBytes) / kMapEntryBytes)
    return refuse(Opening::NotAPreset, "The parameter assignments run past the end of the program data.");
  // The key is asked for after the header has passed, so Outdated is said only of data that
  // otherwise looks like a preset.
  std::shared_ptr<const qelRsaKey> key = engine.findKey ? engine.findKey(m_header.keyNumber) : nullptr;
  if (!key) return refuse(Opening::Outdated, outdatedText(m_header.keyNumber));
  m_rsa.setPublicKey(std::move(key));
  // The first module record follows the assignments: with 3 of them it starts at 76 + 3 * 16 =
  // 124.
  m_offset = kHeaderBytes + int64_t{m_header.mapEntryCount} * kMapEntryBytes;
}

std::string qelPresetChunkReader::outdatedText(int32_t keyNumber) {
  return qelFormatted(
      "This program is outdated!\nTo load this preset you need to update the program.\n"
      "Please visit www.brennix-electronics.example for updates.\n\n"
      "Error message: Preset is using utility key %d.",
      keyNumber);
}

void qelPresetChunkReader::refuse(Opening why, std::string text) {
  m_opening = why;
  m_refusal = std::move(text);
  // The text is held here too, so that passedOver tells of a refused chunk without a look at
  // opening.
  m_passedOver.refusal = m_refusal;
  m_ended = true;
}

int32_t qelPresetChunkReader::recordHeaderBytes() const {
  return m_header.version == QEL_PRESET_CHUNK_VERSION_11 ? 44 : 8;
}

std::vector<qelParamMapEntry> qelPresetChunkReader::mapEntries() {
  std::vector<qelParamMapEntry> placed;
  if (m_opening != Opening::Read) return placed;
  for (int32_t i = 0; i < m_header.mapEntryCount; ++i) {
    qelParamMapEntry e;
    // Copied out rather than read in place, since the chunk's bytes need not be aligned for the
    // struct.
    std::memcpy(&e, m_data + kHeaderBytes + int64_t{i} * kMapEntryBytes, sizeof e);
    e.iMidiKind = qelParamMapEntry::kindOf(e.iMidiKind);  // a kind stored with its channel drives its knob
    // A code outside the table has no parameter to drive; every other entry is kept as stored.
    if (e.iCode < 0 || e.iCode >= m_parameterCodes || e.iModule < -1) {
      // Module -1 passes the test above, -2 does not. The count and the note grow together here,
      // which is why a second call would report the same entries twice.
      ++m_assignmentsLeftOut;
      m_notes.push_back(qelFormatted("Parameter assignment %d (module %d, code %d) names no parameter; it is left out.",
                                     i + 1, e.iModule, e.iCode));
      continue;
    }
    placed.push_back(e);
  }
  return placed;
}

// Returns true so that next still yields the damaged record once, with its number and cause;
// m_ended makes the following call answer false.
bool qelPresetChunkReader::damaged(Record& record, Damage damage, std::string text) {
  using Cause = qelPresetPassedOver::Cause;
  record.damage = damage;
  m_damage.push_back(std::move(text));
  m_ended = true;
  switch (damage) {
    // Loading builds no module from a head it cannot read.
    case Damage::HeadCut: passedOverRecord(record, Cause::CutShort, true); break;
    case Damage::BadLength:
      // Where the next record begins is lost with the length: the rest is not read.
      passedOverRecord(record, Cause::DamagedLength, false);
      m_passedOver.unreadAfter = record.number;
      // m_offset still stands at the head of the damaged record, because next moves it only after
      // the length checks. In a chunk of 1000 bytes with that head at 500, 1000 - 500 - 40 = 460
      // bytes are unread.
      m_passedOver.unreadBytes = m_size - m_offset - kModuleHeadBytes;
      break;
    case Damage::PastTheEnd: passedOverRecord(record, Cause::PastTheEnd, false); break;
    case Damage::None: break;
  }
  return true;
}

void qelPresetChunkReader::passedOverRecord(const Record& record, qelPresetPassedOver::Cause cause, bool leftOut) {
  m_passedOver.records.push_back({record.number, printable(record.typeName), cause, leftOut});
}

void qelPresetChunkReader::passOver(const Record& record, qelPresetPassedOver::Cause cause, bool leftOut) {
  // One entry for each record number: a second report can set leftOut but never clears it, and the
  // first cause stays.
  for (qelPresetPassedOver::Record& r : m_passedOver.records)
    if (r.number == record.number) {
      r.leftOut = r.leftOut || leftOut;
      return;
    }
  passedOverRecord(record, cause, leftOut);
}

qelPresetPassedOver qelPresetChunkReader::passedOver() const {
  qelPresetPassedOver out = m_passedOver;
  out.assignments = m_notes;
  return out;
}

bool qelPresetChunkReader::next(Record& record) {
  if (m_ended || m_offset >= m_size) return false;
  record = Record{};
  record.number = ++m_number;
  // Between 1 and 39 bytes are left here, too few for a head; exactly none is the regular end
  // above.
  if (m_size - m_offset < kModuleHeadBytes)
    return damaged(record, Damage::HeadCut, qelFormatted("Module record %d is cut short.", record.number));
  qelPresetModuleHead head;
  std::memcpy(&head, m_data + m_offset, sizeof head);
  // A name that fills all 32 bytes has no NUL, so the search for one is bounded by the field.
  record.typeName.assign(head.typeName, strnlen(head.typeName, sizeof head.typeName));
  record.plainLength = head.plainLength;
  const std::string name = printable(record.typeName);
  const int64_t length = head.cipherLength;
  // The enciphered size of a single byte serves as the block size. If it were 128, a length of 256
  // would pass and 200 would be damaged.
  const int64_t blockBytes = m_rsa.encipheredLength(1);
  if (length < 0 || (length > 0 && (blockBytes <= 0 || length % blockBytes != 0)))
    return damaged(record, Damage::BadLength,
                   qelFormatted("Module record %d (\"%s\") has a damaged length.", record.number, name.c_str()));
  if (length > m_size - m_offset - kModuleHeadBytes)
    return damaged(record, Damage::PastTheEnd,
                   qelFormatted("Module record %d (\"%s\") runs past the end of the program data.", record.number,
                                name.c_str()));
  const uint8_t* block = m_data + m_offset + kModuleHeadBytes;
  // The cursor moves on before deciphering, so a block that does not decipher costs its own values
  // but not the records behind it.
  m_offset += kModuleHeadBytes + length;
  // A zero length stores a module without its values: it loads with its defaults. Every
  // other block deciphers, whatever its type: the cipher does not depend on it.
  if (length > 0) {
    record.plain = m_rsa.decipherBlocks(block, static_cast<int>(length));
    if (record.plain.empty()) {
      // record.damage stays None here and for a wrong length below, since the walk goes on; these
      // failures show in damage() and passedOver().
      m_damage.push_back(qelFormatted("Module record %d (\"%s\") does not decipher.", record.number, name.c_str()));
      passedOverRecord(record, qelPresetPassedOver::Cause::NotDeciphered, false);
      return true;
    }
  }
  const auto plainBytes = static_cast<int64_t>(record.plain.size());
  // A record stored without values must also give a plain length of 0. In version 11 a deciphered
  // record of 40 bytes fails even when its head says 40, because 44 bytes come before the
  // parameters.
  if (plainBytes != head.plainLength || (length > 0 && plainBytes < recordHeaderBytes())) {
    m_damage.push_back(
        qelFormatted("Module record %d (\"%s\") is not as long as its head says.", record.number, name.c_str()));
    passedOverRecord(record, qelPresetPassedOver::Cause::WrongLength, false);
  }
  return true;
}
