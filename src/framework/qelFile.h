#pragma once

// A wxFile with this program's open modes, a read that never reports -1 and a
// whole-file read. All files are binary and created with permissions 0666.

#include <wx/file.h>

#include <cstdint>
#include <memory>
#include <string>

// Largest text or settings file the program reads: anything bigger is no file it
// wrote, and reading it whole would cost time and memory for nothing.
inline constexpr int64_t QEL_MAX_SETTINGS_FILE_BYTES = int64_t{1} << 20;

class qelFile : public wxFile {
 public:
  // Modes: 0 read, 1 write (create/truncate), 2 read_write, 3 write_append,
  // 4 write_excl, 5 write then reopened read_write; any other reads. Null path = "".
  // A read opens only a regular file, never waiting (qelRegularFile).
  qelFile(const char* path, int32_t mode);
  qelFile(const char* path, wxFile::OpenMode mode);
  // Not open; for a descriptor handed over with Attach().
  qelFile() = default;
  virtual ~qelFile();

  // Bytes read; 0 on a read error.
  int32_t read(void* buffer, int32_t count);

  // The whole file, its size in length; null and length 0 when it was not read in full.
  std::unique_ptr<uint8_t[]> readAll(int32_t& length);

  enum class LimitedRead { Whole, TooLarge, Failed };
  // Appends the rest of the file from the current position to out, at most limit
  // bytes; TooLarge (out holding limit bytes) when more follow, Failed on a read
  // error (out holding what was read).
  LimitedRead readUpTo(std::string& out, int64_t limit);

  // Tells the user (message box) why the file does not open.
  static void reportOpenError(const char* path);
  // The text of that box, for a report shown later (never opens a FIFO or device).
  static std::string openErrorText(const char* path);
  // Why path does not open, in the same words; empty when it opens (a file that opens
  // and is refused for what it holds has no open error to tell).
  static std::string openProblem(const char* path);

 private:
  bool openPath(const char* path, wxFile::OpenMode mode);
};
