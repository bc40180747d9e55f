/*
 * Supplies the engine's two instantiations, and with them the member definitions that the header
 * only declares. The constructor builds the parameter table, the two loaders fill the inherited
 * category and module lists from qelModuleRegistry, and the destructor deletes the current
 * modules.
 */
#include "engine/KeloNative_jyx.h"

#include "engine/qelEngineScope.h"
#include "framework/qelLog.h"
#include "framework/qelModuleRegistry.h"

#include <cstring>

template <typename T, int P>
KeloNative_jyx<T, P>::KeloNative_jyx(qelHostCallback* host) : KeloNative<T, P>(host) {
  QEL_ENGINE_SCOPE("KeloNative_jyx", "KeloNative_jyx");
  this->buildStockParameterTable();
}

template <typename T, int P>
KeloNative_jyx<T, P>::~KeloNative_jyx() {
  QEL_ENGINE_SCOPE("KeloNative_jyx", "~KeloNative_jyx");
  // Runs before the base destructor, while the inherited members still exist.
  this->deleteCurrentModules();
}

template <typename T, int P>
bool KeloNative_jyx<T, P>::isPresetChunkId(const char* id) {
  if (!id) return false;
  // Compares exactly four bytes and looks for no terminator, so id must point to at least four
  // readable bytes; "TQ2abc" is accepted too.
  return std::memcmp(id, "TQ2a", 4) == 0 || std::memcmp(id, "TQ3a", 4) == 0;
}

template <typename T, int P>
void KeloNative_jyx<T, P>::LoadModuleCoreCategories() {
  QEL_ENGINE_SCOPE("KeloNative_jyx", "LoadModuleCoreCategories");
  qelModuleRegistry::loadModuleCoreCategories(this->m_moduleCategories);
  QEL_LOG(QEL_LOG_VERBOSE, "Loaded categories: %d", static_cast<int32_t>(this->m_moduleCategories.size()));
}

template <typename T, int P>
void KeloNative_jyx<T, P>::LoadModuleCoreList() {
  QEL_ENGINE_SCOPE("KeloNative_jyx", "LoadModuleCoreList");
  qelModuleRegistry::loadModuleCoreList(this->m_moduleCores);
  QEL_LOG(QEL_LOG_VERBOSE, "Loaded module cores: %d", static_cast<int32_t>(this->m_moduleCores.size()));
}

template class KeloNative_jyx<float, 0>;
template class KeloNative_jyx<double, 1>;
