#include "engine/KeloNative.h"

#include "engine/qelEngineScope.h"
#include "engine/qelStockParameterTable.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"

#include <string>
#include <vector>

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
  auto fill = [this](int32_t code, const char* longName, const char* shortName, float lo, float hi, int32_t kind) {
    qelStockParameter* r = this->getStockParameter(code);
    r->szLongName = longName;
    r->szShortName = shortName;
    r->fMin = lo;
    r->fMax = hi;
    r->iKind = kind;
  };
  // Long names of the equaliser family are made once per process and never freed,
  // like the constant texts of the other rows.
  static const std::vector<std::string> equaliserNames = [] {
    std::vector<std::string> names;
    for (const qelEqualiserBandCodes& band : qelEqualiserBands())
      for (const qelEqualiserColumn& column : qelEqualiserColumns())
        names.push_back(std::string(column.szName) + " (" + band.szBand + ")");
    return names;
  }();
  size_t name = 0;
  for (const qelEqualiserBandCodes& band : qelEqualiserBands()) {
    const auto columns = qelEqualiserColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
      fill(band.codes[c], equaliserNames[name++].c_str(), nullptr, columns[c].fMin, columns[c].fMax, columns[c].iKind);
    }
  }
  for (const qelStockParameterRow& row : qelStockParameterRows())
    fill(row.code, row.szLongName, row.szShortName, row.fMin, row.fMax, row.iKind);
  for (int32_t code : qelAutomatableCodes()) this->makeAutomatable(code);
}

template class KeloNative<float, 0>;
template class KeloNative<double, 1>;
