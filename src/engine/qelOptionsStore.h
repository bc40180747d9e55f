#pragma once

// The user's options in "%s/options.ini" of the data directory. Every access opens
// a file object, reads or changes a few keys and closes it again. Reading objects
// are filled from the last read of the file as long as the file is unchanged, so
// start-up reads it once; writes always read the file afresh. Writes go into the
// section "options"; reads take the first line of a key in any section. Every call
// touches the file system: never on the audio thread.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

class qelTextFile;

class qelOptionsStore {
 public:
  static constexpr const char* kFileName = "/options.ini";
  static constexpr const char* kSection = "options";

  // A new file object, loaded when the file exists; for writing, a missing file is
  // created (in UTF-16 little-endian). Never null; release it with close().
  static qelTextFile* open(bool forWriting);
  static void close(qelTextFile* file);

  static std::string getString(qelTextFile* file, const std::string& key, const std::string& defaultValue);
  static bool getBool(qelTextFile* file, const std::string& key, bool defaultValue);
  // An integer option (its leading digits, qelOptionValue::toInt).
  static int32_t getInt(qelTextFile* file, const std::string& key, int32_t defaultValue);
  // A number the program keeps with its sign, read whole (qelOptionValue::toSignedInt).
  static int32_t getSignedInt(qelTextFile* file, const std::string& key, int32_t defaultValue);
  // Sets the key and saves the file; false when the save failed.
  static bool putString(qelTextFile* file, const std::string& key, const std::string& value);
  static void putBool(qelTextFile* file, const std::string& key, bool value);
  static void putInt(qelTextFile* file, const std::string& key, int32_t value);
  // Sets each key to its number (with its sign) and saves the file once, and only when that
  // changes its bytes: for values kept again and again that mostly stay as they are. False
  // when the save failed.
  static bool putInts(qelTextFile* file, std::initializer_list<std::pair<std::string, int32_t>> values);

  // Open, one read or write, close.
  static bool readBool(const std::string& key, bool defaultValue);
  static void writeBool(const std::string& key, bool value);
};
