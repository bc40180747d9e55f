/*
 * Builds the about box text from engine strings, build facts and toolkit version. The precision
 * and toolkit lines are separate functions so that other screens can use them alone.
 */
#include "engine/qelAboutText.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelBuildDate.h"

#include <sys/utsname.h>
#include <wx/version.h>

namespace {

// Known targets are fixed at compile time, so a 32-bit build says "ia32" even on a 64-bit system;
// others ask the running kernel.
std::string architecture() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__i386__)
  return "ia32";
#elif defined(__aarch64__)
  return "aarch64";
#else
  utsname u{};
  return uname(&u) == 0 ? u.machine : "unknown";
#endif
}

}  // namespace

std::string qelPrecisionLine(bool is64BitDSP) {
  return std::string(is64BitDSP ? "64 bit DSP" : "32 bit DSP") + " / " + architecture() + " binary";
}

std::string qelToolkitLine() {
  // These macros come from the headers compiled against, not from the library loaded at run time.
  return "Built with wxWidgets " + std::to_string(wxMAJOR_VERSION) + "." + std::to_string(wxMINOR_VERSION) + "." +
         std::to_string(wxRELEASE_NUMBER);
}

std::vector<std::string> qelAboutLines(II_miscNativeAccess& engine) {
  return {engine.getTitle(),
          "Version " + qelProgramVersion(),
          "Build date: " + getBuildDateString(),
          "Copyright Brennix Electronics. All rights reserved.",
          " ",
          qelToolkitLine(),
          qelPrecisionLine(engine.is64BitDSP()),
          " ",
          engine.getCreditsLibraries(),
          " ",
          engine.getCreditsThanks()};
}
