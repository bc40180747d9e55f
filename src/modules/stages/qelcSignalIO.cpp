/*
 * Loads a signal record into the input level, six filter sections and their switches, and writes
 * or clears such records. prepare only fixes the rate before handing over to applySettings, so a
 * later edit can go to applySettings alone and reuse that rate.
 */
#include "modules/stages/qelcSignalIO.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>
#include <cstring>

template <typename T, int P>
void qelcSignalIO<T, P>::prepare(T fs, const qelSignalIOSettings& settings) {
  m_sampleRate = static_cast<float>(qelStageRate(fs));
  applySettings(settings);
}

template <typename T, int P>
void qelcSignalIO<T, P>::applySettings(const qelSignalIOSettings& s) {
  // No pickup gives a thousand volts; a level beyond only overflows the stages.
  m_inputLevel = static_cast<T>(std::fmin(std::fmax(qelSafeFloat(s.inputLevel), -1000.0f), 1000.0f));
  // Input slot k lands in section k and output slot k in 3 + k, the split the two process loops
  // rely on. The rate is set first because the design uses it.
  for (int k = 0; k < 3; ++k) {
    m_section[k].sampleRate = static_cast<T>(m_sampleRate);
    m_section[k].applySettings(s.inputSection[k].settings);
    m_section[3 + k].sampleRate = static_cast<T>(m_sampleRate);
    m_section[3 + k].applySettings(s.outputSection[k].settings);
    m_on[k] = qelIsOn(s.inputOn[k]);
    m_on[3 + k] = qelIsOn(s.outputOn[k]);
  }
}

template <typename T, int P>
void qelcSignalIO<T, P>::setDefaultSignalIOSettings(qelSignalIOSettings* out) {
  if (out == nullptr) return;
  struct Slot {
    float frequency, q;
    int32_t type;
  };
  static constexpr Slot kInput[3] = {{160.0f, 0.5f, 2}, {550.0f, 0.4f, 1}, {4250.0f, 0.5f, 3}};
  static constexpr Slot kOutput[3] = {{50.0f, 0.5f, 2}, {750.0f, 0.4f, 1}, {4250.0f, 0.5f, 3}};
  // About 0.0992, so a signal enters the stages at roughly a tenth.
  out->inputLevel = static_cast<float>(std::exp(-2.3105359077453613));
  for (int k = 0; k < 3; ++k) {
    out->inputSection[k].settings = {kInput[k].frequency, 0.0f, kInput[k].q, 0.0f, kInput[k].type};
    out->outputSection[k].settings = {kOutput[k].frequency, 0.0f, kOutput[k].q, 0.0f, kOutput[k].type};
    out->inputOn[k] = QEL_SWITCH_OFF;
    out->outputOn[k] = QEL_SWITCH_OFF;
  }
}

// A cleared record has input level 0 and so silences the input, unlike one filled with the
// defaults. Null comes back as null.
qelSignalIOSettings* clearSignalIOSettings(qelSignalIOSettings* record) {
  if (record != nullptr) std::memset(record, 0, sizeof *record);
  return record;
}

template class qelcSignalIO<float, 0>;
template class qelcSignalIO<double, 1>;
