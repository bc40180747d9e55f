// The import check and loading read a chunk through one walk: the check's verdict is
// what loading meets, and both tell it in the same words.

#include "engine/preset/qelPresetChunkCheck.h"
#include "engine/qelParamCodes.h"
#include "qelPresetTestKit.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <algorithm>
#include <limits>

namespace {

using Verdict = qelPresetChunkCheck::Verdict;

// The colon straight after "chunk" matters: the rows loading writes as "Preset chunk note: ..." do
// not contain this prefix, so walkLines passes over them and they do not count as damage.
constexpr const char* kLogPrefix = "Preset chunk: ";
constexpr const char* kCorruptBox = "Preset information may be corrupt.";
// The same text is expected as the check's detail, as the whole text of the box loading shows and
// as the line lastPresetLoad gives, so a new wording has to reach all three together.
constexpr const char* kOutdated =
    "This program is outdated!\nTo load this preset you need to update the program.\n"
    "Please visit www.brennix-electronics.example for updates.\n\n"
    "Error message: Preset is using utility key 7.";

// The alias gives the shared fixture a suite name of its own; the tests then run once for each
// precision in qelPrecisions.
template <typename Prec>
using PresetChunkAgreement = qelPresetEngineFixture<Prec>;
TYPED_TEST_SUITE(PresetChunkAgreement, qelPrecisions);

// Offset of the enciphered length of the last record of a chunk whose last block is
// one 128-byte cipher block.
size_t lastLengthAt(const qelChunkBuilder& b) { return b.bytes.size() - 128 - 4; }

// One damaged or sound chunk with what both readers must make of it. The check is held to verdict
// and text, loading to loads and chain.
struct ChunkRow {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever a row needs it
  // has to write into the builder it is given.
  void (*make)(qelChunkBuilder&);
  // Goes to the builder's constructor, before make runs. Key 7 is the one the engine under test
  // does not have.
  int32_t key;
  Verdict verdict;
  const char* text;  // the check's detail; loading logs it or shows it
  bool loads;        // loading builds a chain from it
  // Names in chain order after loading. An empty list means that even the chain built before the
  // load is gone.
  std::vector<std::string> chain;
};

// Corrupt does not by itself mean that loading fails. Damage in the header or in the assignment
// table refuses the chunk, while damage in a module record still builds a chain from what was
// read.
const ChunkRow kChunks[] = {
    {"Valid",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("test_amp", 2.0f, 2);
     },
     1, Verdict::Whole, "", true, {"test_gain", "test_amp"}},
    {"Version11", [](qelChunkBuilder& b) { b.setWord(4, 11); b.addModule("test_gain", 1.0f, 1, 11); }, 1,
     Verdict::Whole, "", true, {"test_gain"}},
    {"Tq3a", [](qelChunkBuilder& b) { std::memcpy(b.bytes.data(), "TQ3a", 4); b.addModule("test_gain", 1.0f, 1); }, 1,
     Verdict::Whole, "", true, {"test_gain"}},
    // A module stored without its values loads with its defaults.
    {"ZeroLengthRecord",
     [](qelChunkBuilder& b) {
       // Plain length 0 and no bytes agree with each other, so this is a whole record. The next
       // row keeps the empty body but claims 20 plain bytes, and that is damage.
       b.addRawModule("test_gain", 0, {});
       b.addModule("test_amp", 2.0f, 2);
     },
     1, Verdict::Whole, "", true, {"test_gain", "test_amp"}},
    {"ZeroLengthRecordThatClaimsBytes", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 20, {}); }, 1,
     Verdict::Corrupt, "Module record 1 (\"test_gain\") is not as long as its head says.", true, {"test_gain"}},
    // Loading passes over an assignment that names no parameter; the rest reads as stored.
    {"AssignmentOutsideTheTable",
     [](qelChunkBuilder& b) {
       // Code 512 lies outside the parameter table, and module -2 in the next entry is below -1,
       // which stands for the engine itself. Both entries must be counted as left out.
       b.addEntry(0, 512, 0xB0, 8);
       b.addEntry(-2, qelParamCode::kMix, 0xB0, 9);
       b.addModule("test_gain", 1.0f, 1);
     },
     1, Verdict::Whole, "", true, {"test_gain"}},
    // A kind stored with its channel bits is read as the kind: no damage.
    {"AssignmentKindWithItsChannel",
     [](qelChunkBuilder& b) {
       // 0xB1 is a control change on the second MIDI channel. With the channel bits cleared it is
       // 0xB0, the kind that the map holds.
       b.addEntry(0, qelParamCode::kMix, 0xB1, 7);
       b.addModule("test_gain", 1.0f, 1);
     },
     1, Verdict::Whole, "", true, {"test_gain"}},
    {"UnknownTypeInTheMiddle",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // A sound record of an unknown type is stepped over by its length, so test_amp behind it
       // still loads and the verdict stays Whole.
       b.addModule("amp_from_a_later_version", 2.0f, 2);
       b.addModule("test_amp", 3.0f, 3);
     },
     1, Verdict::Whole, "", true, {"test_gain", "test_amp"}},
    {"OutdatedKey", [](qelChunkBuilder& b) { b.addModule("test_gain", 1.0f, 1); }, 7, Verdict::Outdated, kOutdated,
     false, {}},
    {"ShortHeader", [](qelChunkBuilder& b) { b.bytes.resize(75); }, 1, Verdict::Corrupt,
     "The program data ends inside its header.", false, {}},
    {"WrongId", [](qelChunkBuilder& b) { std::memcpy(b.bytes.data(), "TQ4a", 4); }, 1, Verdict::Corrupt,
     "The program data is not a preset.", false, {}},
    {"Version12", [](qelChunkBuilder& b) { b.setWord(4, 12); }, 1, Verdict::Corrupt,
     "The program data is not a preset.", false, {}},
    {"AssignmentsPastTheEnd", [](qelChunkBuilder& b) { b.addModule("test_gain", 1.0f, 1); b.setWord(72, 100000); }, 1,
     Verdict::Corrupt, "The parameter assignments run past the end of the program data.", false, {}},
    {"NegativeAssignmentCount", [](qelChunkBuilder& b) { b.setWord(72, -1); }, 1, Verdict::Corrupt,
     "The parameter assignments run past the end of the program data.", false, {}},
    {"NegativeLength",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("test_amp", 2.0f, 2);
       // Without assignments the chunk has 76 + 2 * 168 = 412 bytes, so lastLengthAt gives 412 -
       // 132 = 280, which is 76 + 168 + 36: the length word of test_amp. As -128 is a multiple of
       // the block size, its sign alone shows the damage.
       b.setWord(lastLengthAt(b), -128);
     },
     1, Verdict::Corrupt, "Module record 2 (\"test_amp\") has a damaged length.", true, {"test_gain", "test_amp"}},
    {"LengthNotWholeBlocks",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // 100 is positive and fits in the 128 bytes that follow, so neither the sign nor the end of
       // the data gives it away; it fails because it is not a multiple of 128.
       b.setWord(lastLengthAt(b), 100);
     },
     1, Verdict::Corrupt, "Module record 1 (\"test_gain\") has a damaged length.", true, {"test_gain"}},
    {"TruncatedLastRecord",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("test_amp", 2.0f, 2);
       // Leaves 78 of the last record's 128 enciphered bytes. Its head is complete, so the message
       // can still name the module and loading still puts it in the chain.
       b.bytes.resize(b.bytes.size() - 50);
     },
     1, Verdict::Corrupt, "Module record 2 (\"test_amp\") runs past the end of the program data.", true,
     {"test_gain", "test_amp"}},
    {"HeadCutShort",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // A record head takes 40 bytes: 32 for the name and two length words. With 20 there is no
       // complete head, which is why this message carries a number but no name.
       b.bytes.resize(b.bytes.size() + 20, 0);
     },
     1, Verdict::Corrupt, "Module record 2 is cut short.", true, {"test_gain"}},
    {"NotEnciphered", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 20, std::vector<uint8_t>(128, 0x55)); }, 1,
     Verdict::Corrupt, "Module record 1 (\"test_gain\") does not decipher.", true, {"test_gain"}},
    {"PlainLengthMostNegative",
     [](qelChunkBuilder& b) {
       // The smallest int32 has no positive counterpart, and subtracting from it overflows, so the
       // length comparison has to cope with it. The sealed block is sound, so the module still
       // loads.
       b.addRawModule("test_gain", std::numeric_limits<int32_t>::min(), qelSealedZeros(20));
     },
     1,
     Verdict::Corrupt, "Module record 1 (\"test_gain\") is not as long as its head says.", true, {"test_gain"}},
    // The walk stops at a damaged record whatever its type.
    {"UnknownTypeCutShort",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("amp_from_a_later_version", 2.0f, 2);
       // One missing byte is enough. The unknown type would have been passed over had its record
       // been complete, but the cut has to be reported first.
       b.bytes.resize(b.bytes.size() - 1);
     },
     1, Verdict::Corrupt, "Module record 2 (\"amp_from_a_later_version\") runs past the end of the program data.", true,
     {"test_gain"}},
};

// The rows of the log that tell what the walk met.
std::vector<std::string> walkLines(const qelTestLogRecorder& log) {
  std::vector<std::string> lines;
  for (const auto& row : log.rows()) {
    const size_t at = row.html.find(kLogPrefix);
    if (at == std::string::npos) continue;
    // The message ends where the row's markup goes on.
    const size_t from = at + std::strlen(kLogPrefix);
    // Text inside the message is HTML-escaped, so the first bare '<' belongs to the markup. If
    // there is none, the count becomes huge and substr stops at the end of the row.
    lines.push_back(row.html.substr(from, row.html.find('<', from) - from));
  }
  return lines;
}

// The assignments loading noted as left out.
int32_t assignmentNotes(const qelTestLogRecorder& log) {
  // Held in a local so that begin and end come from one container even if rows() returns a new one
  // at each call.
  const auto rows = log.rows();
  return static_cast<int32_t>(std::count_if(rows.begin(), rows.end(), [](const auto& row) {
    return row.html.find("Preset chunk note: Parameter assignment") != std::string::npos;
  }));
}

bool anyBoxStartsWith(const qelTestMessagePresenter& boxes, const std::string& start) {
  // rfind with position 0 can match at the start alone, which makes it a prefix test; the box may
  // go on after the given words.
  return std::any_of(boxes.shown.begin(), boxes.shown.end(),
                     [&](const auto& box) { return box.text.rfind(start, 0) == 0; });
}

TYPED_TEST(PresetChunkAgreement, TheCheckSaysWhatLoadingMeetsInTheSameWords) {
  auto& e = *this->engine;
  for (const ChunkRow& row : kChunks) {
    SCOPED_TRACE(row.name);
    qelChunkBuilder b(10, "TQ2a", row.key);
    row.make(b);
    // The copy drops the builder's spare capacity, so that a read past the last byte leaves the
    // allocation instead of landing in unused room.
    std::vector<uint8_t> exact(b.bytes);
    exact.shrink_to_fit();

    const qelPresetChunkCheck::Result judged =
        qelPresetChunkCheck::check(exact.data(), static_cast<int64_t>(exact.size()), e.presetChunkEngine());
    EXPECT_EQ(judged.verdict, row.verdict);
    EXPECT_EQ(judged.detail, row.text);

    // Starts from a chain that is not empty, so a row that expects an empty one proves that the
    // refused load removed the old modules.
    this->build({kTestGainCore});
    qelTestMessagePresenter boxes;
    // Made anew for each row, after the build, so that messages from earlier work are not taken
    // for findings of this load.
    const qelTestLogRecorder log;
    const bool loaded = e.setPreset(exact.data(), static_cast<int32_t>(exact.size()), false);
    EXPECT_EQ(loaded, row.loads);
    EXPECT_EQ(this->chainNames(), row.chain);
    const std::vector<std::string> lines = walkLines(log);
    // Branches on what the check said and not on the row, so the two readers are still compared
    // with each other when the row's own expectation fails.
    if (judged.verdict == Verdict::Whole) {
      // Whole: loading builds the chain and reports nothing lost.
      EXPECT_TRUE(loaded);
      // The streamed part is evaluated on failure alone, so front() is not called on an empty
      // list.
      EXPECT_TRUE(lines.empty()) << lines.front();
      EXPECT_FALSE(anyBoxStartsWith(boxes, kCorruptBox));
      // The assignments the check counts are the ones loading leaves out.
      EXPECT_EQ(judged.assignmentsLeftOut, assignmentNotes(log));
      // The two are code 512 and module -2. The row with kind 0xB1 must give 0, since its channel
      // bits are dropped and the assignment is kept.
      EXPECT_EQ(judged.assignmentsLeftOut, std::string(row.name) == "AssignmentOutsideTheTable" ? 2 : 0);
    } else if (judged.verdict == Verdict::Outdated) {
      EXPECT_FALSE(loaded);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, judged.detail);
    } else {
      // Loading names the same fault first, in the same words.
      ASSERT_FALSE(lines.empty());
      // The log row holds HTML, and details put module names in quotation marks, so the detail is
      // escaped the same way before comparing. Further lines may follow; the first must be the
      // check's finding.
      EXPECT_EQ(lines.front(), qelHtmlEscape(judged.detail));
    }
  }
}

TYPED_TEST(PresetChunkAgreement, AnAssignmentNamingNoParameterIsLeftOutWithANote) {
  auto& e = *this->engine;
  qelChunkBuilder b;
  b.addEntry(0, qelParamCode::kMix, 0xB0, 7);
  // The second entry, so the note below must say "assignment 2": the numbers in the messages count
  // from 1.
  b.addEntry(0, 512, 0xB0, 8);
  b.addModule("test_gain", 1.0f, 1);
  this->build({kTestGainCore});
  const qelTestLogRecorder log;
  ASSERT_TRUE(e.setPreset(b.bytes.data(), static_cast<int32_t>(b.bytes.size()), false));
  std::vector<int32_t> numbers;
  // The map also holds parameters without a MIDI assignment, so the entries are filtered by kind
  // before their numbers are compared.
  for (const auto& entry : e.m_midiMap)
    if (entry.iMidiKind == 0xB0) numbers.push_back(entry.iMidiNumber);
  EXPECT_EQ(numbers, (std::vector<int32_t>{7}));
  bool noted = false;
  for (const auto& row : log.rows())
    noted = noted || row.html.find("Parameter assignment 2 (module 0, code 512) names no parameter; it is left out.") !=
                         std::string::npos;
  EXPECT_TRUE(noted);
}

// What loading passed over, as the engine tells whoever applied the chunk: the reader's
// findings and loading's, one line each; nothing when the chain is the whole chunk.
struct PassedRow {
  const char* name;
  void (*make)(qelChunkBuilder&);
  int32_t key;
  // Compared whole and in order, so a missing, extra or reordered line fails the row.
  std::vector<std::string> lines;
};

const PassedRow kPassed[] = {
    {"Valid", [](qelChunkBuilder& b) { b.addModule("test_gain", 1.0f, 1); }, 1, {}},
    {"ZeroLengthRecord", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 0, {}); }, 1, {}},
    {"NewerRecord", [](qelChunkBuilder& b) { b.addRawModule("test_gain", 200, qelSealedZeros(200)); }, 1,
     {"record 1 \"test_gain\": saved by a newer version of this program; opened with its default settings"}},
    {"NotEnciphered",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // The 128 bytes have a proper block length but are not sealed. The intact record before it
       // shows that the line carries the record's own position, 2.
       b.addRawModule("test_gain", 20, std::vector<uint8_t>(128, 0x55));
     },
     1, {"record 2 \"test_gain\": does not decipher; opened with its default settings"}},
    {"PlainLengthMostNegative",
     [](qelChunkBuilder& b) {
       b.addRawModule("test_gain", std::numeric_limits<int32_t>::min(), qelSealedZeros(20));
     },
     1, {"record 1 \"test_gain\": not as long as its head says; its settings may not all come back"}},
    {"UnknownTypeInTheMiddle",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.addModule("amp_from_a_later_version", 2.0f, 2);
       // Left-out modules count in the numbering: this is record 3 although the chain then holds a
       // single module.
       b.addModule("no_such_module", 3.0f, 3);
     },
     1,
     {"record 2 \"amp_from_a_later_version\": a module this version does not know; left out",
      "record 3 \"no_such_module\": a module this version does not know; left out"}},
    // One 128-byte block follows the head of the damaged length, and a second record.
    {"LengthNotWholeBlocks",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       // Has to come before the second addModule, because lastLengthAt finds the last record.
       // Reading stops after the 40-byte head, so what remains is this record's 128 bytes plus the
       // next record's 168: 296.
       b.setWord(lastLengthAt(b), 100);
       b.addModule("test_gain", 2.0f, 2);
     },
     1,
     {"record 1 \"test_gain\": its length is damaged; opened with its default settings",
      "the 296 bytes after record 1: not read; any module stored there is left out"}},
    {"UnknownTypeCutShort",
     [](qelChunkBuilder& b) {
       b.addModule("amp_from_a_later_version", 2.0f, 2);
       // 127 of 128 bytes remain. The record gets one line, for the cut, and no second one for its
       // unknown type.
       b.bytes.resize(b.bytes.size() - 1);
     },
     1, {"record 1 \"amp_from_a_later_version\": runs past the end of the file; left out"}},
    {"HeadCutShort",
     [](qelChunkBuilder& b) {
       b.addModule("test_gain", 1.0f, 1);
       b.bytes.resize(b.bytes.size() + 20, 0);
     },
     1, {"record 2: cut short; left out"}},
    {"AssignmentOutsideTheTable",
     [](qelChunkBuilder& b) {
       b.addEntry(0, 512, 0xB0, 8);
       b.addModule("test_gain", 1.0f, 1);
     },
     1, {"Parameter assignment 1 (module 0, code 512) names no parameter; it is left out."}},
    {"Version12", [](qelChunkBuilder& b) { b.setWord(4, 12); }, 1, {"The program data is not a preset."}},
    {"OutdatedKey", [](qelChunkBuilder& b) { b.addModule("test_gain", 1.0f, 1); }, 7, {kOutdated}},
};

TYPED_TEST(PresetChunkAgreement, LoadingTellsEverythingItPassedOver) {
  auto& e = *this->engine;
  for (const PassedRow& row : kPassed) {
    SCOPED_TRACE(row.name);
    qelChunkBuilder b(10, "TQ2a", row.key);
    row.make(b);
    std::vector<uint8_t> exact(b.bytes);
    exact.shrink_to_fit();
    this->build({kTestGainCore});
    qelTestMessagePresenter boxes;
    // The result is not looked at, since the table mixes chunks that load with chunks that are
    // refused; both must leave their findings behind.
    e.setPreset(exact.data(), static_cast<int32_t>(exact.size()), false);
    // Fetched before the next load, which replaces the findings.
    const qelPresetPassedOver passed = e.lastPresetLoad();
    EXPECT_EQ(passed.lines(), row.lines);
    EXPECT_EQ(passed.empty(), row.lines.empty());
  }
  // A load that reads its chunk whole leaves nothing of an earlier one behind.
  qelChunkBuilder whole;
  // The last row of the table left an outdated message, so an empty result after this load shows
  // that the findings start afresh.
  whole.addModule("test_gain", 1.0f, 1);
  ASSERT_TRUE(e.setPreset(whole.bytes.data(), static_cast<int32_t>(whole.bytes.size()), false));
  EXPECT_TRUE(e.lastPresetLoad().empty());
}

}  // namespace
