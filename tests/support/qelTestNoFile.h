#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Things that are no files, put in a file's place to show that a reader never waits on
// one, reads nothing from it and leaves it where it is: a named pipe (a blocking open of
// it waits for a writer forever), a folder, and a device (a link to /dev/zero, which
// never ends when read).
enum class qelNoFile { Pipe, Folder, Device };

struct qelNoFileRow {
  qelNoFile kind;
  const char* name;
};
inline constexpr qelNoFileRow kQelNoFiles[] = {
    {qelNoFile::Pipe, "a named pipe"},
    {qelNoFile::Folder, "a folder"},
    {qelNoFile::Device, "a device"},
};

// Puts one at path, in place of anything there; false when it could not be made.
bool qelMakeNoFile(const std::string& path, qelNoFile kind);
// Whether path holds it still, as it was made.
bool qelNoFileStays(const std::string& path, qelNoFile kind);

// While it lives, a reader that waits on the pipe at path is let go after a bound no
// working reader comes near: the pipe is opened for writing and closed again, so the
// reader sees its end, and the test fails (waited()) instead of hanging.
class qelPipeWatch {
 public:
  explicit qelPipeWatch(std::string path);
  ~qelPipeWatch();
  qelPipeWatch(const qelPipeWatch&) = delete;
  qelPipeWatch& operator=(const qelPipeWatch&) = delete;
  // Ends the watch; true when the reader had to be let go.
  bool waited();

 private:
  std::string m_path;
  std::mutex m_lock;
  std::condition_variable m_done;
  bool m_bEnded = false;
  bool m_bWaited = false;
  std::thread m_thread;
};
