#include "engine/KeloNative.h"

#include "engine/qelEngineScope.h"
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
int32_t KeloNative<T, P>::openModuleTweak(II_miscCoreAccess*) {
  // One Tweak dialog at a time; the dialog itself comes with the GUI framework.
  return 0;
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
  // The records the engine and its splitters rely on; the full table comes with the
  // preset banks.
  auto set = [this](int32_t code, const char* longName, const char* shortName, float lo, float hi, int32_t kind) {
    qelStockParameter* r = this->getStockParameter(code);
    r->szLongName = longName;
    r->szShortName = shortName;
    r->fMin = lo;
    r->fMax = hi;
    r->iKind = kind;
  };
  set(19, "Enable or disable feature 1", nullptr, 0.0f, 1.0f, qelStockParameter::kKindSwitch);
  set(28, "Output level", "Out Vol", -32.0f, 32.0f, qelStockParameter::kKindFloat);
  set(114, "Enable or disable module", nullptr, 0.0f, 1.0f, qelStockParameter::kKindSwitch);
  set(141, "Dry/wet mix", nullptr, 0.0f, 100.0f, qelStockParameter::kKindFloat);
  set(202, "Input level", nullptr, -32.0f, 32.0f, qelStockParameter::kKindFloat);
  set(230, "Pan chain A", nullptr, 0.0f, 100.0f, qelStockParameter::kKindFloat);
  set(231, "Pan chain B", nullptr, 0.0f, 100.0f, qelStockParameter::kKindFloat);
}

template class KeloNative<float, 0>;
template class KeloNative<double, 1>;
