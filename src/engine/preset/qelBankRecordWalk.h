#pragma once

// The one walk of a bank file's program records, shared by the name cache, the loading of
// a program, the store's rewrite, the exports and the import, so that all of them agree
// on what a record is. A bank keeps the first 128 records of its file; each is one of:
//
//   Program      the program of its number: listed, loaded, exported, kept, imported
//   Empty        zero length: it holds no program and claims no number. Not listed, not
//                loaded or exported; the store keeps it as it stands, but a program stored
//                under its number takes its place when it is the first of that number;
//                an import refuses it
//   Repeat       a number an earlier program of the file holds: the first one is the
//                program. Not listed, not loaded or exported; kept; an import refuses it
//   OutsideBank  a number outside 0..127: no slot shows it. Not listed, not loaded; kept;
//                an import refuses it
//   BadLength    a negative length, and
//   PastTheEnd   a length beyond the end of the file: nothing after it can be found. The
//                walk ends there; the cache lists its name (loading it is refused with
//                the reason, the chain that plays stays), the store's next rewrite first
//                keeps the file aside whole and then writes the bank without it, an
//                import refuses it
//
// A rest that forms no record ends the walk too (headCut): it is told as that many bytes
// after the last program and never listed. It is one shorter than a record head, or one
// whose head no writer of the format wrote (oddRest): a length that would end the walk
// (BadLength, PastTheEnd) in a head whose number is outside the bank or whose name field
// holds no text (its last code unit not zero, or a unit before the first zero that is no
// Unicode character). Stray bytes after the last record read so. Nothing else changes:
// such a head ends the walk as those two kinds do, every record the program writes has a
// number of the bank and a name of text, and a record whose length frames it is always
// the record it says it is. Records after the first 128 are never read, only counted
// (countRest). A rewrite of a file whose walk ended early or left records after the
// first 128 keeps the file aside first, as it does for BadLength and PastTheEnd.

#include "engine/preset/qelBankRecords.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class qelBankRecordWalk {
 public:
  enum class Kind { Program, Empty, Repeat, OutsideBank, BadLength, PastTheEnd };
  struct Record {
    qelProgramRecordHead head{};
    Kind kind = Kind::Program;
    int64_t at = 0;  // where its head begins in the file
  };
  enum class Header { Read, Cut, OtherVersion };

  // The bank header at the start of f (zeroed first): Cut when the file ends inside it,
  // OtherVersion when it is not a bank file of this version.
  static Header readHeader(std::FILE* f, qelBankHeader& header);

  // f stands at the first record, after the bank header; the walk reads from there.
  explicit qelBankRecordWalk(std::FILE* f);

  // The head of the next of the first 128 records; false at the end of the file, at a
  // rest that forms no record, after a record whose length ends the walk, and after 128.
  bool next(Record& record);
  // The data of the record next gave, record.head.dataSize bytes into dst (not for
  // BadLength or PastTheEnd); false when the file ends sooner.
  bool readData(void* dst);
  bool readData(std::vector<uint8_t>& data);

  // The walk ended at a rest that forms no record: too short for a head, or (oddRest)
  // long enough but no record's head. rest() then counts its bytes.
  bool headCut() const { return m_headCut; }
  bool oddRest() const { return m_oddRest; }
  // Bytes of the file from where the walk stands to its end.
  int64_t rest() const { return m_size - m_offset; }
  int64_t fileSize() const { return m_size; }
  // All 128 records a bank keeps were walked.
  bool full() const { return m_walked == QEL_PROGRAMS_PER_BANK; }
  // Records after the ones walked, to the end of the file: each head that fits and the
  // data it names; a rest that forms no record counts as one more.
  int32_t countRest();

  // What a record of that head is, with left bytes after its head, given the numbers
  // that earlier programs of the file hold (claimed takes a Program's number).
  static Kind kindOf(const qelProgramRecordHead& head, int64_t left, std::bitset<QEL_PROGRAMS_PER_BANK>& claimed);
  // The kinds of records read whole, in their order: the store's rewrite keeps every
  // one and changes only the first record and the Program of the number it stores.
  static std::vector<Kind> kindsOf(const std::vector<qelProgramRecord>& records);

  // A record as the program list shows it: its number and its name, after word
  // ("Program" to begin a sentence).
  static std::string listed(const char* word, const qelProgramRecordHead& head);
  static std::string listed(const char* word, int32_t programIndex, const std::string& name);
  // Why a record is no program to take, as a sentence that names it ("Program 2 \"b\" has
  // a damaged length."); empty for a Program.
  static std::string whyNotTaken(const Record& record);

 private:
  bool skipPending();

  std::FILE* m_file;
  int64_t m_offset = 0;
  int64_t m_size = 0;
  int64_t m_pending = 0;  // data bytes of the last record not yet read or skipped
  int32_t m_walked = 0;
  bool m_ended = false;
  bool m_headCut = false;
  bool m_oddRest = false;
  std::bitset<QEL_PROGRAMS_PER_BANK> m_claimed;
};
