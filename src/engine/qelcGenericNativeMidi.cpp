// MIDI routing: every message reaches every chain module, then drives the
// parameters the map assigns to it.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "framework/II_miscModulePanel.h"
#include "framework/qelChainChanges.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"

namespace {
constexpr int32_t kNoteOn = 0x90;
constexpr int32_t kProgramChange = 0xC0;
}  // namespace

template <typename T, int P>
bool qelcGenericNative<T, P>::receiveMidi(int32_t status, int32_t data1, int32_t data2) {
  status &= 0xFF;
  data1 &= 0xFF;
  data2 &= 0xFF;
  // Messages a load raises wait until this message is handled and the lock is free.
  holdPresetMessages();
  bool result = false;
  int32_t program = -1;
  {
    Lock lock(m_lock);
    QEL_LOG(QEL_LOG_STATUS, "Incoming Midi message: Status: %d, A: %d, B: %d", status, data1, data2);
    qelGuiNotifier* gui = notifier();
    if (gui && gui->isMidiLearnerOpen()) {
      // The dialog is being taught a mapping: no module and no mapped parameter sees it.
      result = gui->offerMidiToLearner(status, data1, data2);
    } else if ((status & 0xF0) == kProgramChange && isPresetLoading()) {
      // A box raised by a load runs the event loop; a program change arriving there
      // would start a second load inside the first.
      QEL_LOG(QEL_LOG_WARNING, "Program change %d dropped while a preset loads", data1);
    } else if ((status & 0xF0) == kProgramChange) {
      for (Module* m : m_chain) m->OnMidiMessage(status, data1, data2);
      program = data1;
      result = true;
    } else {
      result = applyMidiMap(status, data1, data2);
    }
  }
  // The load reads a bank file and rebuilds the chain inside its own mute bracket; under
  // this lock the audio thread, already past its mute check, would wait for all of it.
  if (program >= 0) loadProgram(program);
  releasePresetMessages();
  return result;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::applyMidiMap(int32_t status, int32_t data1, int32_t data2) {
  for (Module* m : m_chain) m->OnMidiMessage(status, data1, data2);
  const int32_t kind = status & 0xF0;
  if (kind == kNoteOn && data2 == 0) return true;
  if (kind == kProgramChange) {
    loadProgram(data1);
    return true;
  }
  for (const qelParamMapEntry& e : m_midiMap) {
    if (e.iMidiKind != kind || (e.iMidiNumber != -1 && e.iMidiNumber != data1)) continue;
    // Entries come from presets too: a code outside the table or a module beyond
    // the chain is passed over.
    if (e.iCode < 0 || e.iCode >= kStockParameterCount) continue;
    if (e.iModule >= chainLength()) continue;
    const qelStockParameter& r = m_stockParameters[e.iCode];
    Module* m = e.iModule >= 0 ? m_chain[e.iModule] : nullptr;
    if (r.iKind == qelStockParameter::kKindFloat) {
      const long double v = static_cast<long double>(r.fMin) +
                            (static_cast<long double>(r.fMax) - r.fMin) * (static_cast<long double>(data2) / 127.0L);
      if (m) {
        m->setFloat(e.iCode, static_cast<float>(v));
      } else {
        setFloat(e.iCode, static_cast<float>(v));
      }
    } else if (r.iKind == qelStockParameter::kKindSwitch && m) {
      bool on = false;
      m->getBool(e.iCode, &on);
      m->setBool(e.iCode, !on);
      if (II_miscModulePanel* panel = m->getPanel()) {
        panel->OnModuleEnableChanged();
        m->checkGuardBytes("enabling or disabling controls");
      }
    }
    if (m) {
      m->refreshGUI();
    } else if (qelGuiNotifier* gui = notifier()) {
      gui->requestChainHeaderRefresh();
    }
  }
  return true;
}

// The MIDI map dialog is the user interface's; the engine only asks for it.
template <typename T, int P>
int32_t qelcGenericNative<T, P>::openMidiMap(wxWindow* parent, int32_t module, int32_t parameter) {
  qelGuiNotifier* gui = notifier();
  const int32_t ran = gui ? gui->openMidiMap(parent, module, parameter) : 0;
  // The dialog edits the map in place: what it stored is kept with the chain.
  if (ran != 0) qelChainChanges::mark();
  return ran;
}

// Readers for the MIDI map dialog.

template <typename T, int P>
std::string qelcGenericNative<T, P>::getMidiMapParameterName(qelParamMap*, qelParamMap::iterator entry) {
  Lock lock(m_lock);
  const qelStockParameter* r = getStockParameter(entry->iCode);
  if (!r || !r->szLongName) return std::string();
  return r->szLongName;
}

template <typename T, int P>
bool qelcGenericNative<T, P>::getMidiMapEvent(qelParamMap*, qelParamMap::iterator entry, int32_t* kind,
                                              int32_t* number) {
  Lock lock(m_lock);
  if (kind) *kind = entry->iMidiKind;
  if (number) *number = entry->iMidiNumber;
  return true;
}

template <typename T, int P>
std::string qelcGenericNative<T, P>::getMidiMapModuleName(qelParamMap*, qelParamMap::iterator entry) {
  Lock lock(m_lock);
  if (entry->iModule < 0) return "Chain header";
  if (!validChainIndex(entry->iModule)) return std::string();
  const char* name = m_chain[entry->iModule]->getTypeName();
  return name ? name : std::string();
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::getMidiMapModuleIndex(qelParamMap*, qelParamMap::iterator entry) {
  Lock lock(m_lock);
  return entry->iModule;
}

QEL_ENGINE_MEMBER(bool, receiveMidi, (int32_t, int32_t, int32_t))
QEL_ENGINE_MEMBER(int32_t, openMidiMap, (wxWindow*, int32_t, int32_t))
QEL_ENGINE_MEMBER(bool, applyMidiMap, (int32_t, int32_t, int32_t))
QEL_ENGINE_MEMBER(std::string, getMidiMapParameterName, (qelParamMap*, qelParamMap::iterator))
QEL_ENGINE_MEMBER(bool, getMidiMapEvent, (qelParamMap*, qelParamMap::iterator, int32_t*, int32_t*))
QEL_ENGINE_MEMBER(std::string, getMidiMapModuleName, (qelParamMap*, qelParamMap::iterator))
QEL_ENGINE_MEMBER(int32_t, getMidiMapModuleIndex, (qelParamMap*, qelParamMap::iterator))
