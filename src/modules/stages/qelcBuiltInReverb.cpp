/*
 * Keeps a convolver loaded with the impulse the settings name, and turns the stored amount into
 * its mix and on/off state. prepare creates the convolver, or replaces it when the needed size
 * differs, and goes on to load only if its key has changed. setAmount does nothing without a
 * convolver, so prepare has to run before it.
 */
#include "modules/stages/qelcBuiltInReverb.h"

#include "convolver/qelcFFTConvolverFactory.h"
#include "framework/II_miscEngineServices.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"
#include "modules/cabinet/qelImpulseName.h"

#include <cmath>
#include <cstring>
#include <new>

template <typename T, int P>
void qelcBuiltInReverb<T, P>::prepare(float fs, const qelcFFTConvolverSettings& settings,
                                      II_miscEngineServices& engine) {
  const int32_t size = chooseFFTConvolverSize(fs, &settings);
  if (m_pConv && m_pConv->log2Size() != size) m_pConv.reset();
  if (!m_pConv) {
    try {
      m_pConv = createFFTConvolver<T, P>(size);
    } catch (const std::bad_alloc&) {
      QEL_LOG(QEL_LOG_ERROR, "Out of memory for the built-in reverb; the model plays without it");
      // No real key is empty, so clearing it keeps the next prepare from returning at the key
      // comparison.
      m_lastKey.clear();
      return;
    }
  }

  // The name field need not hold its terminator.
  const qelReverbImpulseTarget target = qelLocateReverbImpulse(settings);
  const std::string& name = target.name;
  const std::string& path = target.path;
  const std::string key = path + '\n' + std::to_string(qelIsOn(settings.iHalfRate)) + '\n' +
                          std::to_string(static_cast<double>(fs));
  if (key == m_lastKey) return;
  // Stored before the checks, so a bad name is posted once and not again at every prepare with the
  // same key.
  m_lastKey = key;
  if (name.empty()) {
    engine.postMessage(kQelBoxOkError, "Could not load file " + path);
    return;
  }
  const std::vector<std::string> problems = qelReverbImpulseProblems(name, sizeof settings.szFileName, path);
  if (!problems.empty()) {
    for (const std::string& text : problems) engine.postMessage(kQelBoxOkError, text);
    return;
  }
  ++m_iLoads;
  m_pConv->loadImpulseFile(fs, &target.settings, wxString::FromUTF8(target.folder.c_str()));
  if (m_pConv->loadFailurePending())
    engine.postMessage(kQelBoxOkError, "Could not load file " + path + m_pConv->loadFailureDetail());
}

template <typename T, int P>
void qelcBuiltInReverb<T, P>::setAmount(float mix) {
  if (!m_pConv) return;
  const float m = qelSafeFloat(mix);
  const double t = std::fmin(std::fmax(static_cast<double>(m) / 10.0, 0.0), 1.0);
  // Amount 10 gives wet 1 and a mix of 10, 5 gives 0.3 and 3, and 0 still gives 0.09 and 0.9, so
  // it is the switch below that silences the reverb.
  const double wet = std::exp(2.0 * std::log(0.3) * (1.0 - t));
  m_pConv->setMix(static_cast<float>(wet * 10.0));
  const bool on = m > 0.02f;
  m_pConv->setEnabled(on);
  if (!on) m_pConv->reset();
}

template class qelcBuiltInReverb<float, 0>;
template class qelcBuiltInReverb<double, 1>;
