#include "support/qelTestNoFile.h"

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Far beyond any reader that does not wait: only one that waits on the pipe meets it.
constexpr std::chrono::seconds kWaitedBound{20};
}  // namespace

bool qelMakeNoFile(const std::string& path, qelNoFile kind) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case qelNoFile::Pipe: return mkfifo(path.c_str(), 0600) == 0;
    case qelNoFile::Folder: return std::filesystem::create_directory(path, ec);
    case qelNoFile::Device: return symlink("/dev/zero", path.c_str()) == 0;
  }
  return false;
}

bool qelNoFileStays(const std::string& path, qelNoFile kind) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case qelNoFile::Pipe: return S_ISFIFO(st.st_mode);
    case qelNoFile::Folder: return S_ISDIR(st.st_mode);
    case qelNoFile::Device: return S_ISCHR(st.st_mode);
  }
  return false;
}

qelPipeWatch::qelPipeWatch(std::string path) : m_path(std::move(path)) {
  m_thread = std::thread([this] {
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_done.wait_for(guard, kWaitedBound, [this] { return m_bEnded; })) return;
    m_bWaited = true;
    // Opening the writing end lets a reader's open return; closing it ends its read.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });
}

bool qelPipeWatch::waited() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bEnded = true;
  }
  m_done.notify_all();
  if (m_thread.joinable()) m_thread.join();
  return m_bWaited;
}

qelPipeWatch::~qelPipeWatch() { waited(); }
