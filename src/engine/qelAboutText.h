#pragma once

// What the about box says, and the build facts the start-up splash shares with it.

#include <string>
#include <vector>

class II_miscNativeAccess;

// "64 bit DSP" or "32 bit DSP", then the processor architecture the program was built for.
std::string qelPrecisionLine(bool is64BitDSP);
// "Built with " and the name and version of the GUI toolkit the program was built with.
std::string qelToolkitLine();
// The about box's lines, top to bottom: title, version, build date, notice, blank, toolkit,
// precision, blank, library credits, blank, thanks.
std::vector<std::string> qelAboutLines(II_miscNativeAccess& engine);
