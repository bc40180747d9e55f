#pragma once

// The date this program was built, as short text for the about box.

#include <string>

// "%02d.%02d.%02d" of (year - 2000, month, day) of the build's own date; "Unknown build
// date" after an error box when that date cannot be decoded.
std::string getBuildDateString();
// The same for a date text in the compiler's form "Jul 17 2011" (month abbreviation in
// English, exact case; day; year).
std::string qelDecodeBuildDate(const std::string& dateText);
