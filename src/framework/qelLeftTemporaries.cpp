/*
 * Sweeps the data folder and two of its subfolders for leftover temporary files, deletes them and
 * collects each failure with its reason. removeAtStart() drives it: remove() does the work, and
 * boxText() turns the failures into a single warning.
 */
#include "framework/qelLeftTemporaries.h"

#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<std::string> qelLeftTemporaries::foldersOf(const std::string& folder) {
  // An empty name would otherwise yield "/banks" and "/moduleparams" at the root of the file
  // system.
  if (folder.empty()) return {};
  return {folder, folder + "/banks", folder + "/moduleparams"};
}

std::vector<qelLeftTemporaries::Left> qelLeftTemporaries::remove(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<Left> left;
  for (const std::string& dir : foldersOf(folder)) {
    std::error_code ec;
    std::vector<std::string> found;
    // The error_code forms do not throw: a folder that is missing or cannot be opened yields the
    // end iterator and is passed over.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // A link or a folder of that name is none of this program's files.
      if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      const std::string name = it->path().filename().string();
      if (qelAtomicFile::isTemporaryName(name)) found.push_back(it->path().string());
    }
    // A folder's paths are gathered before its files are removed, so the walk does not run over a
    // changing directory. Directory order is unspecified; sorting steadies the log and the box.
    std::sort(found.begin(), found.end());
    for (const std::string& path : found) {
      std::string failure;
      if (qelAtomicFile::remove(path, &failure)) {
        QEL_LOG(QEL_LOG_STATUS, "Removed %s, left by a run that ended before it was renamed", path.c_str());
        continue;
      }
      left.push_back({path, failure});  // the removal logged why
    }
  }
  return left;
}

std::string qelLeftTemporaries::boxText(const std::vector<Left>& left) {
  const bool one = left.size() == 1;
  std::string text = one ? "A temporary file that an earlier run left could not be removed:\n"
                         : "Temporary files that an earlier run left could not be removed:\n";
  for (const Left& l : left) text += "\n" + l.path + "\n(" + l.reason + ")\n";
  text += one ? "\nThe program does not use it; you may delete it." : "\nThe program does not use them; you may delete them.";
  return text;
}

void qelLeftTemporaries::removeAtStart(const std::string& folder) {
  const std::vector<Left> left = remove(folder);
  // The folder's state is asked after the removal, so it can silence the box but not the clean-up.
  if (left.empty() || !qelDataFolderAtStart().ok()) return;
  qelMessage(kQelBoxOkWarning, "%s", boxText(left).c_str());
}
