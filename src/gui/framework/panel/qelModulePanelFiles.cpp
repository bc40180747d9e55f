// Module parameter files: save one module's record to a file of its own, load it back
// into a module of the same type, reset the module to its defaults.

#include "gui/framework/panel/qelModulePanel.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscEngineServices.h"
#include "framework/qelAppPaths.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelModuleReset.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelUserStore.h"
#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/panel/qelModuleParamFile.h"

#include <optional>

bool qelModulePanel::runFileSelector(bool forSaving, std::string& chosen) {
  const wxString root = wxString::FromUTF8(qelDataDir() + qelModuleParamFile::kFolder);
  // The files carry the module's type, so the list shows their names without it.
  chosen = qelFileSelector::chooseOnce(this, root, wxString::FromUTF8(m_pModule->getTypeName()),
                                       forSaving ? "Save module parameters" : "Load module parameters", forSaving,
                                       true)
               .ToStdString(wxConvUTF8);
  return !chosen.empty();
}

void qelModulePanel::OnSavePreset(wxCommandEvent&) {
  QEL_SCOPE("qelModulePanel::OnSavePreset");
  if (m_pModule == nullptr) return;
  std::vector<uint8_t> record;
  {
    // Taken under the lock: the audio thread never sees a half-copied block.
    // What the record cannot keep is told once the lock is let go.
    std::optional<qelEngineMessageHold> held;
    if (auto* services = dynamic_cast<II_miscEngineServices*>(m_pEngine)) held.emplace(*services);
    const qelUserStore store;
    qelEngineLockGuard lock(*m_pModule);
    record = m_pModule->getPreset(qelModuleParamFile::kRecordVersion);
  }
  std::string path;
  if (!runFileSelector(true, path)) return;
  path = qelModuleParamFile::withTypeExtension(path, m_pModule->getTypeName());
  std::string failure;
  if (!qelModuleParamFile::save(path, record, &failure)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not write module parameters to %s: %s", path.c_str(), failure.c_str());
    qelMessage(kQelBoxOkError, "Could not write file:\n%s\n\n%s", path.c_str(), failure.c_str());
  }
}

void qelModulePanel::OnLoadPreset(wxCommandEvent&) {
  QEL_SCOPE("qelModulePanel::OnLoadPreset");
  if (m_pModule == nullptr) return;
  std::string path;
  if (runFileSelector(false, path)) {
    QEL_SCOPE("qelModulePanel::OnLoadPreset");
    const int32_t expected = m_pModule->getPresetSize(qelModuleParamFile::kRecordVersion);
    std::vector<uint8_t> record;
    int64_t length = 0;
    switch (qelModuleParamFile::load(path, expected, record, length)) {
      case qelModuleParamFile::Load::Ok: {
        qelEngineLockGuard lock(*m_pModule);
        m_pModule->unprepare();
        m_pModule->setPreset(record.data(), expected, qelModuleParamFile::kRecordVersion);
        m_pModule->prepare();
        break;
      }
      case qelModuleParamFile::Load::WrongLength:
        QEL_LOG(QEL_LOG_WARNING, "File length is %d, should be %d", static_cast<int32_t>(length), expected);
        qelMessage(kQelBoxOk, "Could not open file:\n%s\n\nParameter file format may have changed.", path.c_str());
        break;
      case qelModuleParamFile::Load::CannotOpen:
        qelFile::reportOpenError(path.c_str());
        break;
      case qelModuleParamFile::Load::ReadFailed:
        QEL_LOG(QEL_LOG_ERROR, "Could not read module parameters from %s", path.c_str());
        qelMessage(kQelBoxOkError, "Could not read file:\n%s", path.c_str());
        break;
    }
  }
  reflectPresetOnGUI(true);
}

void qelModulePanel::OnResetPreset(wxCommandEvent&) {
  QEL_SCOPE("qelModulePanel::OnResetPreset");
  if (m_pModule == nullptr) return;
  qelResetModule(*m_pModule);
  reflectPresetOnGUI(true);
}
