#include "app/main/qelLiveChainFile.h"

#include "app/host/qelFormatWrapper.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelShownProgram.h"
#include "framework/qelLog.h"

qelLiveChainFile::qelLiveChainFile(qelFormatWrapper& wrapper) : m_wrapper(wrapper) {}

void qelLiveChainFile::restore() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return;
  std::vector<uint8_t> restored;
  const qelLivePresetResult live = qelApplyLivePreset(*engine, qelLivePresetPath(), &restored);
  // A file not read whole is kept aside by now; one that could not be kept stays in place.
  m_bLeaveFile = live == qelLivePresetResult::Unkept;
  m_onDisk = restored;
  // Without a saved chain the start plays the first bank's first program and shows it.
  if (live != qelLivePresetResult::None && live != qelLivePresetResult::Empty)
    qelShownProgram::restore(*engine, restored);
}

bool qelLiveChainFile::write(std::string* failure) {
  if (m_bLeaveFile) {
    const std::string path = qelLivePresetPath();
    QEL_LOG(QEL_LOG_WARNING, "%s was not read whole and could not be kept aside: it is not replaced", path.c_str());
    if (failure != nullptr) *failure = path + "\n(it was not read whole and could not be kept aside)";
    return false;
  }
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return false;
  std::vector<uint8_t> chunk;
  if (!engine->getPreset(chunk)) {
    if (failure != nullptr) *failure = qelLivePresetPath() + "\n(no chain to write)";
    return false;
  }
  return writeChunk(chunk, failure);
}

qelLiveChainFile::Outcome qelLiveChainFile::writeChanged(std::string& failure) {
  failure.clear();
  if (m_bLeaveFile) {
    failure = qelLivePresetPath() + "\n(it was not read whole and could not be kept aside)";
    return Outcome::Failed;
  }
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return Outcome::Unchanged;
  std::vector<uint8_t> chunk;
  if (!engine->getPreset(chunk)) {
    failure = qelLivePresetPath() + "\n(no chain to write)";
    return Outcome::Failed;
  }
  if (chunk == m_onDisk) return Outcome::Unchanged;
  return writeChunk(chunk, &failure) ? Outcome::Written : Outcome::Failed;
}

bool qelLiveChainFile::writeChunk(const std::vector<uint8_t>& chunk, std::string* failure) {
  const std::string path = qelLivePresetPath();
  std::string reason;
  if (!qelWriteLivePreset(chunk, path, failure != nullptr ? &reason : nullptr)) {
    if (failure != nullptr) *failure = path + "\n(" + (reason.empty() ? "no chain to write" : reason) + ")";
    return false;
  }
  m_onDisk = chunk;
  // The lists' bank and program beside it, so that the next start shows them again.
  if (II_miscNativeAccess* engine = m_wrapper.currentEngine()) qelShownProgram::remember(*engine);
  return true;
}
