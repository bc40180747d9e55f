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
  m_writer.settle();
  m_writer.setOnDisk(restored);
  m_lastHanded = {};
  // Without a saved chain the start plays the first bank's first program and shows it.
  if (live != qelLivePresetResult::None && live != qelLivePresetResult::Empty)
    qelShownProgram::restore(*engine, restored);
}

bool qelLiveChainFile::write(std::string* failure) {
  // A chain handed to the writer before is written first, so that this one is the last.
  m_writer.settle();
  if (m_bLeaveFile) {
    const std::string path = qelLivePresetPath();
    QEL_LOG(QEL_LOG_WARNING, "%s was not read whole and could not be kept aside: it is not replaced", path.c_str());
    if (failure != nullptr) *failure = path + "\n(it was not read whole and could not be kept aside)";
    return false;
  }
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return false;
  qelChainCapture capture;
  if (!engine->capturePreset(capture)) {
    if (failure != nullptr) *failure = qelLivePresetPath() + "\n(no chain to write)";
    return false;
  }
  return writeCapture(capture, failure);
}

qelLiveChainFile::Outcome qelLiveChainFile::writeChanged(std::string& failure) {
  failure.clear();
  if (m_bLeaveFile) {
    failure = qelLivePresetPath() + "\n(it was not read whole and could not be kept aside)";
    return Outcome::Failed;
  }
  II_miscNativeAccess* engine = m_wrapper.currentEngine();
  if (engine == nullptr) return Outcome::Unchanged;
  qelChainCapture capture;
  if (!engine->capturePreset(capture)) {
    failure = qelLivePresetPath() + "\n(no chain to write)";
    return Outcome::Failed;
  }
  if (capture == m_lastHanded) return Outcome::Unchanged;
  m_lastHanded = capture;
  m_writer.hand(std::move(capture), qelLivePresetPath());
  return Outcome::Handed;
}

std::optional<qelLiveChainFile::Outcome> qelLiveChainFile::writtenOutcome(std::string& failure) {
  std::optional<qelChainWriter::Result> result = m_writer.takeResult();
  if (!result) return std::nullopt;
  failure = result->failure;
  switch (result->outcome) {
    case qelChainWriter::Outcome::Written:
      // The lists' bank and program beside it, so that the next start shows them again.
      if (II_miscNativeAccess* engine = m_wrapper.currentEngine()) qelShownProgram::remember(*engine);
      return Outcome::Written;
    case qelChainWriter::Outcome::Unchanged: return Outcome::Unchanged;
    case qelChainWriter::Outcome::Failed:
      // Not on disk: the next try hands it again.
      m_lastHanded = {};
      return Outcome::Failed;
  }
  return Outcome::Failed;
}

bool qelLiveChainFile::writeCapture(const qelChainCapture& capture, std::string* failure) {
  const std::string path = qelLivePresetPath();
  std::vector<uint8_t> chunk;
  if (!capture.seal(chunk)) {
    if (failure != nullptr) *failure = path + "\n(no chain to write)";
    return false;
  }
  std::string reason;
  if (!qelWriteLivePreset(chunk, path, failure != nullptr ? &reason : nullptr)) {
    if (failure != nullptr) *failure = path + "\n(" + (reason.empty() ? "no chain to write" : reason) + ")";
    return false;
  }
  m_writer.setOnDisk(std::move(chunk));
  m_lastHanded = capture;
  // The lists' bank and program beside it, so that the next start shows them again.
  if (II_miscNativeAccess* engine = m_wrapper.currentEngine()) qelShownProgram::remember(*engine);
  return true;
}
