#include "app/main/qelLiveChainFile.h"

#include "app/host/qelFormatWrapper.h"
#include "engine/preset/qelLivePreset.h"

qelLiveChainFile::qelLiveChainFile(qelFormatWrapper& wrapper) : m_wrapper(wrapper) {}

void qelLiveChainFile::restore() {
  if (II_miscNativeAccess* engine = m_wrapper.currentEngine())
    m_bKeepOriginal = qelApplyLivePreset(*engine, qelLivePresetPath()) == qelLivePresetResult::Unreadable;
}

bool qelLiveChainFile::write() {
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr || !qelSaveLivePreset(*engine, qelLivePresetPath(), m_bKeepOriginal)) return false;
  // The file now holds this session's chain: a later write must not keep that aside.
  m_bKeepOriginal = false;
  return true;
}
