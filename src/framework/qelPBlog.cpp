#include "framework/qelPBlog.h"

#include "framework/qelAppPaths.h"
#include "framework/qelFile.h"

#include <wx/longlong.h>
#include <wx/utils.h>
#include <wx/version.h>

#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<bool> g_pblogIsOpen{false};

// Levels below this come from wx itself; ours all have bit 28 set.
constexpr wxLogLevel kFirstOwnLevel = 20;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return n > 0 ? std::string(buf, std::min(static_cast<size_t>(n), sizeof buf - 1)) : std::string();
}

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
  h += format("Sizeof wxLongLong = %d<br>", static_cast<int>(sizeof(wxLongLong)));
  h += format("Sizeof wxLongLong_t = %d<br>", static_cast<int>(sizeof(wxLongLong_t)));
  h += format("wxLongLongFmtSpec in = %s<br>", static_cast<const char*>(wxString(wxLongLongFmtSpec).utf8_str()));
  h += format("Sizeof long = %d<br>", static_cast<int>(sizeof(long)));
  h += format("_INTEGRAL_MAX_BITS = %d<br>", static_cast<int>(sizeof(intmax_t) * 8));
  h += format("Sizeof wxChar = %d<br>", static_cast<int>(sizeof(wxChar)));
  h += format("Sizeof wchar_t = %d<br>", static_cast<int>(sizeof(wchar_t)));
  h += "Architecture is Little Endian.<br>";
  h += "Os is: " + std::string(wxGetOsDescription().utf8_str()) + "<br>";
  h += format("Platform is: #%d (%x.%x)<br>", static_cast<int>(os), major, minor);
  h += format("wxWidgets %d.%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER);
  h += "<br>";
  h += "Processor: " + qelGetProcessorTargetName() + "<br>" + "<br>";
  h += "<table border=\"1\" style=\"border-collapse: collapse\" cellpadding=\"0\" cellspacing=\"0\" "
       "bordercolor=\"#111111\" width=\"1150\">";
  h += "<tr><td>";
  return h;
}

bool writeAll(qelFile& file, const std::string& text) {
  return file.IsOpened() && file.Write(text.data(), text.size()) == text.size();
}

}  // namespace

qelPBlog::qelPBlog(const std::string& title, const std::string& path) {
  g_pblogIsOpen.store(true);
  // A log path is never formed from an empty data directory; refuse rather than write at the root.
  if (path.empty()) return;
  m_strPath = qelAbsolutePath(path);
  ::unlink(m_strPath.c_str());
  qelLogSetWriter(this);
  if (!qelIsLogging()) return;
  qelFile file(m_strPath.c_str(), 1);
  if (!file.IsOpened()) return;
  wxLog::SetLogLevel(static_cast<wxLogLevel>(-1));
  qelLogSetLevelThreshold(UINT64_MAX);
  m_bOk = writeAll(file, header(title));
}

qelPBlog::~qelPBlog() {
  {
    std::lock_guard<std::recursive_mutex> guard(qelLogLock());
    qelLogWriter* previous = qelLogSetWriter(nullptr);
    if (previous != this) qelLogSetWriter(previous);
  }
  if (m_strPath.empty() || !qelIsLogging()) return;
  qelFile file(m_strPath.c_str(), 3);
  if (!writeAll(file, "</td></tr></table>"
                      "<br>The log file was closed properly because this very line was written in the "
                      "destructor.<br><br>"
                      "</body>\n"
                      "</html>\n"))
    m_bOk = false;
}

void qelPBlog::writeRecord(uint32_t, const std::string& row) {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  append(row);
}

void qelPBlog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) {
  if (!qelIsLogging()) return;
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  if (level < kFirstOwnLevel) {
    std::string text(msg.utf8_str());
    if (text.size() > QEL_LOG_MESSAGE_MAX) text.resize(QEL_LOG_MESSAGE_MAX);
    // wx's messages quote file names and other outside text.
    append(qelLogFormatRow("Unknown", 0, static_cast<uint32_t>(level), qelHtmlEscape(text)));
  } else {
    append(std::string(msg.utf8_str()));
  }
}

void qelPBlog::append(const std::string& text) {
  if (m_strPath.empty()) return;
  const std::string self =
      format("PBLog this: 0x%08" PRIx32, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
  std::string out = text;
  const std::string marker = QEL_LOG_THIS_MARKER;
  for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + self.size()))
    out.replace(at, marker.size(), self);
  qelFile file(m_strPath.c_str(), 3);
  writeAll(file, out);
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
