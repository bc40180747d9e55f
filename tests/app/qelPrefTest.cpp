/*
 * Checks the preference store from both sides: the bytes it writes, and what it makes of a file
 * that is missing, damaged, too large or no file at all. Several tests build their input by hand
 * from header() and intRecord(), so the reader meets bytes that its own writer did not produce. A
 * qelPref given its path by setPath() reads nothing until load() is called, while one constructed
 * with a path loads at once. The destructor saves, so a test that must not touch the file again
 * clears the path first with setPath(""). A file that did not read whole is kept under another
 * name before a save may replace it.
 */
#include "app/audio/qelDeviceChoiceNote.h"
#include "app/prefs/qelPref.h"
#include "framework/qelUtf32Field.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

std::string prefsPath() { return qelTestDataDir() + "/preferences.dat"; }



// The explicit length of 12 is needed because the text holds zero bytes: 8 bytes of tag with its
// terminator, then the version 6 as a little-endian word.
std::string header() { return std::string("zuvpref\0\x06\0\0\0", 12); }

// Fills the record structure directly instead of going through addInt, so a test can write what
// the store would not produce itself, such as the value 500 in a range of 32000 to 96000.
// Persistence 1 marks a record that is kept in the file; with 6 the loader drops it.
std::string intRecord(const std::string& key, int32_t value, int32_t minimum, int32_t maximum,
                      int32_t persistence = 1) {
  // Zeroed first, so the fields left unset below reach the file as zeros and not as stray memory.
  qelPrefIntRecord r{};
  r.head.length = sizeof r;
  r.head.type = 1;
  r.head.persistence = persistence;
  qelStringToUtf32Buffer(key, r.head.key, sizeof r.head.key);
  r.value = value;
  r.minimum = minimum;
  r.maximum = maximum;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// A missing file makes load() return false, and the getters hand back the caller's default without
// adding a record, so the count stays 0. Only setInt creates one, which makes the saved file 12
// bytes of header plus one integer record of 1692.
TEST(Preferences, FirstRunGivesDefaultsAndCreatesNothing) {
  qelPref prefs;
  prefs.setPath(prefsPath());
  EXPECT_FALSE(prefs.load());
  EXPECT_EQ(prefs.getInt("audio samplerate", 44100), 44100);
  EXPECT_EQ(prefs.getString("audio configuration md5", ""), "");
  EXPECT_EQ(prefs.recordCount(), 0u);
  prefs.setInt("audio tech", 8);
  EXPECT_TRUE(prefs.save());
  EXPECT_EQ(qelTestReadFile(prefsPath()).size(), 12u + 1692u);
}

TEST(Preferences, FileLayoutAndRoundTrip) {
  {
    // The inner scope matters: the file is read below only after this store's destructor has
    // written it.
    qelPref prefs;
    prefs.setPath(prefsPath());
    prefs.setInt("audio device in", 3 + 3 * 65536);
    prefs.addInt("audio samplerate", "rate", "the stream rate", 48000, 0, 32000, 96000, 1, "Hz");
    prefs.setString("audio configuration md5", "1B2M2Y8AsgTpgAmY7PhCfg==");
    prefs.addInt("scratch", "", "", 5, 0, 0, 10, 6, "");  // memory only
  }  // the destructor saves
  const std::string bytes = qelTestReadFile(prefsPath());
  // Header, two integer records and one text record: 12 + 1692 + 1692 + 3728 = 7124 bytes. The
  // fourth entry, "scratch", adds nothing because its persistence is 6.
  ASSERT_EQ(bytes.size(), 12u + 1692u + 1692u + 3728u);
  EXPECT_EQ(bytes.substr(0, 12), header());
  // First record: length word, then the key "a" as UTF-32BE at offset 4.
  EXPECT_EQ(bytes.substr(12, 4), std::string("\x9c\x06\0\0", 4));
  // The key is big-endian although the length word before it is little-endian (9c 06 is 0x069c, or
  // 1692), so the two must not be read by the same rule.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0a\0\0\0u", 8));

  qelPref back(prefsPath());
  EXPECT_EQ(back.recordCount(), 3u);
  EXPECT_EQ(back.getInt("audio device in", -1), 3 + 3 * 65536);
  EXPECT_EQ(back.getInt("audio samplerate", 0), 48000);
  // The limits travel with the record: this store never called addInt, yet 200000 comes back as
  // 96000 because the file held the range 32000 to 96000.
  back.setInt("audio samplerate", 200000);  // clamped to the stored range
  EXPECT_EQ(back.getInt("audio samplerate", 0), 96000);
  EXPECT_EQ(back.getString("audio configuration md5", "x"), "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(back.getInt("scratch", -7), -7);
  back.setPath("");  // nothing written at destruction
}

// addInt on an existing key returns false and ignores the new value, but takes over the new
// limits: 50 stays, is not replaced by 7, and is then cut to 20 by the range 0 to 20.
TEST(Preferences, IntegerRecordRules) {
  qelPref prefs;
  prefs.setInt("free", INT32_MIN);
  EXPECT_EQ(prefs.getInt("free", 0), INT32_MIN);  // created with the full range
  EXPECT_TRUE(prefs.addInt("ranged", "", "", 50, 0, 0, 100, 1, ""));
  EXPECT_FALSE(prefs.addInt("ranged", "", "", 7, 0, 0, 20, 1, ""));  // keeps 50, clamps to the new range
  EXPECT_EQ(prefs.getInt("ranged", 0), 20);
  EXPECT_FALSE(prefs.save());  // no path
}

// Text is cut at 511 characters without an error. An empty text counts as a stored value, so the
// getter returns it and not the default. A key of 63 characters is the longest that fits.
TEST(Preferences, TextRecordRules) {
  qelPref prefs;
  prefs.setString("long", std::string(600, 'x'));
  EXPECT_EQ(prefs.getString("long", ""), std::string(511, 'x'));
  prefs.setString("empty", "");
  EXPECT_EQ(prefs.getString("empty", "default"), "");
  const std::string key63(63, 'k');
  prefs.setInt(key63, 9);
  EXPECT_EQ(prefs.getInt(key63, 0), 9);
}

TEST(Preferences, KeysThatDoNotFitTheFieldAreRefused) {
  qelTestLogRecorder log;
  qelPref prefs;
  // Two keys are too long, one is not valid UTF-8 and one holds a zero character. The last needs
  // its explicit length, or the string would end at "n".
  const std::string keys[] = {std::string(64, 'k'), std::string(300, 'k'), "bad \xff key", std::string("n\0ul", 4)};
  for (const std::string& key : keys) {
    EXPECT_FALSE(prefs.setString(key, "value"));
    EXPECT_FALSE(prefs.setInt(key, 5));
    EXPECT_FALSE(prefs.addString(key, "", "", "value", 0, 1, ""));
    EXPECT_FALSE(prefs.addInt(key, "", "", 5, 0, 0, 10, 1, ""));
    EXPECT_EQ(prefs.getString(key, "default"), "default");
    EXPECT_EQ(prefs.getInt(key, 3), 3);
  }
  EXPECT_EQ(prefs.recordCount(), 0u);
  // Four keys through four writing calls give 16 refusals; the two getters fall back to the
  // default without logging this message.
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "does not fit a record; refused"), 16);
  // The key limit counts characters, not bytes: "Grün " is 5 characters in 6 bytes, and 58 more
  // make 63 characters.
  EXPECT_TRUE(prefs.setString("Grün " + std::string(58, 'k'), "value"));  // 63 characters in 64 bytes
  EXPECT_EQ(prefs.recordCount(), 1u);
}

TEST(Preferences, OversizedFileIsNotReadAndDefaultsApply) {
  qelTestLogRecorder log;
  qelTestWriteFile(prefsPath(), header() + intRecord("audio samplerate", 48000, 32000, 96000));
  // One byte over the limit of 1048576. The front of the file still holds a well-formed record, so
  // the default of 44100 below shows that the reader refuses the whole file and does not take what
  // it could.
  std::filesystem::resize_file(prefsPath(), (1u << 20) + 1);
  qelPref prefs;
  prefs.setPath(prefsPath());
  EXPECT_FALSE(prefs.load());
  EXPECT_EQ(prefs.getInt("audio samplerate", 44100), 44100);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "is larger than 1048576 bytes and is not read"), 1);
  EXPECT_FALSE(prefs.wasReadWhole());
  prefs.setInt("audio samplerate", 48000);
  EXPECT_TRUE(prefs.save());  // a fresh file; the original kept beside it
  EXPECT_EQ(std::filesystem::file_size(prefsPath() + ".unreadable"), (1u << 20) + 1);
  EXPECT_LT(std::filesystem::file_size(prefsPath()), 4096u);
  prefs.setPath("");
}

// A record is found by key and type together. Asking for an integer under a key that holds text
// gives the default, and setting one adds a second record, so both live under the same key and
// both survive the save.
TEST(Preferences, WrongTypeActsAsMissingAndKeepsBoth) {
  qelPref prefs;
  prefs.setPath(prefsPath());
  prefs.setString("audio tech", "ALSA");
  EXPECT_EQ(prefs.getInt("audio tech", 3), 3);
  prefs.setInt("audio tech", 8);
  EXPECT_EQ(prefs.recordCount(), 2u);
  EXPECT_EQ(prefs.getInt("audio tech", 3), 8);
  EXPECT_EQ(prefs.getString("audio tech", ""), "ALSA");
  EXPECT_TRUE(prefs.save());
  qelPref back(prefsPath());
  EXPECT_EQ(back.recordCount(), 2u);
  back.setPath("");
}

// One file image and the state expected after loading it over a store that already holds a sample
// rate of 22050.
struct FileRow {
  const char* name;
  std::string bytes;
  bool loadResult;
  size_t records;        // records in the store after the load
  int32_t sampleRate;    // getInt("audio samplerate", 44100)
  bool readWhole;        // false: the next save keeps the original as ".unreadable"
};

void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }

class PreferencesFile : public ::testing::TestWithParam<FileRow> {};

TEST_P(PreferencesFile, LoadsWhatIsWellFormedOnly) {
  const FileRow& row = GetParam();
  qelTestWriteFile(prefsPath(), row.bytes);
  qelPref prefs;
  // Tells two outcomes apart. When the header is refused, this value survives as the single
  // record; once the header is accepted, the old contents are gone even if no record follows, so
  // "headerOnly" ends with 0 records and the default 44100.
  prefs.setInt("audio samplerate", 22050);  // what the store had before
  prefs.setPath(prefsPath());
  // True here does not mean that the contents were good: it is also expected for a wrong tag or a
  // cut file. wasReadWhole() is what tells a damaged file apart.
  EXPECT_EQ(prefs.load(), row.loadResult);
  EXPECT_EQ(prefs.recordCount(), row.records);
  EXPECT_EQ(prefs.getInt("audio samplerate", 44100), row.sampleRate);
  EXPECT_EQ(prefs.wasReadWhole(), row.readWhole);
  // For a file that did not read whole, this save first puts the original aside, byte for byte,
  // and the store then counts as whole again.
  ASSERT_TRUE(prefs.save());
  const std::string aside = prefsPath() + ".unreadable";
  if (row.readWhole) {
    EXPECT_FALSE(std::filesystem::exists(aside));
  } else {
    EXPECT_EQ(qelTestReadFile(aside), row.bytes);
    EXPECT_TRUE(prefs.wasReadWhole());
  }
  // What was kept is what the store holds, now in a file that reads whole.
  qelPref back(prefsPath());
  EXPECT_TRUE(back.wasReadWhole());
  EXPECT_EQ(back.recordCount(), row.records);
  back.setPath("");
  prefs.setPath("");
}

const std::string rate48 = intRecord("audio samplerate", 48000, 32000, 96000);
const std::string chans = intRecord("audio device channels", 2, 1, 2);

// A length word that is too large, too small or cut off leaves no way to find the next record, so
// reading stops there and keeps what came before: "hugeLengthStops" keeps rate48 but loses chans,
// and "tinyLengthStops" loses the rate48 behind it. Dropping a memory-only record or clamping a
// value is not damage, so those files still count as read whole.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesFile,
    ::testing::Values(
        FileRow{"wellFormed", header() + rate48 + chans, true, 2, 48000, true},
        FileRow{"wrongTag", "zuvprex" + header().substr(7) + rate48, true, 1, 22050, false},
        FileRow{"wrongVersion", std::string("zuvpref\0\x05\0\0\0", 12) + rate48, true, 1, 22050, false},
        FileRow{"headerOnly", header(), true, 0, 44100, true},
        FileRow{"shortHeader", "zuv", true, 1, 22050, false},
        FileRow{"cutInLastRecord", header() + rate48 + chans.substr(0, 900), true, 1, 48000, false},
        FileRow{"cutInLengthWord", header() + rate48 + "\x9c\x06", true, 1, 48000, false},
        FileRow{"memoryOnlyDropped", header() + intRecord("audio samplerate", 32000, 0, 99999, 6) + chans, true, 1,
                44100, true},
        FileRow{"valueOutsideRangeIsClamped", header() + intRecord("audio samplerate", 500, 32000, 96000), true, 1,
                32000, true},
        FileRow{"hugeLengthStops", header() + rate48 + std::string("\xff\xff\xff\x7f", 4) + chans, true, 1, 48000,
                false},
        FileRow{"tinyLengthStops", header() + std::string("\x08\0\0\0", 4) + rate48, true, 0, 44100, false},
        // The record's length still frames it: the well-formed records around it stay.
        FileRow{"typeDisagreesWithLengthIsSkipped",
                header() + chans + [] {
                  std::string r = intRecord("audio device channels", 2, 1, 2);
                  // Changes one byte behind the length word, which still says 1692, so the reader
                  // can step over this record and reach rate48. With chans in front, 2 records
                  // remain.
                  r[1544] = 7;
                  return r;
                }() + rate48,
                true, 2, 48000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged file is kept beside the fresh one at each start that meets it, and a file kept
// at an earlier start stays as it was: the first free of ".unreadable", ".unreadable.2", ...
// Where every name is taken the damaged file is not replaced.
TEST(Preferences, EachDamagedFileIsKeptAndAnEarlierKeptOneStays) {
  const std::string cut = header() + rate48 + chans.substr(0, 900);
  // The rows build on each other and must run in this order: each start finds the files that the
  // earlier ones kept.
  const struct {
    const char* name;
    std::string damage;      // the file at this start
    int keptBefore;          // kept files there already: ".unreadable" and on
    std::string keptAs;      // what keepUnreadAside answers; empty: not kept
  } starts[] = {
      {"a first damaged file", cut, 0, ".unreadable"},
      {"a second, beside the first", "zuvprex" + header().substr(7) + rate48, 1, ".unreadable.2"},
      {"a third, beside both", header() + std::string("\x08\0\0\0", 4), 2, ".unreadable.3"},
      {"every name taken", cut, 99, ""},
  };
  // The first name carries no number: 1 gives ".unreadable", 2 gives ".unreadable.2".
  const auto keptName = [](int n) {
    std::string name = prefsPath() + ".unreadable";
    if (n != 1) name += '.' + std::to_string(n);
    return name;
  };
  std::vector<std::string> kept;  // what each kept file holds, by its number
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    // Tops up the kept files to the number the row needs. The first three rows add none, since
    // earlier starts left them; the last one writes numbers 4 to 99, which takes every name.
    for (int n = static_cast<int>(kept.size()) + 1; n <= start.keptBefore; ++n) {
      kept.push_back("kept at start " + std::to_string(n));
      qelTestWriteFile(keptName(n), kept.back());
    }
    ASSERT_EQ(kept.size(), static_cast<size_t>(start.keptBefore));
    qelTestWriteFile(prefsPath(), start.damage);
    qelPref prefs;
    prefs.setPath(prefsPath());
    prefs.load();
    ASSERT_FALSE(prefs.wasReadWhole());
    prefs.setInt("audio tech", 8);
    // Called ahead of save() to learn the name. An empty answer means that the damaged file has no
    // other copy, and save() must then fail and leave it alone.
    const std::string keptAs = prefs.keepUnreadAside();
    EXPECT_EQ(keptAs, start.keptAs.empty() ? "" : prefsPath() + start.keptAs);
    EXPECT_EQ(prefs.save(), !start.keptAs.empty());
    for (int n = 1; n <= start.keptBefore; ++n) EXPECT_EQ(qelTestReadFile(keptName(n)), kept[n - 1]) << n;
    if (start.keptAs.empty()) {
      EXPECT_EQ(qelTestReadFile(prefsPath()), start.damage) << "not replaced: it is kept nowhere";
      // The search ends at 99: no file with number 100 may appear.
      EXPECT_FALSE(std::filesystem::exists(keptName(100)));
    } else {
      EXPECT_EQ(qelTestReadFile(keptAs), start.damage);
      qelPref back(prefsPath());
      EXPECT_TRUE(back.wasReadWhole());
      EXPECT_EQ(back.getInt("audio tech", -1), 8);
      back.setPath("");
      kept.push_back(start.damage);
    }
    prefs.setPath("");
  }
  for (size_t n = 1; n <= kept.size(); ++n) std::filesystem::remove(keptName(static_cast<int>(n)));
}

// The exit saves the store: a file that already holds what would be written is left as
// it is (no new file takes its place), anything else is written again.
TEST(Preferences, AFileThatHoldsTheStoreAlreadyIsNotWrittenAgain) {
  // A save that writes puts a new file in place of the old one, so a changed inode number shows
  // it. A missing file gives -1, which differs from any real number, so the row that removes the
  // file also counts as written.
  const auto inode = [] {
    struct stat st {};
    return ::stat(prefsPath().c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  // The last two rows leave the store unchanged and alter only the disk, so remembering whether a
  // value was set would not be enough: the save has to look at the file itself.
  const struct {
    const char* name;
    std::function<void(qelPref&)> between;  // what happens between two saves
    bool written;
  } rows[] = {
      {"nothing", [](qelPref&) {}, false},
      {"the same value set again", [](qelPref& p) { p.setInt("audio tech", 8); }, false},
      {"a value changed", [](qelPref& p) { p.setInt("audio tech", 12); }, true},
      {"a memory-only value changed", [](qelPref& p) { p.addInt("scratch", "", "", 5, 0, 0, 10, 6, ""); }, false},
      {"the file removed", [](qelPref&) { std::filesystem::remove(prefsPath()); }, true},
      {"the file changed on disk", [](qelPref&) { qelTestWriteFile(prefsPath(), header()); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(prefsPath());
    qelPref prefs;
    prefs.setPath(prefsPath());
    prefs.setInt("audio tech", 8);
    ASSERT_TRUE(prefs.save());
    const std::string first = qelTestReadFile(prefsPath());
    row.between(prefs);
    // Taken after the step between the saves, so that a file replaced or removed by the row itself
    // is not mistaken for the work of the save.
    const long long before = inode();
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(inode() != before, row.written);
    if (!row.written) {
      EXPECT_EQ(qelTestReadFile(prefsPath()), first);
    }
    qelPref back(prefsPath());
    // The two defaults differ on purpose: if the record were missing from both stores, -1 against
    // -2 would still fail.
    EXPECT_EQ(back.getInt("audio tech", -1), prefs.getInt("audio tech", -2)) << "the file holds the store";
    back.setPath("");
    prefs.setPath("");
  }
}

// Something that is no file in the preferences' place (a pipe, a folder, a device) is
// never waited on or read: the defaults stand with one log line, the device dialog asks as
// for a damaged file and says what it met, and no save takes its name.
TEST(qelPrefTest, NoFileInItsPlaceGivesTheDefaultsAndTheDialogAsks) {
  const std::string path = prefsPath();
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    const std::string refusal =
        row.kind == qelNoFile::Folder
            ? "\"" + path + "\" is a folder, not a file."
            : "\"" + path + "\" is not a regular file (a named pipe, a device or a socket).";
    qelTestLogRecorder log;
    qelPref prefs;
    prefs.setPath(path);
    {
      // The watch covers only the load, and a second one covers the save, so a wait on the pipe is
      // pinned to the call that caused it.
      qelPipeWatch watch(path);
      EXPECT_FALSE(prefs.load());
      EXPECT_FALSE(watch.waited()) << "the preferences reader waited on the pipe";
    }
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "It is passed over."), 1);
    EXPECT_EQ(prefs.getInt("audio samplerate", 44100), 44100);
    EXPECT_FALSE(prefs.wasReadWhole()) << "the device dialog asks";
    EXPECT_EQ(prefs.noFileText(), refusal);
    // Filled by hand from the store's answers, to check that noFileText() ends up word for word in
    // the dialog's text. keptAs stays empty, as there are no contents to put aside.
    qelDeviceChoiceNote::Why why;
    why.preferencesDamaged = true;
    why.preferencesNoFile = prefs.noFileText();
    why.preferencesPath = path;
    why.keptAs = prefs.keepUnreadAside();
    EXPECT_EQ(why.keptAs, "") << "nothing to keep aside";
    EXPECT_EQ(qelDeviceChoiceNote::compose(why),
              "Please select a device for audio input and output.\nThe audio choices stored before could not be "
              "read: " + refusal + "\nThe choice made here is not kept while it is in the file's place.\n ");
    prefs.setInt("audio samplerate", 48000);
    {
      qelPipeWatch watch(path);
      EXPECT_FALSE(prefs.save());
      EXPECT_FALSE(watch.waited());
    }
    // Without a path the destructor does not try to save again, so the check below sees what the
    // one explicit save left in place.
    prefs.setPath("");
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
  }
  std::filesystem::remove(path);
}

}  // namespace
