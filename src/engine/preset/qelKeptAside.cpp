/*
 * Words the message about a file that was not read whole and has that file kept under another
 * name. keep lists the lines, asks qelAtomicFile to keep the file and chooses the text by whether
 * a path came back.
 */
#include "engine/preset/qelKeptAside.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"

namespace {
constexpr size_t kListedLines = 8;

std::string listed(const std::vector<std::string>& lines) {
  std::string text;
  // Each line brings its own newline in front, so no lines give an empty text; ten lines give the
  // first eight and "...".
  for (size_t i = 0; i < lines.size() && i < kListedLines; ++i) text += "\n" + lines[i];
  if (lines.size() > kListedLines) text += "\n...";
  return text;
}
}  // namespace

qelKeptAside qelKeptAside::keep(const std::string& file, const Words& words, const std::vector<std::string>& lines) {
  const std::string text = listed(lines);
  QEL_LOG(QEL_LOG_WARNING, "%s was not read whole:%s", file.c_str(), text.c_str());
  qelKeptAside result;
  result.listing = words.head + text;
  result.path = qelAtomicFile::keepUnreadable(file);
  if (result.path.empty()) {
    result.box = result.listing + "\n\nThe file could not be kept aside, so " + words.unkept + "\n(" + file + ")";
    return result;
  }
  result.box = result.listing + "\n\n" + (words.kept.empty() ? "" : words.kept + "\n") +
               "The file as it was is kept as\n" + result.path + earlierStays(file, result.path, words.what);
  return result;
}

std::string qelKeptAside::earlierStays(const std::string& file, const std::string& keptAs, const char* what) {
  // For "x.bank", a kept name of "x.bank.unreadable.2" means the first name was not the one used,
  // and gives the sentence.
  if (keptAs.empty() || keptAs == file + ".unreadable") return {};
  return "\n(a " + std::string(what) + " kept there before stays as it was)";
}
