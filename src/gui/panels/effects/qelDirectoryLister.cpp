/*
 * Reads one level of a folder from disk; an error ends the loop and keeps the entries gathered so
 * far.
 */
#include "gui/panels/effects/qelDirectoryLister.h"

#include <filesystem>
#include <system_error>

std::vector<qelDirectoryLister::Entry> qelDirectoryLister::list(const std::string& folder) const {
  namespace fs = std::filesystem;
  std::vector<Entry> entries;
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    Entry entry;
    entry.name = it->path().filename().string();
    std::error_code statusError;
    entry.isLink = it->is_symlink(statusError);
    // is_directory follows a link to its target, so a link to a folder sets both flags.
    entry.isDirectory = it->is_directory(statusError);
    entries.push_back(std::move(entry));
  }
  return entries;
}
