/*
 * Tries the path as written and lists the folder only when no regular file is there.
 */
#include "gui/skin/qelFileNoCase.h"

#include <filesystem>
#include <system_error>

wxString qelFindFileNoCase(const wxString& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path wanted = fs::path(path.utf8_string());
  if (fs::is_regular_file(wanted, ec)) return path;
  fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  wxString name = wxString::FromUTF8(wanted.filename().string());
  if (name.empty()) return path;
  // A folder that cannot be opened sets ec, so the loop is skipped and the path returns unchanged.
  // Directories with a matching name are passed over.
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    wxString candidate = wxString::FromUTF8(it->path().filename().string());
    if (candidate.IsSameAs(name, false) && it->is_regular_file(ec))
      return wxString::FromUTF8(
          (wanted.has_parent_path() ? folder / it->path().filename() : it->path().filename())
              .string());
  }
  return path;
}
