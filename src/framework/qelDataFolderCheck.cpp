/*
 * Tests a folder by using it and words the outcome for the user. check stops at the first
 * obstacle, in the order wrong kind of object, folder that cannot be made, file that cannot be
 * created, and returns it as a Result. startText and notKeptNote build their texts from that
 * Result with the same wording helpers, and they expect one that is not ok, because None has no
 * failure words.
 */
#include "framework/qelDataFolderCheck.h"

#include "platform/qelPlatformPaths.h"
#include "platform/qelProduct.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string whatFails(const qelDataFolderCheck::Result& result) {
  switch (result.trouble) {
    case qelDataFolderCheck::Trouble::NotAFolder: return "is not a folder";
    case qelDataFolderCheck::Trouble::CannotMake: return "could not be made";
    case qelDataFolderCheck::Trouble::CannotWrite: return "cannot be written";
    case qelDataFolderCheck::Trouble::None: break;
  }
  return std::string();
}

// What the user can do about it: the cure differs with the cause.
std::string whatToDo(const qelDataFolderCheck::Result& result) {
  switch (result.trouble) {
    case qelDataFolderCheck::Trouble::NotAFolder: return "Remove or rename what is in its place";
    case qelDataFolderCheck::Trouble::CannotMake: return "Make the folder yourself";
    case qelDataFolderCheck::Trouble::CannotWrite:
    case qelDataFolderCheck::Trouble::None: break;
  }
  return "Make the folder writable";
}

}  // namespace

qelDataFolderCheck::Result qelDataFolderCheck::check(const std::string& folder) {
  // With an empty name the probe path below would begin at the root directory.
  if (folder.empty()) return {Trouble::CannotMake, "no folder is named"};
  struct stat st {};
  // stat follows symbolic links, so a link to a folder passes. A failed stat is not judged here;
  // making the folder gives the reason.
  if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    return {Trouble::NotAFolder, S_ISREG(st.st_mode) ? "a file of that name is in its place"
                                                     : "something other than a folder is in its place"};
  std::string failure;
  if (!qelPlatformMakeDirs(folder, &failure)) return {Trouble::CannotMake, failure};
  // Only a file really created tells: a mode check says nothing of an immutable folder,
  // a read-only mount or the rights of a privileged user.
  std::string probe = folder + "/.write-check-XXXXXX";
  // mkstemp creates a new file and writes its unique name over the six X, so the string must be
  // writable, and unlink then removes exactly that file.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return {Trouble::CannotWrite, std::strerror(errno)};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

std::string qelDataFolderCheck::startText(const std::string& folder, const Result& result) {
  return "The data folder " + whatFails(result) + ":\n" + folder + "\n(" + result.reason +
         ")\n\nThe program runs, but nothing it keeps for the next start can be saved: the chain, the options, the "
         "audio and MIDI devices, the banks and the session log.\n" + whatToDo(result) + ", or name another folder in " +
         std::string(qelProduct::kDataDirEnv) + ", and start the program again.";
}

std::string qelDataFolderCheck::notKeptNote(const std::string& folder, const Result& result) {
  return "This choice will not be kept for the next start: the data folder " + folder + " " + whatFails(result) +
         " (" + result.reason + ").";
}
