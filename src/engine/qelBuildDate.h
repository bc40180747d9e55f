#pragma once

// The date and version of this build, as short text for the about box.

#include <string>

// The build's own date as "YYYY-MM-DD" (ISO 8601: a short "26.12.19" reads as a day of
// 2019 as easily as one of 2026); "Unknown build date" after an error box when that date
// cannot be decoded.
std::string getBuildDateString();
// The program's version, the project version of the build ("0.1").
std::string qelProgramVersion();
// The same for a date text in the compiler's form "Jul 17 2011" (month abbreviation in
// English, exact case; day; year).
std::string qelDecodeBuildDate(const std::string& dateText);
