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

bool qelLiveChainFile::write() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr || !qelSaveLivePreset(*engine, qelLivePresetPath(), m_bKeepOriginal)) return false;
  // The file now holds this session's chain: a later write must not keep that aside.
  m_bKeepOriginal = false;
  // The lists' bank and program beside it, so that the next start shows them again.
  qelShownProgram::remember(*engine);
  return true;
}
