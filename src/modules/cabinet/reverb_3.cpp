#include "modules/cabinet/reverb_3.h"

#include "convolver/qelcFFTConvolverFactory.h"
#include "convolver/qelcImpulseReader.h"
#include "engine/qelParamCodes.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelAppPaths.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/cabinet/qelImpulseName.h"
#include "modules/qelHeldRows.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

namespace pc = qelParamCode;

enum Action : int32_t { kNextLoad, kAmount };

// The convolver's settings lead the block.
constexpr size_t kConvolverAt = offsetof(qelReverb3Settings, convolver);

// The relative-path switch (the module's own code) takes effect at the next load. The
// amount keeps a tenth of itself, held to the control's range, by its own rule.
constexpr qelParamRow kParams[] = {
    qelSwitchRow(pc::kRelativePath, kConvolverAt + offsetof(qelcFFTConvolverSettings, iRelativePath), kNextLoad)
        .startsOn(true)
        .ranges(0.0f, 1.0f, "", "%.0f"),
    qelFloatRow(pc::kReverbAmount, kConvolverAt + offsetof(qelcFFTConvolverSettings, fMix), kAmount,
        qelParamStore::kByModel)
        .startsAt(10.0f),
};

constexpr const char* kDefaultName = "Default.ewav";
// The record keeps the amount control's value as a tenth of it.
constexpr float kMixPerAmount = 0.1f;

// A stored mix kept to what the amount control offers (its row's range, in the record's
// tenths): a huge mix from a preset would scale the wet signal past the float range. A NaN
// or infinity stays as stored; the mix reads it as 0.5 (qelSafeFloat).
float limitedMix(float stored, const qelHeldRows& held) {
  const qelControlRange r = qelScaledRange(held.rangeOf(pc::kReverbAmount), kMixPerAmount);
  return std::isfinite(stored) ? std::clamp(stored, r.lo, r.hi) : stored;
}

template <int P>
const char* prepareScope() {
  if constexpr (P == 0) return "reverb_3<float, 0>::OnPrepare";
  return "reverb_3<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
reverb_3<T, P>::reverb_3(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
reverb_3<T, P>::~reverb_3() = default;

template <typename T, int P>
void reverb_3<T, P>::writeDefaults() {
  // The rows first: written after the name, GCC 12 at -O3 takes their stores for stores
  // past the end of the name (a false stringop-overflow). No row keeps a field set below.
  this->writeRowDefaults();
  // Only the name and its terminator: the bytes behind it keep what they held.
  std::memcpy(m_state.convolver.szFileName, kDefaultName, std::strlen(kDefaultName) + 1);
  qelSetOn(m_state.convolver.iHalfRate, true);
  const float amount = this->rowDefault(pc::kReverbAmount);  // kept as a tenth
  m_state.convolver.fMix = static_cast<float>(static_cast<double>(amount) * 0.1);
  m_state.convolver.iReserved = 0;
}

template <typename T, int P>
std::string reverb_3<T, P>::impulseName() const {
  const char* field = m_state.convolver.szFileName;
  return std::string(field, strnlen(field, sizeof m_state.convolver.szFileName));
}

template <typename T, int P>
void reverb_3<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  loadReverbImpulse();
}

template <typename T, int P>
void reverb_3<T, P>::loadReverbImpulse() {
  m_state.convolver.fMix = limitedMix(m_state.convolver.fMix, this->heldRows());
  const float rate = this->getSampleRate();
  const int32_t wanted = chooseFFTConvolverSize(rate, &m_state.convolver);
  if (m_iConvolverLog2Size != wanted || !m_pFFTConvolver) {
    m_pFFTConvolver.reset();
    m_iConvolverLog2Size = 0;
    m_playing.none();
    m_pFFTConvolver = createFFTConvolver<T, P>(wanted);
    if (!m_pFFTConvolver) return;
    m_iConvolverLog2Size = wanted;
  }
  const qelReverbImpulseTarget target = qelLocateReverbImpulse(m_state.convolver);
  const std::string& path = target.path;
  II_miscEngineServices& engine = this->getEngine();
  const std::vector<std::string> problems =
      qelReverbImpulseProblems(target.name, sizeof m_state.convolver.szFileName, path);
  if (!problems.empty()) {
    m_report.failed(engine, path, problems);
    keepPlayingName();
    return;
  }
  qelcImpulseReader<T> probe;
  if (probe.read(wxString::FromUTF8(path.c_str())) != qelcImpulseReader<T>::Outcome::kRead) {
    m_report.failed(engine, path, {"Could not load file " + path + probe.problem()});
    keepPlayingName();
    return;
  }
  m_pFFTConvolver->loadImpulseFile(rate, &target.settings, wxString::FromUTF8(target.folder.c_str()));
  // The convolver keeps its previous impulse and only records why (no memory, no usable
  // rate); the engine shows it once its lock is free.
  if (m_pFFTConvolver->loadFailurePending()) {
    m_report.failed(engine, path, {"Could not load file " + path + m_pFFTConvolver->loadFailureDetail()});
    keepPlayingName();
    return;
  }
  m_report.forget();
  m_playing.loaded(m_state.convolver.szFileName, sizeof m_state.convolver.szFileName,
                   m_state.convolver.iRelativePath);
}

template <typename T, int P>
void reverb_3<T, P>::keepPlayingName() {
  if (m_playing.restore(m_state.convolver.szFileName, sizeof m_state.convolver.szFileName,
                        m_state.convolver.iRelativePath))
    this->refreshGUI();
}

template <typename T, int P>
void reverb_3<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Without a convolver (no memory for it) the signal passes unchanged.
  if (!m_pFFTConvolver) return;
  T* pointers[2] = {block[0].pData, block[1].pData};
  m_pFFTConvolver->processBlock(pointers, frames, channels);
}

template <typename T, int P>
int32_t reverb_3<T, P>::OnSetText(int32_t code, const std::string& text) {
  if (code != pc::kImpulseName) return 0;
  // A name that does not fit is refused whole: a cut name would load another file.
  if (text.size() >= sizeof m_state.convolver.szFileName || text.find('\0') != std::string::npos) {
    QEL_LOG(QEL_LOG_ERROR, "Reverb impulse name of %zu bytes refused", text.size());
    this->getEngine().postMessage(kQelBoxOkError, "The impulse name\n" + text + "\nis longer than 255 characters.");
    return 1;
  }
  std::memset(m_state.convolver.szFileName, 0, sizeof m_state.convolver.szFileName);
  std::memcpy(m_state.convolver.szFileName, text.data(), text.size());
  m_report.forget();  // a name the user picks is reported again when it fails
  loadReverbImpulse();
  return 1;
}

template <typename T, int P>
int32_t reverb_3<T, P>::OnGetText(int32_t code, std::string* out) {
  if (code != pc::kImpulseName) return 0;
  *out = impulseName();
  return 1;
}

template <typename T, int P>
void reverb_3<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  if (row.action != kAmount) return;
  m_state.convolver.fMix = limitedMix(static_cast<float>(static_cast<double>(value) * 0.1), this->heldRows());
  if (m_pFFTConvolver) m_pFFTConvolver->setMix(qelSafeFloat(m_state.convolver.fMix));
}

template <typename T, int P>
int32_t reverb_3<T, P>::OnGetValue(int32_t code, float* f, int32_t* i, bool* b) {
  // The amount reads back ten times the kept mix, held as the setter holds it.
  if (code != pc::kReverbAmount) return Frame::OnGetValue(code, f, i, b);
  *f = qelSafeFloat(limitedMix(m_state.convolver.fMix, this->heldRows())) * 10.0f;
  return 1;
}

template class reverb_3<float, 0>;
template class reverb_3<double, 1>;

const std::span<const qelParamRow> qelReverb3Traits::kParamRows = kParams;

void reverb_3_register(std::vector<MODULE_CORE_INFO>& cores) {
  reverb_3<float, 0>::template registerModel<reverb_3>(cores);
}
