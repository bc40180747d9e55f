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
// After the path and a NUL byte while the plug-in's own editor opens.
const std::string kEditorMark("\0editor", 7);
// Likewise while it closes.
const std::string kEditorCloseMark("\0editor closing", 15);

bool endsWith(const std::string& text, const std::string& mark) {
  return text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
}

}  // namespace

qelVSTOpeningNote::qelVSTOpeningNote(const std::string& path, Stage stage) {
  const std::string note = notePath();
  if (note.empty()) return;
  const std::string text = stage == Stage::Editor        ? path + kEditorMark
                           : stage == Stage::EditorClose ? path + kEditorCloseMark
                                                         : path;
  m_bWritten = qelAtomicFile::writeWhole(note, text.data(), text.size(), &m_sFailure);
  if (!m_bWritten)
    QEL_LOG(QEL_LOG_WARNING, "Could not note the plug-in being opened in %s: %s", note.c_str(), m_sFailure.c_str());
}

qelVSTOpeningNote::~qelVSTOpeningNote() {
  if (m_bWritten) remove();
}

std::string qelVSTOpeningNote::notePath() { return qelDataFilePath(kFile); }

std::optional<qelVSTOpeningNote::Left> qelVSTOpeningNote::leftBehind() {
  const std::string note = notePath();
  if (note.empty()) return std::nullopt;
  // A pipe or a folder of the note's name is no note (the opener logs it), and stays.
  const qelStdioFile f = qelRegularFile::openStream(note);
  if (!f) return std::nullopt;
  std::string path;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0;) {
    path.append(buffer, got);
    if (path.size() > static_cast<size_t>(kMaxNoteBytes)) return Left{};
  }
  for (const auto& [mark, stage] : {std::pair{&kEditorMark, Stage::Editor}, std::pair{&kEditorCloseMark, Stage::EditorClose}}) {
    if (!endsWith(path, *mark)) continue;
    path.erase(path.size() - mark->size());
    return Left{path, stage};
  }
  return Left{path, Stage::Load};
}

void qelVSTOpeningNote::remove() {
  const std::string note = notePath();
  if (!note.empty()) unlink(note.c_str());
}
