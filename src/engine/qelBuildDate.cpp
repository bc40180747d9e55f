/*
 * Turns the compiler's date text into ISO form and supplies the program version. A date that does
 * not decode is logged, shown in a box and replaced by a fixed text.
 */
#include "engine/qelBuildDate.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string qelDecodeBuildDate(const std::string& dateText) {
  QEL_LOG(QEL_LOG_VERBOSE, "__TDATE__ = %s", dateText.c_str());
  char month[32] = {};
  int day = -1, year = -1;
  // The width 31 leaves room for the terminator, and fields that do not parse keep their -1 for
  // the check below.
  std::sscanf(dateText.c_str(), "%31s %d %d", month, &day, &year);
  int monthNumber = -1;
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(month, kMonths[i]) == 0) monthNumber = i + 1;
  if (day != -1 && monthNumber != -1 && year != -1) {
    char text[48];
    // "Jul 17 2011" becomes "2011-07-17".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, monthNumber, day);
    return text;
  }
  const std::string error = "Could not decode __DATE__ : " + dateText;
  QEL_LOG(QEL_LOG_BUG, "%s", error.c_str());
  qelMessage(kQelBoxOkError, "%s", error.c_str());
  return "Unknown build date";
}

// The compiler pads a one-digit day with a space, which sscanf skips. The date is that of this
// file's own compilation.
std::string getBuildDateString() { return qelDecodeBuildDate(__DATE__); }

#ifndef QEL_PROGRAM_VERSION
#error "QEL_PROGRAM_VERSION comes from the project version in CMakeLists.txt"
#endif
std::string qelProgramVersion() { return QEL_PROGRAM_VERSION; }
