#include "framework/qelPBlog.h"

#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelFormatted.h"

#include <wx/longlong.h>
#include <wx/utils.h>
#include <wx/version.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace {

std::atomic<bool> g_pblogIsOpen{false};

std::mutex g_reporterLock;
qelPBlog::StopReporter g_stopReporter;

// Set while this thread writes a row: anything logged meanwhile is dropped, never written
// into the row being written.
thread_local bool t_writing = false;

// Levels below this come from wx itself; ours all have bit 28 set.
constexpr wxLogLevel kFirstOwnLevel = 20;

std::string header(const std::string& title) {
  int major = 0;
  int minor = 0;
  const wxOperatingSystemId os = wxGetOsVersion(&major, &minor);
  std::string h;
  h += "<html>\n";
  h += "<head>\n";
  h += "<title>" + title + " session log</title>\n";
  h += "<style type=\"text/css\">";
  h += "td { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 7pt }\n";
  h += "pre { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 7pt }\n";
  h += ".small_white { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 7pt; color: #ffffff }\n";
  h += ".small_black { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 7pt; color: #000000 }\n";
  h += "</style>\n";
  h += "</head>\n";
  h += "<body>\n";
  h += qelFormatted("Sizeof wxLongLong = %d<br>", static_cast<int>(sizeof(wxLongLong)));
  h += qelFormatted("Sizeof wxLongLong_t = %d<br>", static_cast<int>(sizeof(wxLongLong_t)));
  h += qelFormatted("wxLongLongFmtSpec in = %s<br>", static_cast<const char*>(wxString(wxLongLongFmtSpec).utf8_str()));
  h += qelFormatted("Sizeof long = %d<br>", static_cast<int>(sizeof(long)));
  h += qelFormatted("_INTEGRAL_MAX_BITS = %d<br>", static_cast<int>(sizeof(intmax_t) * 8));
  h += qelFormatted("Sizeof wxChar = %d<br>", static_cast<int>(sizeof(wxChar)));
  h += qelFormatted("Sizeof wchar_t = %d<br>", static_cast<int>(sizeof(wchar_t)));
  h += "Architecture is Little Endian.<br>";
  h += "Os is: " + std::string(wxGetOsDescription().utf8_str()) + "<br>";
  h += qelFormatted("Platform is: #%d (%x.%x)<br>", static_cast<int>(os), major, minor);
  h += qelFormatted("wxWidgets %d.%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER);
  h += "<br>";
  h += "Processor: " + qelGetProcessorTargetName() + "<br>" + "<br>";
  h += "<table border=\"1\" style=\"border-collapse: collapse\" cellpadding=\"0\" cellspacing=\"0\" "
       "bordercolor=\"#111111\" width=\"1150\">";
  h += "<tr><td>";
  return h;
}

// The text without its empty lines (a row ends in one, a text dump may hold more): the
// browser shows the same, and the file reads line by line.
std::string withoutBlankLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end + 1;
    if (text.find_first_not_of(" \t\r\n", start) < stop) out.append(text, start, stop - start);
    start = stop;
  }
  return out;
}

std::string systemReason(int error) { return std::error_code(error, std::generic_category()).message(); }

// The whole text into the file; the system's reason when it did not go in whole.
std::string writeText(const std::string& path, const std::string& text, bool create) {
  // O_NONBLOCK: a named pipe of the log's name fails at once instead of waiting for a reader.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (create ? O_TRUNC : O_APPEND);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return systemReason(errno);
  int error = 0;
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
    left -= static_cast<size_t>(n);
  }
  // Some file systems tell of a failed write only when the file is closed.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error != 0 ? systemReason(error) : std::string();
}

}  // namespace

qelPBlog::qelPBlog(const std::string& title, const std::string& path) {
  g_pblogIsOpen.store(true);
  // A log path is never formed from an empty data directory; refuse rather than write at the root.
  if (path.empty()) return;
  m_strPath = qelAbsolutePath(path);
  const qelRegularFile::Refusal there = qelRegularFile::whatIsAt(m_strPath);
  const bool noFile = qelRegularFile::isNoFile(there);
  // A log its owner made read-only is kept, as a read-only bank is.
  const std::string readOnly = noFile ? std::string() : qelAtomicFile::readOnlyReason(m_strPath);
  // The old log goes; through a link, the file it names (the link stays, and the header
  // makes that file again). Something that is no file stays as it is.
  if (!noFile && readOnly.empty()) ::unlink(qelAtomicFile::fileNamedBy(m_strPath).c_str());
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  qelLogSetWriter(this);
  if (!qelIsLogging()) return;
  if (noFile) {
    stop(qelRegularFile::refusalText(m_strPath, there), refusedText(m_strPath, there));
    return;
  }
  if (!readOnly.empty()) {
    stop(readOnly, keptText(m_strPath, readOnly));
    return;
  }
  if (!write(header(title), true)) return;
  wxLog::SetLogLevel(static_cast<wxLogLevel>(-1));
  qelLogSetLevelThreshold(UINT64_MAX);
  m_bOk = true;
}

qelPBlog::~qelPBlog() {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  qelLogWriter* previous = qelLogSetWriter(nullptr);
  if (previous != this) qelLogSetWriter(previous);
  if (m_strPath.empty() || !qelIsLogging()) return;
  append(m_repeats.flush());
  if (!write("</td></tr></table>"
             "<br>The log file was closed properly because this very line was written in the "
             "destructor.<br><br>"
             "</body>\n"
             "</html>\n",
             false))
    m_bOk = false;
}

bool qelPBlog::isStopped() const {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  return m_bStopped;
}

std::string qelPBlog::failure() const {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  return m_sFailure;
}

void qelPBlog::setStopReporter(StopReporter reporter) {
  std::lock_guard<std::mutex> guard(g_reporterLock);
  g_stopReporter = std::move(reporter);
}

std::string qelPBlog::stopText(const std::string& path, const std::string& failure) {
  return "The session log could not be written:\n" + path + "\n(" + failure +
         ")\n\nLogging has stopped for this run; the program goes on.";
}

std::string qelPBlog::refusedText(const std::string& path, qelRegularFile::Refusal there) {
  return notWrittenText(qelRegularFile::refusalText(path, there));
}

std::string qelPBlog::keptText(const std::string& path, const std::string& reason) {
  return notWrittenText("\"" + path + "\": " + reason + ".");
}

std::string qelPBlog::notWrittenText(const std::string& why) {
  return "The session log is not written for this run:\n" + why + "\n\nIt is left as it is; the program goes on.";
}

bool qelPBlog::write(const std::string& text, bool create) {
  if (m_bStopped) return false;
  const std::string failure = writeText(m_strPath, text, create);
  if (failure.empty()) return true;
  stop(failure, stopText(m_strPath, failure));
  return false;
}

void qelPBlog::stop(const std::string& failure, const std::string& told) {
  m_bStopped = true;
  m_bOk = false;
  m_sFailure = failure;
  StopReporter reporter;
  {
    std::lock_guard<std::mutex> guard(g_reporterLock);
    reporter = g_stopReporter;
  }
  if (reporter) reporter(told);
}

void qelPBlog::writeRecord(uint32_t, const std::string& row) {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  if (t_writing) return;
  append(m_repeats.flush() + row);
}

void qelPBlog::writeEntry(const qelLogEntry& entry, const std::string& row) {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  if (t_writing) return;
  append(m_repeats.take(entry, row));
}

void qelPBlog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) {
  if (!qelIsLogging()) return;
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  if (level < kFirstOwnLevel) {
    if (t_writing) return;
    std::string message(msg.utf8_str());
    if (message.size() > QEL_LOG_MESSAGE_MAX) message.resize(QEL_LOG_MESSAGE_MAX);
    const int32_t slot = qelLogThreadSlot();
    const qelLogEntry entry{"Unknown", 0, static_cast<uint32_t>(level), slot, qelLogDepth(slot), message};
    append(m_repeats.take(entry, qelLogFormatRow("Unknown", 0, static_cast<uint32_t>(level), message)));
  } else {
    writeRecord(static_cast<uint32_t>(level), std::string(msg.utf8_str()));
  }
}

void qelPBlog::append(const std::string& text) {
  if (text.empty() || m_strPath.empty() || m_bStopped || t_writing) return;
  const std::string self =
      qelFormatted("PBLog this: 0x%08" PRIx32, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
  std::string out = withoutBlankLines(text);
  const std::string marker = QEL_LOG_THIS_MARKER;
  for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + self.size()))
    out.replace(at, marker.size(), self);
  t_writing = true;
  write(out, false);
  t_writing = false;
}

bool qelPBlogIsOpen() { return g_pblogIsOpen.load(); }

std::string qelGetProcessorTargetName() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse3")) return "pentium_4_sse3";
  if (__builtin_cpu_supports("sse2")) return "pentium_4";
  // Every system this runs on saves the SSE registers, so the no-register-support class never applies.
  if (__builtin_cpu_supports("sse")) return "pentium_iii";
  if (__builtin_cpu_supports("mmx") && __builtin_cpu_supports("cmov")) return "pentium_ii";
  if (__builtin_cpu_supports("mmx")) return "pentium_MMX";
  if (__builtin_cpu_supports("cmov")) return "pentium_pro";
  return "pentium";
#else
  return "generic";
#endif
}
