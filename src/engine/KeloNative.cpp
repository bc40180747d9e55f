#include "engine/KeloNative.h"

#include "engine/qelAboutText.h"
#include "engine/qelEngineScope.h"
#include "engine/qelStockParameterTable.h"
#include "framework/II_miscMainGuiFactory.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"

template <typename T, int P>
KeloNative<T, P>::KeloNative(qelHostCallback* host) : qelcGenericNative<T, P>(host) {
  QEL_ENGINE_SCOPE("KeloNative", "KeloNative");
}

template <typename T, int P>
KeloNative<T, P>::~KeloNative() {
  QEL_ENGINE_SCOPE("KeloNative", "~KeloNative");
}

template <typename T, int P>
qelGuiSize KeloNative<T, P>::getGUISize() {
  typename qelcGenericNative<T, P>::Lock lock(this->m_lock);
  this->readGUIOptions();
  this->m_iModuleHeight = this->m_iUnitHeight;
  QEL_LOG(QEL_LOG_STATUS, "Using module height of %d modules", this->m_iModuleHeight);
  qelGuiNotifier* gui = this->notifier();
  const int32_t scrollBar = gui ? gui->verticalScrollBarWidth() : 0;
  return qelGuiSize{kGuiWidth + scrollBar, kModuleRowPixels * this->m_iModuleHeight};
}

template <typename T, int P>
int32_t KeloNative<T, P>::openModuleTweak(II_miscCoreAccess* module) {
  // One Tweak dialog at a time; a second request is refused quietly.
  if (this->m_bTweakOpen || module == nullptr) return 1;
  QEL_ENGINE_SCOPE("KeloNative", "openModuleTweak");
  II_miscMainGuiFactory* factory = qelGetMainGuiFactory();
  if (factory == nullptr || !this->beginTweak()) return 1;
  factory->runModuleTweak(*module);
  // Program changes and preset chunks that came meanwhile run now.
  this->endTweak();
  return 1;
}

template <typename T, int P>
qelGenericGUI* KeloNative<T, P>::OnCreateGUI(wxWindow* parent) {
  QEL_ENGINE_SCOPE("KeloNative", "OnCreateGUI");
  II_miscMainGuiFactory* factory = qelGetMainGuiFactory();
  if (factory == nullptr) return nullptr;
  qelGenericGUI* gui = factory->createMainGUI(*this, parent);
  if (gui == nullptr) return nullptr;
  {
    typename qelcGenericNative<T, P>::Lock lock(this->m_lock);
    this->m_pGUI = gui;
  }
  factory->setUpMainGUI(gui);
  return gui;
}

template <typename T, int P>
void KeloNative<T, P>::OnDestroyGUI() {
  qelGenericGUI* gui = this->getGUIWindow();
  if (gui == nullptr) return;
  // The GUI's destructor detaches it (and every module panel) under the lock first.
  if (II_miscMainGuiFactory* factory = qelGetMainGuiFactory()) factory->destroyMainGUI(gui);
  typename qelcGenericNative<T, P>::Lock lock(this->m_lock);
  this->m_pGUI = nullptr;
}

template <typename T, int P>
void KeloNative<T, P>::OnRefreshGUI() {
  qelGenericGUI* gui = this->getGUIWindow();
  if (gui == nullptr) return;
  if (II_miscMainGuiFactory* factory = qelGetMainGuiFactory()) factory->refreshMainGUI(gui);
}

template <typename T, int P>
std::string KeloNative<T, P>::getCreditsLibraries() {
  return "wxWidgets, PortAudio, PortMidi, OpenSSL";
}

template <typename T, int P>
std::string KeloNative<T, P>::getCreditsThanks() {
  return std::string();
}

template <typename T, int P>
int32_t KeloNative<T, P>::OnOpenAbout(wxWindow* parent) {
  QEL_ENGINE_SCOPE("KeloNative", "OnOpenAbout");
  if (qelGuiNotifier* gui = this->notifier()) gui->openAboutBox(parent, qelAboutLines(*this));
  return 0;
}

template <typename T, int P>
void KeloNative<T, P>::repaintChainHeader() {
  if (qelGuiNotifier* gui = this->notifier()) gui->repaintChainHeader();
}

template <typename T, int P>
int32_t KeloNative<T, P>::refreshChainHeader(int32_t) {
  this->verifyParamMap();
  if (qelGuiNotifier* gui = this->notifier()) gui->requestChainHeaderRefresh();
  return 0;
}

template <typename T, int P>
void KeloNative<T, P>::buildStockParameterTable() {
  auto fill = [this](int32_t code, const char* longName, const char* shortName, float lo, float hi, int32_t kind) {
    qelStockParameter* r = this->getStockParameter(code);
    r->szLongName = longName;
    r->szShortName = shortName;
    r->fMin = lo;
    r->fMax = hi;
    r->iKind = kind;
  };
  const auto bands = qelEqualiserBands();
  const auto columns = qelEqualiserColumns();
  for (size_t b = 0; b < bands.size(); ++b) {
    for (size_t c = 0; c < columns.size(); ++c) {
      fill(bands[b].codes[c], qelEqualiserLongName(b, c), nullptr, columns[c].fMin, columns[c].fMax,
           columns[c].iKind);
    }
  }
  for (const qelStockParameterRow& row : qelStockParameterRows())
    fill(row.code, row.szLongName, row.szShortName, row.fMin, row.fMax, row.iKind);
  for (int32_t code : qelAutomatableCodes()) this->makeAutomatable(code);
}

template class KeloNative<float, 0>;
template class KeloNative<double, 1>;
