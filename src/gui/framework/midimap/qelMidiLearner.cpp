/*
 * Publishes one modal dialog through a mutex-guarded pointer, so that a thread delivering messages
 * can reach it from the end of its setup until ShowModal returns. The same mutex guards the query
 * that tells whether an input is open.
 */
#include "gui/framework/midimap/qelMidiLearner.h"

#include "gui/framework/midimap/autoParamMidiMap.h"

#include <wx/intl.h>

#include <mutex>
#include <utility>

namespace {
std::mutex g_learnerLock;
autoParamMidiMap* g_pOpen = nullptr;  // guarded by g_learnerLock
std::function<bool()> g_inputOpen;     // guarded by g_learnerLock
}  // namespace

int32_t qelMidiLearner::openMidiMap(wxWindow* parent, II_miscNativeAccess* engine, int32_t module,
                                    int32_t parameter) {
  auto* dialog = new autoParamMidiMap(parent, 10000, _("MIDI map"), wxDefaultPosition, wxSize(512, 300),
                                      wxDEFAULT_DIALOG_STYLE);
  dialog->fillParameterList(engine, module, parameter);
  {
    // The dialog is filled before the pointer is set, so no message reaches it half built.
    std::lock_guard<std::mutex> lock(g_learnerLock);
    g_pOpen = dialog;
  }
  dialog->ShowModal();
  {
    // Taking the lock waits for an offer still running; later ones find null, so Destroy comes
    // after.
    std::lock_guard<std::mutex> lock(g_learnerLock);
    g_pOpen = nullptr;
  }
  dialog->Destroy();
  return 1;
}

bool qelMidiLearner::isOpen() {
  std::lock_guard<std::mutex> lock(g_learnerLock);
  return g_pOpen != nullptr;
}

bool qelMidiLearner::offer(int32_t status, int32_t data1, int32_t data2) {
  std::lock_guard<std::mutex> lock(g_learnerLock);
  return g_pOpen && g_pOpen->learnMidiMessage(status, data1, data2);
}

autoParamMidiMap* qelMidiLearner::openDialog() {
  std::lock_guard<std::mutex> lock(g_learnerLock);
  return g_pOpen;
}

void qelMidiLearner::setInputOpenQuery(std::function<bool()> query) {
  std::lock_guard<std::mutex> lock(g_learnerLock);
  g_inputOpen = std::move(query);
}

bool qelMidiLearner::inputOpen() {
  std::function<bool()> query;
  {
    // The query is copied here and run unlocked, so it may call this class without deadlocking.
    std::lock_guard<std::mutex> lock(g_learnerLock);
    query = g_inputOpen;
  }
  return !query || query();
}
