#include "modules/vsthost/qelVSTOpeningNote.h"

#include "framework/qelAppPaths.h"
#include "framework/qelAtomicFile.h"
#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Far above any path; a larger note is not one of ours.
constexpr long kMaxNoteBytes = 64 * 1024;

}  // namespace

qelVSTOpeningNote::qelVSTOpeningNote(const std::string& path) {
  const std::string note = notePath();
  if (note.empty()) return;
  m_bWritten = qelAtomicFile::writeWhole(note, path.data(), path.size(), &m_sFailure);
  if (!m_bWritten)
    QEL_LOG(QEL_LOG_WARNING, "Could not note the plug-in being opened in %s: %s", note.c_str(), m_sFailure.c_str());
}

qelVSTOpeningNote::~qelVSTOpeningNote() {
  if (m_bWritten) remove();
}

std::string qelVSTOpeningNote::notePath() { return qelDataFilePath(kFile); }

std::optional<std::string> qelVSTOpeningNote::leftBehind() {
  const std::string note = notePath();
  if (note.empty()) return std::nullopt;
  // A pipe or a folder of the note's name is no note (the opener logs it), and stays.
  const qelStdioFile f = qelRegularFile::openStream(note);
  if (!f) return std::nullopt;
  std::string path;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0;) {
    path.append(buffer, got);
    if (path.size() > static_cast<size_t>(kMaxNoteBytes)) return std::string();
  }
  return path;
}

void qelVSTOpeningNote::remove() {
  const std::string note = notePath();
  if (!note.empty()) unlink(note.c_str());
}
