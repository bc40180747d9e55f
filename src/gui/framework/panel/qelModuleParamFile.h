#pragma once

// One module's settings in a file of their own: the module's record of version 10
// (enabled word, mono word, then its parameter block), stored as it is. The file's
// length is its only check. Touches files; GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

class qelModuleParamFile {
 public:
  static constexpr int32_t kRecordVersion = 10;
  static constexpr const char* kFolder = "/moduleparams";

  enum class Load { Ok, CannotOpen, WrongLength, ReadFailed };

  // The chosen path with its extension replaced by the module's type name (added when the
  // name has none): "dir/mine.txt" and "dir/mine" become "dir/mine.fx_volume". A name that
  // ends in the type name already, in any case, is kept: the selector lists it as one.
  static std::string withTypeExtension(const std::string& path, const std::string& typeName);
  // Writes the record whole through a temporary file, making the file's folder first when
  // it is missing (its parent must exist: a new user has no module settings folder yet);
  // false (target untouched) on any failure, with the system's reason in `failure`.
  static bool save(const std::string& path, const std::vector<uint8_t>& record, std::string* failure = nullptr);
  // Reads a record of exactly `expected` bytes; the file's length lands in `length`
  // (also when it is wrong), the bytes in `record` only on Ok.
  static Load load(const std::string& path, int32_t expected, std::vector<uint8_t>& record, int64_t& length);
};
