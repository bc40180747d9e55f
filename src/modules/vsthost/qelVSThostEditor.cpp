// Opening and closing the plug-in's editor window through the hooks the GUI installs, and
// whether the plug-in's own editor can run in this process at all. The plug-in's own editor
// runs the plug-in's drawing code in this process, where it may take the program down:
// the chain is written first and a note names the plug-in while the editor opens.

#include "modules/vsthost/qelVSThost.h"

#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "modules/vsthost/qelElfNeeded.h"
#include "modules/vsthost/qelPluginCode.h"
#include "modules/vsthost/qelVSTOpeningNote.h"

#include <mutex>
#include <optional>

namespace {

std::mutex g_editorHooksLock;
qelVSThost::EditorHooks g_editorHooks;

qelVSThost::EditorHooks editorHooks() {
  std::lock_guard<std::mutex> guard(g_editorHooksLock);
  return g_editorHooks;
}

}  // namespace

void qelVSThost::setEditorHooks(EditorHooks hooks) {
  std::lock_guard<std::mutex> guard(g_editorHooksLock);
  g_editorHooks = std::move(hooks);
}

bool qelVSThost::hasEditorHooks() {
  const EditorHooks hooks = editorHooks();
  return hooks.open && hooks.destroy && hooks.resize && hooks.reclaimHandlers;
}

void qelVSThost::reclaimHandlers() {
  const EditorHooks hooks = editorHooks();
  if (hooks.reclaimHandlers) hooks.reclaimHandlers();
}

std::string qelVSThost::gtk2LibraryOf(const std::string& path) {
  const std::optional<std::vector<std::string>> needed = qelElfNeeded::read(path);
  if (!needed) return std::string();
  for (const std::string& name : *needed)
    if (name.rfind("libgtk-x11-2.0.so", 0) == 0 || name.rfind("libgdk-x11-2.0.so", 0) == 0) return name;
  return std::string();
}

bool qelVSThost::wantsOwnEditor() const {
  return m_pEffect != nullptr && (m_pEffect->flags & effFlagsHasEditor) != 0 && m_sGtk2Library.empty();
}

bool qelVSThost::mayOpenOwnEditor() const {
  if (m_bOwnEditorHeldBack) {
    QEL_LOG(QEL_LOG_WARNING, "%s: showing the simple editor, since the chain could not be written first",
            m_sPath.c_str());
    return false;
  }
  if (m_sGtk2Library.empty()) return true;
  QEL_LOG(QEL_LOG_WARNING,
          "%s needs %s: an editor built on GTK 2 cannot run beside this program's GTK 3 (it would end the "
          "program); showing the simple editor instead",
          m_sPath.c_str(), m_sGtk2Library.c_str());
  return false;
}

bool qelVSThost::openGUI(qelWindowHandle parent) {
  if (m_pEffect == nullptr || m_pEditor != nullptr) return true;
  QEL_SCOPE("qelVSThost::openGUI");
  const EditorHooks hooks = editorHooks();
  if (!hooks.open) {
    QEL_LOG(QEL_LOG_WARNING, "No editor window can be opened without the GUI");
    return true;
  }
  const bool own = wantsOwnEditor();
  m_bOwnEditorHeldBack = own && !keepChainBeforeOwnEditor();
  // Should its own editor take the program down while it opens, the next start knows
  // which plug-in's editor it was.
  std::optional<qelVSTOpeningNote> note;
  if (own && !m_bOwnEditorHeldBack) {
    note.emplace(m_sPath, qelVSTOpeningNote::Stage::Editor);
    if (!note->written() && !qelVSTOpeningNote::notePath().empty())
      QEL_LOG(QEL_LOG_WARNING, "%s: its own editor opens although its opening cannot be noted", m_sPath.c_str());
  }
  {
    // What the editor maps stays mapped, as what the plug-in's opening mapped.
    const qelPluginCode::Arrivals arrivals;
    hooks.open(parent, &m_pEditor, m_pEffect, this);
  }
  m_bOwnEditorShown = own && !m_bOwnEditorHeldBack && m_pEditor != nullptr;
  m_bOwnEditorHeldBack = false;
  return true;
}

void qelVSThost::closeWindow(bool asked) {
  if (m_pEffect == nullptr || m_pEditor == nullptr) return;
  QEL_SCOPE("qelVSThost::closeGUI");
  const EditorHooks hooks = editorHooks();
  std::optional<qelVSTOpeningNote> note;
  if (m_bOwnEditorShown) {
    std::string failure;
    // Nobody asked for this write: a chain that cannot be written now is written at
    // the next change or at exit, whose box tells of it.
    if (asked && !writeChainFirst(m_sPath, "its own editor closes", "closes", failure))
      QEL_LOG(QEL_LOG_WARNING, "%s: the chain could not be written before its own editor closes: %s",
              m_sPath.c_str(), failure.c_str());
    note.emplace(m_sPath, qelVSTOpeningNote::Stage::EditorClose);
  }
  if (hooks.destroy) hooks.destroy(m_pEditor);
  m_pEditor = nullptr;
  m_bOwnEditorShown = false;
  // What the plug-in keeps may have changed with its editor closing.
  qelChainChanges::mark();
}

bool qelVSThost::closeGUI() {
  closeWindow(false);
  return true;
}

bool qelVSThost::closeGUIAsked() {
  closeWindow(true);
  return true;
}

bool qelVSThost::resizeEditor(int32_t width, int32_t height) {
  if (m_pEditor == nullptr) return false;
  const EditorHooks hooks = editorHooks();
  return hooks.resize && hooks.resize(m_pEditor, width, height);
}

bool qelVSThost::toggleGUI(qelWindowHandle parent) {
  if (m_pEditor != nullptr) return closeGUIAsked();
  return openGUI(parent);
}
