#pragma once

// One call for every diagnostic record, and the scope tracer that brackets methods.
// Records are written as one-row HTML tables to the installed record writer (the
// session log); with logging off a record costs one test. A record's text is plain text,
// whatever it holds (file, bank and plug-in names, wx's messages): the row escapes it, so
// no caller escapes what it logs.

#include <cstdint>
#include <mutex>
#include <string>

inline constexpr uint32_t QEL_LOG_NOSOUND = 0x10000001u;
inline constexpr uint32_t QEL_LOG_VERBOSE = 0x10000002u;
inline constexpr uint32_t QEL_LOG_INFO = 0x10000004u;
inline constexpr uint32_t QEL_LOG_STATUS = 0x10000008u;
inline constexpr uint32_t QEL_LOG_WARNING = 0x10000010u;
inline constexpr uint32_t QEL_LOG_ERROR = 0x10000020u;
inline constexpr uint32_t QEL_LOG_BUG = 0x10000040u;
inline constexpr uint32_t QEL_LOG_TEXTDUMP = 0x10010001u;
inline constexpr uint32_t QEL_LOG_IMPLEMENT = 0x10010002u;

// Number of threads that get their own depth and colour.
inline constexpr int32_t QEL_LOG_THREAD_SLOTS = 8;
// A formatted message holds at most this many characters.
inline constexpr size_t QEL_LOG_MESSAGE_MAX = 4095;
// The marker in each row that the session log replaces with its own address.
inline constexpr const char* QEL_LOG_THIS_MARKER = "THIS_OF_PBLOG";

// What a row was made from: where it was written, by which thread slot at which depth.
struct qelLogEntry {
  const char* file;
  int32_t line;
  uint32_t level;
  int32_t slot;
  int32_t depth;
  const std::string& message;  // as the program wrote it; the row holds it escaped
  int32_t scope = 0;  // +1 the entry record of a traced scope, -1 its exit record, 0 any other
};

// Receives every formatted row. The session log implements it; tests install a recorder.
// Called with the log lock held.
class qelLogWriter {
 public:
  virtual ~qelLogWriter() = default;
  virtual void writeRecord(uint32_t level, const std::string& row) = 0;
  // A row with the record it was made from; a writer that needs only the row takes it so.
  virtual void writeEntry(const qelLogEntry& entry, const std::string& row) { writeRecord(entry.level, row); }
};

// Writes one record (a row of the session log) when logging is on.
void qelLog(const char* file, int32_t line, uint32_t level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The entry (entering) or exit record of a traced scope, at the verbose level; a null name
// writes the record without one.
void qelLogScope(const char* file, int32_t line, const char* name, bool entering);

// True when logging is switched on and a log target is active.
bool qelIsLogging();

// Switches logging on or off (the wx log switch follows, so wx's own messages do too).
void qelLogSetEnabled(bool on);

// Installs the writer that receives the rows (null: none). Returns the previous one.
qelLogWriter* qelLogSetWriter(qelLogWriter* writer);

// Largest level that still reaches the writer. Starts at wx's default threshold,
// which keeps every level of this program out until the session log raises it.
void qelLogSetLevelThreshold(uint64_t threshold);
uint64_t qelLogLevelThreshold();

// The process-wide re-entrant log lock.
std::recursive_mutex& qelLogLock();

// Thread table.
void qelLogInitThreads();
int32_t qelLogThreadSlot();
int32_t qelLogAddDepth(int32_t slot, int32_t delta);
int32_t qelLogDepth(int32_t slot);
uint32_t qelLogThreadColour(int32_t slot);

// Formats one row for a message, which the row holds escaped (qelHtmlEscape): the one place
// where outside text meets the log's HTML. Callers cut the message at QEL_LOG_MESSAGE_MAX
// characters; the row itself grows as needed. Flips the row shade for every level; returns
// an empty string for QEL_LOG_NOSOUND.
std::string qelLogFormatRow(const char* file, int32_t line, uint32_t level, const std::string& message);

// Label, level colour and label-cell attribute for a level.
struct qelLogLevelStyle {
  const char* label;
  uint32_t colour;
  bool whiteText;
};
qelLogLevelStyle qelLogStyleOf(uint32_t level);

// The part of a path after its last '\\' or '/' (the first character is never examined).
const char* qelLogStripPath(const char* path);

// Text made safe for HTML, in an element or an attribute: &, <, >, " and ' as entities.
std::string qelHtmlEscape(const std::string& text);

#define QEL_LOG(level, ...) qelLog(__FILE__, __LINE__, (level), __VA_ARGS__)
