#include "app/main/qelLiveChainFile.h"

#include "app/host/qelFormatWrapper.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelShownProgram.h"
#include "framework/qelLog.h"

#include <vector>

qelLiveChainFile::qelLiveChainFile(qelFormatWrapper& wrapper) : m_wrapper(wrapper) {}

void qelLiveChainFile::restore() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return;
  std::vector<uint8_t> restored;
  const qelLivePresetResult live = qelApplyLivePreset(*engine, qelLivePresetPath(), &restored);
  // A file not read whole is kept aside by now; one that could not be kept stays in place.
  m_bLeaveFile = live == qelLivePresetResult::Unkept;
  // Without a saved chain the start plays the first bank's first program and shows it.
  if (live != qelLivePresetResult::None && live != qelLivePresetResult::Empty)
    qelShownProgram::restore(*engine, restored);
}

bool qelLiveChainFile::write(std::string* failure) {
  const std::string path = qelLivePresetPath();
  if (m_bLeaveFile) {
    QEL_LOG(QEL_LOG_WARNING, "%s was not read whole and could not be kept aside: it is not replaced", path.c_str());
    if (failure != nullptr) *failure = path + "\n(it was not read whole and could not be kept aside)";
    return false;
  }
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return false;
  std::string reason;
  if (!qelSaveLivePreset(*engine, path, failure != nullptr ? &reason : nullptr)) {
    if (failure != nullptr) *failure = path + "\n(" + (reason.empty() ? "no chain to write" : reason) + ")";
    return false;
  }
  // The lists' bank and program beside it, so that the next start shows them again.
  qelShownProgram::remember(*engine);
  return true;
}
