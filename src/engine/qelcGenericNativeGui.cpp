// The engine's side of its user interface: building the main GUI into the host's
// window, handing out one panel per chain module, and letting go of both.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "engine/qelEngineScope.h"
#include "framework/qelLog.h"

template <typename T, int P>
qelGenericGUI* qelcGenericNative<T, P>::createGUI(wxWindow* parent) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "createGUI");
  {
    Lock lock(m_lock);
    if (m_pGUI != nullptr) {
      QEL_LOG(QEL_LOG_VERBOSE, "Returning existing m_pGUI");
      return m_pGUI;
    }
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Creating new m_pGUI");
  // Built outside the lock: window work never keeps the audio thread waiting.
  if (OnCreateGUI(parent) != nullptr) OnRefreshGUI();
  Lock lock(m_lock);
  return m_pGUI;
}

template <typename T, int P>
void qelcGenericNative<T, P>::detachGUI() {
  Lock lock(m_lock);
  m_pGUI = nullptr;
  // The GUI's windows, the module panels among them, are destroyed after this returns:
  // no module may reach its panel from here on.
  for (Module* m : m_chain) m->detachGUI();
}

template <typename T, int P>
II_miscModulePanel* qelcGenericNative<T, P>::getModuleGUI(int32_t index, wxWindow* parent) {
  Module* m = nullptr;
  {
    Lock lock(m_lock);
    if (!validChainIndex(index)) return nullptr;
    m = m_chain[index];
  }
  // Chain edits run on the GUI thread only, so the module stays while its panel is built.
  return m->getGUI(parent);
}

QEL_ENGINE_MEMBER(qelGenericGUI*, createGUI, (wxWindow*))
QEL_ENGINE_MEMBER(void, detachGUI, ())
QEL_ENGINE_MEMBER(II_miscModulePanel*, getModuleGUI, (int32_t, wxWindow*))
