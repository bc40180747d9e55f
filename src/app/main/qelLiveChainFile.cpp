#include "app/main/qelLiveChainFile.h"

#include "app/host/qelFormatWrapper.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelShownProgram.h"

#include <vector>

qelLiveChainFile::qelLiveChainFile(qelFormatWrapper& wrapper) : m_wrapper(wrapper) {}

void qelLiveChainFile::restore() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return;
  std::vector<uint8_t> restored;
  const qelLivePresetResult live = qelApplyLivePreset(*engine, qelLivePresetPath(), &restored);
  m_bKeepOriginal = live == qelLivePresetResult::Unreadable;
  // Without a saved chain the start plays the first bank's first program and shows it.
  if (live != qelLivePresetResult::None) qelShownProgram::restore(*engine, restored);
}

bool qelLiveChainFile::write(std::string* failure) {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return false;
  const std::string path = qelLivePresetPath();
  std::string reason;
  if (!qelSaveLivePreset(*engine, path, m_bKeepOriginal, failure != nullptr ? &reason : nullptr)) {
    if (failure != nullptr) *failure = path + "\n(" + (reason.empty() ? "no chain to write" : reason) + ")";
    return false;
  }
  // The file now holds this session's chain: a later write must not keep that aside.
  m_bKeepOriginal = false;
  // The lists' bank and program beside it, so that the next start shows them again.
  qelShownProgram::remember(*engine);
  return true;
}
