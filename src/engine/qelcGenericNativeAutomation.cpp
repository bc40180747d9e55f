// Host automation: values the user moves go out to the host by automation index,
// values the host sets come in to the first chain module that owns the code.

#include "engine/qelcGenericNative.h"

#include "engine/qelAutomationPermission.h"
#include "engine/qelEngineInstantiation.h"
#include "engine/qelHostCallback.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"

#include <cmath>

namespace {
// NaN and infinity are refused; a denormal counts as 0.
bool acceptIncoming(float& value, int32_t index) {
  if (!std::isfinite(value)) {
    QEL_LOG(QEL_LOG_ERROR, "Tried to feed invalid number through automation. iAutoParameterIndex %d", index);
    return false;
  }
  // The value is passed by reference, so the caller carries on with the cleaned number: 1e-40f
  // comes in and 0 is cached, scaled and offered to the modules.
  if (std::fpclassify(value) == FP_SUBNORMAL) value = 0.0f;
  return true;
}

// Used for log lines only; a kind outside the three known ones still gets a text, so the result is
// never null.
const char* kindText(int32_t kind) {
  switch (kind) {
    case qelStockParameter::kKindFloat:
      return "bIsFloat";
    case qelStockParameter::kKindSwitch:
      return "bIsBool";
    case qelStockParameter::kKindInt:
      return "bIsInt";
    default:
      return "UNKNOWN TYPE";
  }
}
}  // namespace

// Host indices are handed out in call order: the list's size before the push becomes the index, so
// the first code gets 0 and the next 1. The mapping is kept both ways, from index to code in
// m_automatable and from code to index in the record. Changing the order of the calls therefore
// changes which parameter the host reaches by a given index. An unknown code is ignored and uses
// up no index.
template <typename T, int P>
void qelcGenericNative<T, P>::makeAutomatable(int32_t code) {
  qelStockParameter* r = getStockParameter(code);
  if (!r) return;
  const auto index = static_cast<int32_t>(m_automatable.size());
  QEL_LOG(QEL_LOG_VERBOSE, "Making internal parameter %d (%s) automatable. Automatable parameter is %d", code,
          r->szShortName ? r->szShortName : "", index);
  r->iAutomationIndex = index;
  // fDefault doubles as the cache of the last number the host sent. Starting it at fMin gives the
  // getters a defined answer before the first write.
  r->fDefault = r->fMin;
  m_automatable.push_back(code);
}

// The text-dump line of every value sent to the host.
template <typename T, int P>
void qelcGenericNative<T, P>::logOutgoingAutomation(int32_t index, double value, double minimum, double maximum,
                                                    bool opening) {
  // Both tests come before the name lookup, so a value that is not logged costs no string
  // building.
  if (!qelIsLogging() || !m_automationLog.wanted(index, value, opening)) return;
  QEL_LOG(QEL_LOG_TEXTDUMP, "Sending automation. Parameter %d, name %s, value %f. (Min = %f, Max = %f)", index,
          getAutomatableParameterName(index).c_str(), value, minimum, maximum);
}

// The record of an automatable code when a host can take its changes; null otherwise.
template <typename T, int P>
const qelStockParameter* qelcGenericNative<T, P>::automationTarget(int32_t code) {
  const qelStockParameter* r = getStockParameter(code);
  // A negative index marks a record that makeAutomatable has not numbered.
  if (!r || r->iAutomationIndex < 0) {
    QEL_LOG(QEL_LOG_ERROR, "iStockParameterIndex %d not automatable. Please find cause of misunderstanding.", code);
    return nullptr;
  }
  // A missing host is not logged as an error; the senders just return false.
  return m_pHost ? r : nullptr;
}

// With either automation switch off nothing is sent, yet the answer is true: false is kept for a
// code that cannot be automated or a missing host.
template <typename T, int P>
bool qelcGenericNative<T, P>::sendAutomation(int32_t code, float value) {
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return true;
  const qelStockParameter* r = automationTarget(code);
  if (!r) return false;
  const int32_t index = r->iAutomationIndex;
  // A gesture is opened by the first float value sent after the press, while no parameter is noted
  // as current. Later values of the same gesture find the index set and skip this, so the host
  // gets one begin per gesture, and gets it before the value.
  const bool opening = m_bGesturePressed && m_iCurrentAutomatableParameter == -1;
  if (opening) {
    m_iCurrentAutomatableParameter = index;
    m_pHost->automationGestureBegin(index);
  }
  logOutgoingAutomation(index, value, r->fMin, r->fMax, opening);
  m_pHost->automateFloat(index, value, r->fMin, r->fMax);
  return true;
}

// Sends a whole number with the record's limits cut to integers. Unlike sendAutomation it opens no
// gesture.
template <typename T, int P>
bool qelcGenericNative<T, P>::sendAutomationInt(int32_t code, int32_t value) {
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return true;
  const qelStockParameter* r = automationTarget(code);
  if (!r) return false;
  const int32_t index = r->iAutomationIndex;
  logOutgoingAutomation(index, static_cast<double>(value), 0.0, 1000000.0, false);
  m_pHost->automateInt(index, value, static_cast<int32_t>(r->fMin), static_cast<int32_t>(r->fMax));
  return true;
}

// Like the integer variant, but the host gets no range, and no gesture is opened here either.
template <typename T, int P>
bool qelcGenericNative<T, P>::sendAutomationBool(int32_t code, bool value) {
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return true;
  const qelStockParameter* r = automationTarget(code);
  if (!r) return false;
  const int32_t index = r->iAutomationIndex;
  logOutgoingAutomation(index, value ? 1.0 : 0.0, 0.0, 1.0, false);
  m_pHost->automateBool(index, value);
  return true;
}

// Walks the chain from the front and stops at the first module that takes the value, so of two
// modules knowing the same code only the earlier one changes. Switches use the flag, the other
// kinds the number. The caller holds m_lock while the chain is walked.
template <typename T, int P>
bool qelcGenericNative<T, P>::offerAutomation(const qelStockParameter& r, int32_t code, float value, bool on) {
  for (Module* m : m_chain) {
    int32_t taken = 0;
    if (r.iKind == qelStockParameter::kKindFloat) {
      taken = m->setFloat(code, value);
    } else if (r.iKind == qelStockParameter::kKindSwitch) {
      taken = m->setBool(code, on);
    } else if (r.iKind == qelStockParameter::kKindInt) {
      // The small addition makes up for rounding in the scaling: 2.995 becomes 3.005 and gives 3,
      // while 2.9 becomes 2.91 and still gives 2. Without it a step could land one too low.
      taken = m->setInt(code, static_cast<int32_t>(std::floor(value + 0.01f)));
    } else {
      // The kind belongs to the parameter, not to the module, so asking further modules would not
      // help.
      return false;
    }
    if (taken) {
      m->refreshGUI();
      return true;
    }
  }
  return false;
}

// Both host entries: a plain value, or one in 0..1 scaled into the parameter's range.
template <typename T, int P>
bool qelcGenericNative<T, P>::applyHostAutomation(int32_t index, float value, bool fromUnitRange) {
  // Switched-off automation counts as handled: true is returned, and neither the cache nor a
  // module is touched.
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return true;
  if (qelIsLogging() && index >= 0 && index < getAutomatableCount()) {
    QEL_LOG(QEL_LOG_TEXTDUMP, "Incoming automation. Parameter %d, name %s, value %f", index,
            getAutomatableParameterName(index).c_str(), value);
  }
  // Checked before the cache is written, so a NaN can never be read back from it later.
  if (!acceptIncoming(value, index)) return false;
  Lock lock(m_lock);
  qelStockParameter* r = getAutomatableParameter(index);
  if (!r) {
    QEL_LOG(QEL_LOG_ERROR, "iAutoParameterIndex out of range");
    return false;
  }
  // The host's own number is cached before any scaling and before a module is asked, so it is kept
  // even when no module in the chain takes it.
  r->fDefault = value;
  const int32_t code = m_automatable[index];
  float applied = value;
  // With a range of -20 to 20, a unit value of 0.75 becomes -20 + 0.75 * 40 = 10. A plain value
  // goes on unchanged.
  if (fromUnitRange)
    applied = r->fMin + value * (r->fMax - r->fMin);
  else
    QEL_LOG(QEL_LOG_VERBOSE, "%s", kindText(r->iKind));
  // The switch state comes from the host's number, not the scaled one: 0.5 is off, 0.51 is on.
  if (offerAutomation(*r, code, applied, value > 0.5f)) return true;
  QEL_LOG(QEL_LOG_WARNING, "Parameter currently not automatable. Caching instead... (%d, %f)",
          fromUnitRange ? code : index, value);
  // False here means that no module took the value, although it has been cached.
  return false;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setHostAutomationFloat_Now(int32_t index, float value) {
  return applyHostAutomation(index, value, false);
}

template <typename T, int P>
bool qelcGenericNative<T, P>::setHostAutomationFloat_0_1_Now(int32_t index, float value) {
  return applyHostAutomation(index, value, true);
}

// Asks the modules in the same front-to-back order as offerAutomation and turns the first answer
// into a float, with a switch as 0 or 1. When it returns false, out has not been written.
template <typename T, int P>
bool qelcGenericNative<T, P>::readFromChain(const qelStockParameter& r, int32_t code, float* out) {
  for (Module* m : m_chain) {
    if (r.iKind == qelStockParameter::kKindFloat) {
      float f = 0.0f;
      if (m->getFloat(code, &f)) return *out = f, true;
    } else if (r.iKind == qelStockParameter::kKindSwitch) {
      bool b = false;
      if (m->getBool(code, &b)) return *out = b ? 1.0f : 0.0f, true;
    } else if (r.iKind == qelStockParameter::kKindInt) {
      int32_t i = 0;
      if (m->getInt(code, &i)) return *out = static_cast<float>(i), true;
    } else {
      return false;
    }
  }
  return false;
}

template <typename T, int P>
float qelcGenericNative<T, P>::getHostAutomationFloat_0_1_Now(int32_t index) {
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return 0.0f;
  Lock lock(m_lock);
  const qelStockParameter* r = getAutomatableParameter(index);
  if (!r) {
    QEL_LOG(QEL_LOG_ERROR, "iAutoParameterIndex out of range");
    return 0.0f;
  }
  const int32_t code = m_automatable[index];
  float value = 0.0f;
  if (readFromChain(*r, code, &value)) {
    // Undoes the scaling of applyHostAutomation: 10 in a range of -20 to 20 gives 30 / 40 = 0.75.
    // A switch is already 0 or 1 and is passed on as it is.
    const float result = r->iKind == qelStockParameter::kKindSwitch
                             ? value
                             : qelSafeFloat((value - r->fMin) / (r->fMax - r->fMin));
    QEL_LOG(QEL_LOG_VERBOSE, "getHostAutomationFloat_0_1_Now returning: (%d, %f)", index, result);
    return result;
  }
  const float result = std::max(r->fMin, r->fDefault);
  QEL_LOG(QEL_LOG_WARNING, "Parameter currently not automatable. Using caching value... (%d, %f, %f)", code,
          r->fDefault, result);
  return result;
}

template <typename T, int P>
float qelcGenericNative<T, P>::getHostAutomationFloat_Now(int32_t index) {
  if (!getAutomationEnabled() || !m_bAutomationEnabled) return 0.0f;
  Lock lock(m_lock);
  const qelStockParameter* r = getAutomatableParameter(index);
  if (!r) {
    QEL_LOG(QEL_LOG_ERROR, "iAutoParameterIndex out of range");
    return 0.0f;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "%s", kindText(r->iKind));
  const int32_t code = m_automatable[index];
  float value = 0.0f;
  if (readFromChain(*r, code, &value)) {
    // Example: the host wrote 0.7 and the module reports on, which reads as 1.0. Both lie above
    // 0.5, so 0.7 goes back and the host sees no change it did not make. If the switch has since
    // been turned off, the two disagree and 0.0 is returned.
    if (r->iKind == qelStockParameter::kKindSwitch && (value > 0.5f) == (r->fDefault > 0.5f)) {
      // The switch agrees with what the host wrote: give back the host's own number.
      QEL_LOG(QEL_LOG_WARNING,
              "The actual boolean value of this parameter is the same as the one that is cached. We will therefor "
              "take a chance at returning the cached floating point value.");
      QEL_LOG(QEL_LOG_WARNING, "Returning %f instead of %f", r->fDefault, value);
      return r->fDefault;
    }
    return value;
  }
  // Reached when no module in the chain answers the code: the host reads back what it last wrote,
  // or fMin if it has written nothing.
  QEL_LOG(QEL_LOG_WARNING, "Parameter currently not automatable. Using cache value... (%d, %f)", code, r->fDefault);
  return r->fDefault;
}

// The template bodies live in this .cpp, so a member that other files call has to be instantiated
// here. A changed signature must be changed in its line too.
QEL_ENGINE_MEMBER(void, makeAutomatable, (int32_t))
QEL_ENGINE_MEMBER(const qelStockParameter*, automationTarget, (int32_t))
QEL_ENGINE_MEMBER(void, logOutgoingAutomation, (int32_t, double, double, double, bool))
QEL_ENGINE_MEMBER(bool, sendAutomation, (int32_t, float))
QEL_ENGINE_MEMBER(bool, sendAutomationInt, (int32_t, int32_t))
QEL_ENGINE_MEMBER(bool, sendAutomationBool, (int32_t, bool))
QEL_ENGINE_MEMBER(bool, offerAutomation, (const qelStockParameter&, int32_t, float, bool))
QEL_ENGINE_MEMBER(bool, applyHostAutomation, (int32_t, float, bool))
QEL_ENGINE_MEMBER(bool, setHostAutomationFloat_Now, (int32_t, float))
QEL_ENGINE_MEMBER(bool, setHostAutomationFloat_0_1_Now, (int32_t, float))
QEL_ENGINE_MEMBER(bool, readFromChain, (const qelStockParameter&, int32_t, float*))
QEL_ENGINE_MEMBER(float, getHostAutomationFloat_0_1_Now, (int32_t))
QEL_ENGINE_MEMBER(float, getHostAutomationFloat_Now, (int32_t))
