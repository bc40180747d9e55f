/*
 * Turns printf-style messages and scope records into one-row HTML tables and passes them to the
 * installed writer. qelLog() and qelLogScope() test the switch and the quiet scopes first, then
 * hold the log lock while writeMessage() finds the thread's slot, has the row formatted and checks
 * the level against the threshold. A table of eight slots gives a thread its colour and nesting
 * depth. The lock is recursive because the steps under it take it again.
 */
#include "framework/qelLog.h"

#include "framework/qelLogQuiet.h"
#include "framework/qelShiftKey.h"
#include "platform/qelPlatformThread.h"

#include <wx/log.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// depth doubles as the in-use flag, so it is written last when an entry is claimed.
struct qelLogThreadEntry {
  std::atomic<uint32_t> threadId{0};  // owner's operating-system id, 0 while free
  std::atomic<int32_t> depth{-1};     // scope nesting depth, -1 marks a free entry
  uint32_t colour = 0;                // colour of the owner's depth cells
};

constexpr uint32_t kNoSlotColour = 0xdeffde;
constexpr uint64_t kWxDefaultThreshold = 10000;  // wx's initial log level threshold
constexpr const char* kFormatFailedText =
    "This is not a log message -- You see this message because 'wxVsnprintf' failed.";

std::array<qelLogThreadEntry, QEL_LOG_THREAD_SLOTS> g_threads;
std::once_flag g_threadsInit;
std::atomic<bool> g_enabled{false};
std::atomic<qelLogWriter*> g_writer{nullptr};
std::atomic<uint64_t> g_threshold{kWxDefaultThreshold};
bool g_lightShade = true;  // row-shade switch, guarded by the log lock

// Slot n > 0: three outputs of the C library's classic generator seeded with n give
// red, green and blue, each 150 + (r mod 100).
uint32_t slotColour(int32_t slot) {
  if (slot == 0) return 0xffffffffu;
  uint32_t state = static_cast<uint32_t>(slot);
  uint32_t colour = 0;
  for (int i = 0; i < 3; ++i) {
    // Slot 1 gives 41, 18467 and 6334, so the bytes are 191, 217 and 184 and the colour is
    // 0xbfd9b8. A byte lies within 150 to 249, which keeps the cells light.
    state = state * 214013u + 2531011u;
    const uint32_t r = (state >> 16) & 0x7fffu;
    colour = (colour << 8) | (150u + r % 100u);
  }
  return colour;
}

// The C library's fixed 24-character time form, independent of the locale.
std::string timeText() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[tm.tm_wday % 7], kMonths[tm.tm_mon % 12],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return buf;
}

// The calling thread's id, asked of the system once per thread: scopes on the audio
// thread look their slot up even while logging is off.
uint32_t currentThreadId() {
  thread_local const uint32_t id = qelPlatformThreadId();
  return id;
}

// Runs vsnprintf twice: first without a buffer to learn the length, then into one of that size
// plus the terminator. The first pass uses up its va_list, hence the copy. A format error gives an
// empty string.
std::string formatRow(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatRow(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

}  // namespace

std::recursive_mutex& qelLogLock() {
  // A function-local static is built on first use, so code that logs during static initialisation
  // finds the lock ready.
  static std::recursive_mutex lock;
  return lock;
}

// Relaxed is enough: the flag publishes no other data, and a record that races with the switch may
// fall on either side.
bool qelIsLogging() { return g_enabled.load(std::memory_order_relaxed); }

void qelLogSetEnabled(bool on) {
  g_enabled.store(on);
  wxLog::EnableLogging(on);
}

qelLogWriter* qelLogSetWriter(qelLogWriter* writer) {
  // Rows are written with this lock held, so after the exchange no other thread is still inside
  // the previous writer.
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  return g_writer.exchange(writer);
}

void qelLogSetLevelThreshold(uint64_t threshold) { g_threshold.store(threshold); }

uint64_t qelLogLevelThreshold() { return g_threshold.load(); }

void qelLogInitThreads() {
  // Once only, since qelLogThreadSlot() calls this every time and a second pass would free claimed
  // slots.
  std::call_once(g_threadsInit, [] {
    for (auto& e : g_threads) {
      e.threadId.store(0);
      e.depth.store(-1);
    }
  });
}

int32_t qelLogThreadSlot() {
  qelLogInitThreads();
  const uint32_t id = currentThreadId();
  // The search for an existing slot takes no lock; the acquire load pairs with the release store
  // below, so an entry seen as claimed also shows its id.
  for (int32_t i = 0; i < QEL_LOG_THREAD_SLOTS; ++i) {
    if (g_threads[i].depth.load(std::memory_order_acquire) != -1 && g_threads[i].threadId.load() == id) return i;
  }
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  // Claiming needs the lock, or two threads could take the same free entry. The id is not searched
  // for again, since only the calling thread claims an entry for its own id.
  for (int32_t i = 0; i < QEL_LOG_THREAD_SLOTS; ++i) {
    qelLogThreadEntry& e = g_threads[i];
    if (e.depth.load() == -1) {
      e.threadId.store(id);
      e.colour = slotColour(i);
      e.depth.store(0, std::memory_order_release);
      return i;
    }
  }
  // All eight are taken: the thread still logs, with depth 0 and kNoSlotColour, since the
  // functions below accept -1.
  return -1;
}

int32_t qelLogAddDepth(int32_t slot, int32_t delta) {
  if (slot < 0 || slot >= QEL_LOG_THREAD_SLOTS) return 0;
  // fetch_add returns the value before the addition, so delta is added again: from depth 2 with -1
  // the result is 1.
  return g_threads[slot].depth.fetch_add(delta) + delta;
}

int32_t qelLogDepth(int32_t slot) {
  if (slot < 0 || slot >= QEL_LOG_THREAD_SLOTS) return 0;
  return g_threads[slot].depth.load();
}

uint32_t qelLogThreadColour(int32_t slot) {
  if (slot < 0 || slot >= QEL_LOG_THREAD_SLOTS) return kNoSlotColour;
  return g_threads[slot].colour;
}

qelLogLevelStyle qelLogStyleOf(uint32_t level) {
  switch (level) {
    case QEL_LOG_NOSOUND: return {"Nosound", 0xffffff, false};
    case QEL_LOG_VERBOSE: return {"verbose", 0xffffff, false};
    case QEL_LOG_INFO: return {"Info", 0xfafffa, false};
    case QEL_LOG_STATUS: return {"Status", 0xeeeeff, false};
    case QEL_LOG_WARNING: return {"Warning", 0xffeeee, false};
    case QEL_LOG_ERROR: return {"Error", 0xffaaaa, false};
    case QEL_LOG_BUG: return {"BUG", 0xaa1111, true};
    case QEL_LOG_TEXTDUMP: return {"Text dump", 0x0055aa, true};
    case QEL_LOG_IMPLEMENT: return {"IMPLEMENT!", 0xaa1111, true};
    case 1: return {"wxError", 0xaa7777, true};
    case 2: return {"wxWarning", 0xaa7777, true};
    case 3: return {"wxMessage", 0xaa7777, true};
    case 4: return {"wxStatus", 0xaa7777, true};
    case 5: return {"wxInfo", 0xaa7777, true};
    case 6: return {"wxDebug", 0x555555, true};
    case 7: return {"wxTrace", 0xaa7777, true};
    default: return {"Eh?", 0xffffff, false};
  }
}

const char* qelLogStripPath(const char* path) {
  if (!path) return nullptr;
  const char* result = path;
  // Starting at the second character keeps a leading separator when it is the only one: "/a.cpp"
  // stays whole, while "src/a.cpp" gives "a.cpp". An empty path starts at its terminator, so
  // nothing is read past it.
  for (const char* p = path + (path[0] ? 1 : 0); *p; ++p) {
    if (*p == '\\' || *p == '/') result = p + 1;
  }
  return result;
}

std::string qelLogFormatRow(const char* file, int32_t line, uint32_t level, const std::string& message) {
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  const int32_t slot = qelLogThreadSlot();
  const int32_t depth = qelLogDepth(slot);
  const uint32_t threadColour = qelLogThreadColour(slot);
  const qelLogLevelStyle style = qelLogStyleOf(level);
  if (level == QEL_LOG_TEXTDUMP) g_lightShade = true;
  uint32_t shade;
  if (qelIsShiftKeyDown())
    shade = g_lightShade ? 0xffff88u : 0xeeee88u;
  else
    shade = g_lightShade ? 0xffffffu : 0xeeeeeeu;
  g_lightShade = !g_lightShade;
  if (level == QEL_LOG_NOSOUND) return std::string();

  const char* attr = style.whiteText ? " class=\"small_white\"" : "";
  const char* shortFile = qelLogStripPath(file);
  // Depth shows as the width of the slot cell: 1 pixel at depth 0, 41 at depth 2.
  return formatRow(
      "<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width = \"100%%\" bordercolor=\"#ffffff\" "
      "bgcolor = \"#%06x\"><tr>\n<td width=\"160\" %s>%s</td><td width=\"70\" %s>%s</td><td width=\"%d\" "
      "bgcolor=\"#%6x\">%d</td><td bgcolor=\"#%6x\"><a title=\"%s (Line %d) {%d} Thrd: 0x%08x %s\">%s</a></td>\n"
      "</tr></table>\n\n",
      style.colour, attr, timeText().c_str(), attr, style.label, depth * 20 + 1, threadColour, slot, shade,
      shortFile ? shortFile : "(null)", line, depth, currentThreadId(), QEL_LOG_THIS_MARKER,
      qelHtmlEscape(message).c_str());
}

namespace {

// Formats the row of a message and hands it to the writer.
void writeMessage(const char* file, int32_t line, uint32_t level, const char* message, int32_t scope) {
  const int32_t slot = qelLogThreadSlot();
  const int32_t depth = qelLogDepth(slot);
  // The row is formatted before the threshold is tested, so a message that is kept out still flips
  // the shade for the next row.
  const std::string row = qelLogFormatRow(file, line, level, message);
  if (level == QEL_LOG_NOSOUND) return;
  if (!qelIsLogging() || level > g_threshold.load()) return;
  const std::string text = message;
  if (qelLogWriter* writer = g_writer.load())
    writer->writeEntry(qelLogEntry{file, line, level, slot, depth, text, scope}, row);
}

}  // namespace

void qelLog(const char* file, int32_t line, uint32_t level, const char* format, ...) {
  if (!qelIsLogging() || qelLogQuiet::leavesOut(level)) return;
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  char message[QEL_LOG_MESSAGE_MAX + 1];
  message[0] = '\0';
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer message at 4095 characters and returns the full length; that is no
  // failure, only a negative n is.
  const int n = format ? std::vsnprintf(message, sizeof message, format, args) : -1;
  va_end(args);
  if (n < 0) {
    // Text formatted before the failure is kept at its own level; only when there is none does the
    // fixed text go out as an error.
    if (message[0] == '\0') {
      std::snprintf(message, sizeof message, "%s", kFormatFailedText);
      level = QEL_LOG_ERROR;
    }
    message[sizeof message - 1] = '\0';
  }
  writeMessage(file, line, level, message, 0);
}

void qelLogScope(const char* file, int32_t line, const char* name, bool entering) {
  if (!qelIsLogging() || qelLogQuiet::leavesOut(QEL_LOG_VERBOSE)) return;
  std::lock_guard<std::recursive_mutex> guard(qelLogLock());
  std::string message = entering ? "-> Entering scope" : "<- Leaving scope";
  if (name) message += " \"" + std::string(name) + "\"";
  if (message.size() > QEL_LOG_MESSAGE_MAX) message.resize(QEL_LOG_MESSAGE_MAX);
  writeMessage(file, line, QEL_LOG_VERBOSE, message.c_str(), entering ? 1 : -1);
}

std::string qelHtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Each input character is looked at once, so the ampersand of an added entity is not escaped
      // again; text passed through twice would be.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}
