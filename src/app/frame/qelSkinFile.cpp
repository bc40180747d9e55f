#include "app/frame/qelSkinFile.h"

#include "framework/qelAppPaths.h"

#include <sys/utsname.h>
#include <wx/filefn.h>

wxString qelSkinFile(const std::string& name) {
  const wxString inData = wxString::FromUTF8(qelDataDir() + name);
  if (!qelDataDir().empty() && wxFileExists(inData)) return inData;
  return wxString::FromUTF8(qelExecutableDir() + "/data" + name);
}

std::string qelBinaryKind() {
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
