// Surviving a plug-in that took the program down while it or its own editor opened (or its
// editor closed): the
// note the opening leaves behind is found at the next start, and the plug-in is marked in
// the list. Where the note cannot be written, the chain's plug-ins are not opened at start
// at all. A plug-in that crashed before is opened again, and a plug-in's own editor is
// opened, only once the chain has been written.

#include "modules/vsthost/qelVSThost.h"

#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUnicode.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_openingAtStart{false};
std::atomic<bool> g_toldHeldBack{false};

// The plug-in the last run ended in, until the start has told of it (GUI thread).
struct InterruptedOpen {
  bool pending = false;
  std::string path;
  std::string name;
  uint32_t start = 0;    // which recovery this is, so a host of another forgets only its own
  int32_t holders = 0;   // hosts of the chain that plays whose record asks for it
  // Marked as crashed before that run: it opened only once the chain had been written.
  bool writtenFirst = false;
  bool editor = false;  // it was its own editor that opened (the chain was written first)
  bool closing = false;  // it was its own editor that closed (likewise)
};
InterruptedOpen g_interrupted;
uint32_t g_recoveries = 0;

std::mutex g_chainSaveLock;
qelVSThost::ChainSaveRunner g_chainSave;

qelVSThost::ChainSaveRunner chainSaveRunner() {
  std::lock_guard<std::mutex> guard(g_chainSaveLock);
  return g_chainSave;
}

}  // namespace

void qelVSThost::setChainSaveRunner(ChainSaveRunner runner) {
  std::lock_guard<std::mutex> guard(g_chainSaveLock);
  g_chainSave = std::move(runner);
}

bool qelVSThost::hasChainSaveRunner() { return static_cast<bool>(chainSaveRunner()); }

namespace {

bool markedCrashed(const qelVSTPluginList& list, const std::string& path, std::string* name) {
  for (const VSTpluginEntry& e : list.m_aPlugins) {
    if (e.sPath != path || (e.iID != qelVSThost::kIdCrashed && !e.bOpenCrashed)) continue;
    if (name != nullptr) *name = e.sName.empty() ? qelVSThost::baseName(path) : e.sName;
    return true;
  }
  return false;
}

// What a note that names no listed plug-in held, fit for the log.
std::string describeNote(const std::string& note) {
  if (note.empty()) return "it is empty or larger than any path";
  const bool text = qelIsWellFormedUtf8(reinterpret_cast<const uint8_t*>(note.data()), note.size()) &&
                    std::none_of(note.begin(), note.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (!text) return std::to_string(note.size()) + " bytes that are no file name";
  std::string quoted(1, '"');
  quoted += note;
  quoted += '"';
  return quoted;
}

}  // namespace

bool qelVSThost::crashedBefore(const std::string& path, std::string* name) {
  const std::string dir = qelDataDir();
  if (dir.empty() || path.empty()) return false;
  qelVSTPluginList list(dir);
  list.readPluginList(nullptr);
  return markedCrashed(list, path, name);
}

bool qelVSThost::writeChainFirst(const std::string& path, const char* what, const char* moment, std::string& failure) {
  failure.clear();
  const ChainSaveRunner save = chainSaveRunner();
  if (!save) {
    QEL_LOG(QEL_LOG_WARNING, "%s: %s; no chain writer is installed, so it %s as it is", path.c_str(), what, moment);
    return true;
  }
  if (save(failure)) {
    QEL_LOG(QEL_LOG_STATUS, "%s: %s; the chain was written before it %s", path.c_str(), what, moment);
    return true;
  }
  return false;
}

bool qelVSThost::keepChainBeforeRiskyOpen(const std::string& path) {
  std::string name;
  if (!crashedBefore(path, &name)) return true;
  std::string failure;
  if (writeChainFirst(path, "crashed before", "opens", failure)) return true;
  QEL_LOG(QEL_LOG_ERROR, "%s crashed before and the chain could not be written; not opened", path.c_str());
  // The one box of the refusal: why the plug-in stays closed, and why the chain was not written.
  showMessage(kQelBoxOkError, "The VST plug-in " + name +
                             " was not opened: it crashed before, and the chain could not be written first:\n" +
                             (failure.empty() ? std::string() : failure + "\n") +
                             "so a crash now would lose the chain.");
  return false;
}

bool qelVSThost::keepChainBeforeOwnEditor() {
  std::string failure;
  if (writeChainFirst(m_sPath, "its own editor", "opens", failure)) return true;
  QEL_LOG(QEL_LOG_ERROR, "%s: the chain could not be written before its own editor opens; the simple editor is shown",
          m_sPath.c_str());
  // The simple editor only asks the plug-in for its parameters, which it answers while it plays.
  showMessage(kQelBoxOkWarning, "The VST plug-in " + m_sName +
                                   " shows the simple editor instead of its own: the chain could not be written "
                                   "first:\n" +
                                   (failure.empty() ? std::string() : failure + "\n") +
                                   "so a crash in the plug-in's own editor would lose the chain.");
  return false;
}

void qelVSThost::setOpeningAtStart(bool starting) {
  // Once per start.
  if (starting) g_toldHeldBack.store(false);
  g_openingAtStart.store(starting);
}

bool qelVSThost::openingAtStart() { return g_openingAtStart.load(); }

void qelVSThost::tellHeldBackOnce(qelVSThost& host, const std::string& note, const std::string& failure) {
  if (g_toldHeldBack.exchange(true)) return;
  host.showMessage(kQelBoxOkWarning,
                   "The VST plug-ins of the chain were not opened at start: the program could not write\n" + note +
                       "\n(" + failure +
                       ")\nwhich lets the next start survive a plug-in that crashes while it opens.\n\n"
                       "The chain keeps their settings.\nTo open one, choose it in the plug-in manager.");
}

bool qelVSThost::recoverInterruptedOpen() {
  QEL_SCOPE("qelVSThost::recoverInterruptedOpen");
  const std::optional<qelVSTOpeningNote::Left> left = qelVSTOpeningNote::leftBehind();
  if (!left) return false;
  qelVSTOpeningNote::remove();
  const std::string& path = left->path;
  const bool closing = left->stage == qelVSTOpeningNote::Stage::EditorClose;
  const bool editor = closing || left->stage == qelVSTOpeningNote::Stage::Editor;
  qelVSTPluginList list(qelDataDir());
  if (!path.empty()) list.readPluginList(nullptr);
  const bool writtenFirst = editor || markedCrashed(list, path, nullptr);
  std::string name;
  // Only a listed plug-in can be marked, and only a marked one is worth a box: a note
  // that names none (damaged, or a plug-in the list no longer holds) has nothing to tell.
  if (path.empty() ||
      !list.markOpenCrashed(path, name,
                            closing  ? qelVSTPluginList::kEditorCloseCrashedReason
                            : editor ? qelVSTPluginList::kEditorCrashedReason
                                     : qelVSTPluginList::kOpenCrashedReason)) {
    QEL_LOG(QEL_LOG_WARNING, "The plug-in opening note left behind names no listed plug-in (%s); it is set aside",
            describeNote(path).c_str());
    return false;
  }
  QEL_LOG(QEL_LOG_ERROR, "The last run ended while it %s the VST plug-in %s%s", closing ? "closed" : "opened",
          path.c_str(), editor ? "'s own editor" : "");
  list.writePluginList();
  if (name.empty()) name = baseName(path);
  // Told once the chain has been read: only then is it known whether the chain held it.
  g_interrupted = InterruptedOpen{true, path, name, ++g_recoveries, 0, writtenFirst, editor, closing};
  return true;
}

void qelVSThost::holdInterruptedOpen(const std::string& path) {
  if (!g_interrupted.pending || g_interrupted.path != path || m_iHoldsInterrupted == g_interrupted.start) return;
  releaseInterruptedOpen();
  m_iHoldsInterrupted = g_interrupted.start;
  ++g_interrupted.holders;
}

void qelVSThost::releaseInterruptedOpen() {
  if (m_iHoldsInterrupted == 0) return;
  if (g_interrupted.pending && g_interrupted.start == m_iHoldsInterrupted) --g_interrupted.holders;
  m_iHoldsInterrupted = 0;
}

bool qelVSThost::tellInterruptedOpen() {
  if (!g_interrupted.pending) return false;
  const InterruptedOpen told = g_interrupted;
  const bool inChain = told.holders > 0;
  g_interrupted = InterruptedOpen{};
  if (told.editor) {
    // Its own editor opens, and closes when the user closes it, only once the chain is written.
    const char* when = told.closing ? "closed" : "opened";
    const std::string chain = inChain ? std::string("It is now marked as unusable in the plug-in list, and the "
                                                         "chain opens as it was written just before the editor ") +
                                                 when + ", without the plug-in; the chain keeps its settings."
                                           : std::string("It is now marked as unusable in the plug-in list. The chain "
                                                         "that opens did not hold it.");
    qelMessage(kQelBoxOkWarning,
               "The editor of the VST plug-in %s ended the program while it %s, the last time the program ran: "
               "it crashed or stopped responding.\n\n%s\nTo try it again, choose it in the plug-in manager.",
               told.name.c_str(), when, chain.c_str());
    return true;
  }
  // A plug-in marked as crashed opens only after the chain is written; any other was
  // opened on the chain the program last wrote (at its last close).
  const char* chain = inChain ? "It is now marked as unusable in the plug-in list, and the chain opens without it; "
                                     "the chain keeps its settings."
                      : told.writtenFirst
                          ? "It is now marked as unusable in the plug-in list. The chain that opens did not hold it: "
                            "it opens as it was written just before the plug-in opened."
                          : "It is now marked as unusable in the plug-in list. The chain that opens did not hold it: "
                            "it opens as the program last wrote it, without the changes made after that.";
  qelMessage(kQelBoxOkWarning,
             "The VST plug-in %s crashed or stopped responding while it opened, the last time the program ran.\n\n"
             "%s\nTo try it again, choose it in the plug-in manager.",
             told.name.c_str(), chain);
  return true;
}

void qelVSThost::forgiveOpenCrash(const std::string& path) {
  const std::string dir = qelDataDir();
  if (dir.empty()) return;
  qelVSTPluginList list(dir);
  list.readPluginList(nullptr);
  if (list.clearOpenCrashed(path)) {
    QEL_LOG(QEL_LOG_STATUS, "%s opened; it is usable again", path.c_str());
    list.writePluginList();
  }
}
