#pragma once

// The one reader of a stored preset chunk: its header, its parameter assignments and its
// module records, every size checked against the chunk before a byte is read. Loading
// walks it and applies what it yields; the import check walks it without applying, so a
// chunk judged whole is one that loading reads whole. What the walk meets is told in one
// text for both: a refusal (the chunk is not read at all), damage (stored values that do
// not come back: a record cut short or of a broken length, a block that does not
// decipher) and notes (what loading passes over while the rest reads as stored). What
// depends on the reading program's modules (a type it does not know, a record newer
// than its module) is no damage: the chunk is kept as it came. What loading passes over
// (a refused chunk, a record whose values do not come back, bytes no walk reaches) is
// gathered here too, with what loading adds from its modules, so that whoever applied
// the chunk learns from one place whether the chain is the whole chunk. Allocates;
// touches no files.

#include "engine/preset/qelPresetChunkRecords.h"
#include "engine/preset/qelPresetPassedOver.h"
#include "engine/preset/qelRSA.h"
#include "engine/preset/qelRsaKey.h"
#include "engine/qelParamMapEntry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class qelPresetChunkReader {
 public:
  // What the reading engine answers: its chunk ids, its public keys, its parameter codes.
  struct Engine {
    std::function<bool(const char* id)> isChunkId;
    std::function<std::shared_ptr<const qelRsaKey>(int32_t keyNumber)> findKey;
    int32_t parameterCodes = 0;
  };
  enum class Opening { Read, NotAPreset, Outdated };
  // How a record ends the walk: cut inside its head, a length that is no length, or a
  // block running past the end of the chunk. The walk goes no further after one.
  enum class Damage { None, HeadCut, BadLength, PastTheEnd };
  struct Record {
    int32_t number = 0;  // position among the chunk's records, from 1
    std::string typeName;
    int32_t plainLength = 0;  // as the head says
    Damage damage = Damage::None;
    // The deciphered module record; empty when stored without values (a zero length),
    // damaged or not deciphering.
    std::vector<uint8_t> plain;
  };

  qelPresetChunkReader(const uint8_t* data, int64_t size, const Engine& engine);

  Opening opening() const { return m_opening; }
  // Why the chunk is not read, for the user; empty when it is.
  const std::string& refusal() const { return m_refusal; }
  const qelPresetChunkHeader& header() const { return m_header; }
  // Bytes before a module's parameter block in each record: 8 (version 10) or 44 (11).
  int32_t recordHeaderBytes() const;

  // The assignments loading places, in chunk order; one that names no parameter of the
  // table is passed over with a note. Call once, before the records.
  std::vector<qelParamMapEntry> mapEntries();
  // The next module record; false at the end of the chunk or after a damaged record.
  bool next(Record& record);

  // Assignments mapEntries passed over: stored, but damaged past use.
  int32_t assignmentsLeftOut() const { return m_assignmentsLeftOut; }
  const std::vector<std::string>& damage() const { return m_damage; }
  const std::vector<std::string>& notes() const { return m_notes; }

  // Loading tells what it passed over of a record the walk yielded: left out of the chain
  // (a type it does not know) or opened with defaults (a record newer than its module).
  // A record the walk already named keeps its cause.
  void passOver(const Record& record, qelPresetPassedOver::Cause cause, bool leftOut);
  // Everything passed over so far: the walk's own findings and loading's.
  qelPresetPassedOver passedOver() const;

  // The text of a refusal for a key this program does not have.
  static std::string outdatedText(int32_t keyNumber);

 private:
  void open(const Engine& engine);
  void refuse(Opening why, std::string text);
  bool damaged(Record& record, Damage damage, std::string text);
  void passedOverRecord(const Record& record, qelPresetPassedOver::Cause cause, bool leftOut);

  const uint8_t* m_data;
  int64_t m_size;
  int32_t m_parameterCodes;
  Opening m_opening = Opening::Read;
  std::string m_refusal;
  qelPresetChunkHeader m_header{};
  qelRSA m_rsa;
  int64_t m_offset = 0;
  int32_t m_number = 0;
  bool m_ended = false;
  int32_t m_assignmentsLeftOut = 0;
  std::vector<std::string> m_damage;
  std::vector<std::string> m_notes;
  qelPresetPassedOver m_passedOver;
};
