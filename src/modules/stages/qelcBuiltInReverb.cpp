#include "modules/stages/qelcBuiltInReverb.h"

#include "convolver/qelcFFTConvolverFactory.h"
#include "framework/qelDeferredMessages.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void reportFailure(const std::string& path) {
  QEL_LOG(QEL_LOG_ERROR, "Could not load file %s", path.c_str());
  qelDeferMessage(4, "Could not load file " + path);
}

}  // namespace

template <typename T, int P>
bool qelcBuiltInReverb<T, P>::isAcceptableName(const std::string& name) {
  if (name.empty()) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

template <typename T, int P>
void qelcBuiltInReverb<T, P>::prepare(float fs, const qelcFFTConvolverSettings& settings, const std::string& folder) {
  const int32_t size = chooseFFTConvolverSize(fs, &settings);
  if (m_pConv && m_pConv->log2Size() != size) m_pConv.reset();
  if (!m_pConv) {
    try {
      m_pConv = createFFTConvolver<T, P>(size);
    } catch (const std::bad_alloc&) {
      QEL_LOG(QEL_LOG_ERROR, "Out of memory for the built-in reverb; the model plays without it");
      m_lastKey.clear();
      return;
    }
  }

  // The name field need not hold its terminator.
  const std::string name(settings.szFileName, strnlen(settings.szFileName, sizeof settings.szFileName));
  const bool relative = qelIsOn(settings.iRelativePath);
  const std::string path = relative ? folder + name : name;
  const std::string key = path + '\n' + std::to_string(settings.iHalfRate == QEL_SWITCH_ON) + '\n' +
                          std::to_string(static_cast<double>(fs));
  if (key == m_lastKey) return;
  m_lastKey = key;
  if (name.size() == sizeof settings.szFileName || !isAcceptableName(name) || (relative && folder.empty()) ||
      !isRegularFile(path)) {
    reportFailure(path);
    return;
  }
  ++m_iLoads;
  m_pConv->loadImpulseFile(fs, &settings, wxString::FromUTF8(folder));
  if (m_pConv->loadFailurePending()) reportFailure(path);
}

template <typename T, int P>
void qelcBuiltInReverb<T, P>::setAmount(float mix) {
  if (!m_pConv) return;
  const float m = qelSafeFloat(mix);
  const double t = std::fmin(std::fmax(static_cast<double>(m) / 10.0, 0.0), 1.0);
  const double wet = std::exp(2.0 * std::log(0.3) * (1.0 - t));
  m_pConv->setMix(static_cast<float>(wet * 10.0));
  const bool on = m > 0.02f;
  m_pConv->setEnabled(on);
  if (!on) m_pConv->reset();
}

template class qelcBuiltInReverb<float, 0>;
template class qelcBuiltInReverb<double, 1>;
