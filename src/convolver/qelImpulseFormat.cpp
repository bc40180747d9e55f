/*
 * Words the refusal of an impulse file by joining a naming line, a cause and the list of supported
 * formats. An opened file gets its cause from foundIn, a path that was not opened from foundAt,
 * which queries it with stat. In both, an empty string means that no cause was found, and the
 * callers branch on that.
 */
#include "convolver/qelImpulseFormat.h"

#include "framework/qelFile.h"
#include "framework/qelRegularFile.h"
#include "framework/qelmmFileHandling.h"

#include <sys/stat.h>

const char* qelImpulseFormat::supported() {
  return "Impulse files are RIFF/WAVE files (the extensible header included) with one or two channels of "
         "PCM samples (8, 16, 20, 22, 24 or 32 bit) or IEEE float samples (32 or 64 bit).";
}

std::string qelImpulseFormat::foundIn(qelmmFileHandling& file) {
  // Parsing the format is what finds most problems.
  const int32_t channels = file.isOpen() ? file.getChannels() : 0;
  // Asked only after getChannels, whose parsing can bring the problem to light. A format problem
  // takes precedence over the channel count.
  std::string found = file.formatProblem();
  if (found.empty() && channels > 2) found = "It has " + std::to_string(channels) + " channels.";
  return found;
}

std::string qelImpulseFormat::problemOf(qelmmFileHandling& file) {
  const std::string found = foundIn(file);
  if (found.empty()) return {};
  return "\n" + found + "\n" + supported();
}

std::string qelImpulseFormat::fileFirst(qelmmFileHandling& file, const std::string& line) {
  const std::string found = foundIn(file);
  if (found.empty()) return line;
  return line + "\n" + found + "\n" + supported();
}

std::string qelImpulseFormat::foundAt(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return {};
  // stat follows links, so a link to a pipe counts as a pipe. A directory falls through to the
  // empty result, which makes notOpened use the open-error text.
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode))
    return "It is " + qelRegularFile::notAFileWords() + ".";
  return {};
}

std::string qelImpulseFormat::namingLine(const std::string& path) {
  const std::string problem = qelFile::openProblem(path.c_str());
  return problem.empty() ? "The file " + path + "\ncannot be used as an impulse." : problem;
}

std::string qelImpulseFormat::notOpened(const std::string& path) {
  const std::string found = foundAt(path);
  // What it is is the whole reason; the line above it only names it.
  if (!found.empty()) return "The file " + path + "\ncannot be used as an impulse.\n" + found;
  return qelFile::openErrorText(path.c_str());
}
