/*
 * Builds the skin path for a type, checks that the file is there, opens it and looks up the two
 * keys. withSigns is a separate step that read does not apply, so the caller gets the raw text.
 */
#include "gui/framework/chooser/qelModuleDescription.h"

#include "framework/qelAppPaths.h"
#include "framework/qelTextFile.h"
#include "gui/framework/main/qelSkinFile.h"

#include <wx/filename.h>

namespace {
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that holds the searched text is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

std::string qelModuleDescription::pathFor(const std::string& typeName) {
  return qelSkinFile("/skins/" + typeName + ".ini").ToStdString(wxConvUTF8);
}

std::string qelModuleDescription::withSigns(std::string text) {
  replaceAll(text, "(R)", "\u00AE");
  replaceAll(text, "(C)", "\u00A9");
  replaceAll(text, "(TM)", "\u2122");
  return text;
}

qelModuleDescription qelModuleDescription::read(const std::string& typeName, const std::string& defaultName,
                                                const std::string& defaultDescription) {
  qelModuleDescription out;
  // Without a data directory or a program directory the path would name a file at the root.
  if (qelDataDir().empty() && qelExecutableDir().empty()) return out;
  const wxString path = wxString::FromUTF8(pathFor(typeName));
  out.exists = wxFileName::FileExists(path);
  // A missing or unreadable file returns with name and description empty: the defaults stand in
  // only for keys missing from an opened file.
  if (!out.exists) return out;
  qelTextFile file;
  out.opened = file.Open(path);
  if (!out.opened) return out;
  out.name = file.findValue("Module name", defaultName);
  out.description = file.findValue("Description", defaultDescription);
  return out;
}
