// The chain: module creation by core index, insertion, deletion, replacement and
// moves, with the parameter map kept in step.

#include "engine/qelcGenericNative.h"

#include "engine/qelEngineInstantiation.h"
#include "engine/qelEngineScope.h"
#include "engine/qelParamMapUpkeep.h"
#include "engine/utl_splitter_b.h"
#include "framework/qelChainChanges.h"
#include "framework/qelGuiNotifier.h"
#include "framework/qelLog.h"
#include "framework/qelModuleRegistry.h"

#include <cstring>

// Compares addresses after converting each module to the interface type, so both sides point at
// the same base part of the object. Returns -1 when the module is not in the chain.
template <typename T, int P>
int32_t qelcGenericNative<T, P>::chainIndexOf(II_miscCoreAccess* module) const {
  for (size_t i = 0; i < m_chain.size(); ++i) {
    if (static_cast<II_miscCoreAccess*>(m_chain[i]) == module) return static_cast<int32_t>(i);
  }
  return -1;
}

// Tells two failures apart: -2 for a null pointer, -1 for a module that is not in the chain.
template <typename T, int P>
int32_t qelcGenericNative<T, P>::getModuleIndex(II_miscCoreAccess* module) {
  if (!module) return -2;
  return chainIndexOf(module);
}

// Builds a module but does not put it into the chain: the caller owns the result until it hands it
// to insertModuleAt. Null means that nothing was created, and the insert functions pass that on
// unchecked, since insertModuleAt ignores null.
template <typename T, int P>
typename qelcGenericNative<T, P>::Module* qelcGenericNative<T, P>::createNewModule(uint32_t coreIndex,
                                                                                    bool checkDefaultCabinet) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "createNewModule");
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  // The insert and replace functions already hold this lock when they call here, so m_lock has to
  // allow locking again by the same thread.
  Lock lock(m_lock);
  // Core indices come from the GUI and from files: anything outside the list, a
  // record removed from stock or one without a factory creates nothing.
  if (coreIndex >= m_moduleCores.size()) {
    QEL_LOG(QEL_LOG_WARNING, "createNewModule: Index = %u is not a module core", coreIndex);
    return nullptr;
  }
  const MODULE_CORE_INFO& record = m_moduleCores[coreIndex];
  QEL_LOG(QEL_LOG_VERBOSE, "createNewModule: Index = %d, Name = %s", static_cast<int32_t>(coreIndex),
          record.sname.c_str());
  Module* m = nullptr;
  if (!record.sname.empty() && record.category != QEL_CATEGORY_REMOVED) {
    // The precision is fixed at compile time, so each engine contains only the call to its own
    // factory. A record lacking that factory leaves m null.
    if constexpr (P == 0) {
      if (record.floatFactory) m = record.floatFactory(*this);
    } else {
      if (record.doubleFactory) m = record.doubleFactory(*this);
    }
  }
  if (!m) {
    QEL_LOG(QEL_LOG_WARNING, "createNewModule: Failed to create module = %s", record.sname.c_str());
    return nullptr;
  }
  m->resetChannels();
  if (checkDefaultCabinet) {
    const std::string cabinet = m->getDefaultCabinet();
    // The cabinet is only requested through the notifier, not loaded here; without a notifier the
    // module is returned all the same.
    if (!cabinet.empty()) {
      QEL_LOG(QEL_LOG_VERBOSE, "Module wishes to load cabinet %s", cabinet.c_str());
      if (qelGuiNotifier* gui = notifier()) gui->requestDefaultCabinet(m, cabinet);
    }
  }
  return m;
}

// Looks the name up in the stock list and goes on by index. A null name is searched as empty text,
// and no default cabinet is requested on this path.
template <typename T, int P>
typename qelcGenericNative<T, P>::Module* qelcGenericNative<T, P>::createNewModule(const char* typeName) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "createNewModule");
  const int32_t index = qelModuleRegistry::findCoreIndex(m_moduleCores, typeName ? typeName : "");
  Module* m = nullptr;
  if (index >= 0) m = createNewModule(static_cast<uint32_t>(index), false);
  if (!m) QEL_LOG(QEL_LOG_VERBOSE, "createNewModule: Failed to create module = %s", typeName ? typeName : "");
  return m;
}

// Takes over the module and puts it at the position, moving later modules back by one. The
// parameter map is told of each insertion straight away, because its entries refer to modules by
// chain index. Callers hold m_lock.
template <typename T, int P>
void qelcGenericNative<T, P>::insertModuleAt(Module* module, int32_t position) {
  if (!module) return;
  // A position outside the chain means the end. A position equal to the length is valid and
  // appends as well.
  if (position < 0 || position > chainLength()) position = chainLength();
  m_chain.insert(m_chain.begin() + position, module);
  qelChainChanges::mark();
  qelParamMapUpkeep(m_midiMap, *this).mapInsertedModule(position);
  module->prepare();
  if (module->getChainRole() == QEL_CHAIN_ROLE_MERGE) {
    QEL_LOG(QEL_LOG_STATUS, "User inserts Splitter merge module. Inserting chain A & B as well");
    Module* splitters[2] = {new utl_splitter_b<T, P>(*this), new utl_splitter_a<T, P>(*this)};
    // Both go in at the same position, so the one inserted last ends up first. With the merge at
    // 3, the first splitter takes 3 and pushes the merge to 4, then the second takes 3: the order
    // is splitter a at 3, splitter b at 4, merge at 5. Swapping the array would swap the branches.
    for (Module* splitter : splitters) {
      splitter->resetChannels();
      m_chain.insert(m_chain.begin() + position, splitter);
      qelParamMapUpkeep(m_midiMap, *this).mapInsertedModule(position);
      splitter->prepare();
    }
  }
  if (qelGuiNotifier* gui = notifier()) gui->requestModuleRefresh();
  // Runs once at the end, when the splitters are in place and chain and map describe the same
  // modules again.
  verifyParamMap();
}

// The index is not checked here, so callers must pass a valid one. The GUI is closed and the
// module unprepared while the object still exists. Verifying the map is left to the caller, which
// may remove several modules in a row.
template <typename T, int P>
void qelcGenericNative<T, P>::removeModuleAt(int32_t index) {
  Module* m = m_chain[index];
  m->destroyGUI();
  m->unprepare();
  delete m;
  m_chain.erase(m_chain.begin() + index);
  qelChainChanges::mark();
  // The map gets the index the module had before it was erased.
  clearParamMap(index);
}

// The index is passed by reference and comes back as the place where a replacement belongs, which
// replaceModule relies on. An invalid index changes nothing.
template <typename T, int P>
void qelcGenericNative<T, P>::deleteModuleAt(int32_t& index) {
  if (!validChainIndex(index)) return;
  // Read now, because the module is gone after the removal and its role is still needed below.
  const int32_t role = m_chain[index]->getChainRole();
  removeModuleAt(index);
  if (role > QEL_CHAIN_ROLE_ORDINARY) {
    // Splitters and merge come and go together: remove every one of them.
    for (;;) {
      int32_t j = -1;
      // The search starts over after each removal, since erasing shifts the indices behind it. The
      // outer loop ends when a full pass finds no such module.
      for (int32_t k = 0; k < chainLength(); ++k) {
        if (m_chain[k]->getChainRole() >= QEL_CHAIN_ROLE_BRANCH_A) {
          j = k;
          break;
        }
      }
      if (j < 0) break;
      removeModuleAt(j);
    }
  }
  verifyParamMap();
  // Makes up for the partners that stood in front. With splitter a at 3, splitter b at 4 and the
  // merge directly after at 5, deleting the merge gives 5 - 2 = 3 and deleting splitter b gives 4
  // - 1 = 3. Deleting splitter a needs no correction.
  if (role == QEL_CHAIN_ROLE_BRANCH_B) index -= 1;
  if (role == QEL_CHAIN_ROLE_MERGE) index -= 2;
}

// Here true means that the module is where it was asked to be, so equal indices succeed before
// they are even checked against the chain.
template <typename T, int P>
bool qelcGenericNative<T, P>::moveModule(int32_t from, int32_t to) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "moveModule");
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  if (from == to) return true;
  // Indices outside the chain are refused like -1: nothing outside the chain is touched.
  if (!validChainIndex(from) || !validChainIndex(to)) return false;
  Module* m = m_chain[from];
  m_chain.erase(m_chain.begin() + from);
  // The target is the module's final index, counted after the erase. In a chain A, B, C, moving 0
  // to 2 first leaves B, C and then gives B, C, A. A valid target is at most the shortened length,
  // so the insert stays in range.
  m_chain.insert(m_chain.begin() + to, m);
  qelChainChanges::mark();
  if (qelGuiNotifier* gui = notifier()) gui->requestModuleRefresh();
  // Comes after the move, with both indices as the caller gave them, so that mappings follow their
  // modules to the new places.
  qelParamMapUpkeep(m_midiMap, *this).remapMovedModule(from, to);
  verifyParamMap();
  return true;
}

template <typename T, int P>
void qelcGenericNative<T, P>::insertModuleLast(int32_t coreIndex) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "insertModuleLast");
  // The option is read before the lock: the audio thread may be waiting for it.
  const bool autoCabs = readAutoSelectCabs();
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  // A negative core index turns into a very large unsigned number, which createNewModule refuses
  // as outside the list; nothing is inserted then.
  insertModuleAt(createNewModule(static_cast<uint32_t>(coreIndex), autoCabs), chainLength());
}

// The neighbour is looked up under the lock, so its index still holds when the new module goes in.
// A null or unknown neighbour means that nothing is created.
template <typename T, int P>
void qelcGenericNative<T, P>::insertModuleAfter(II_miscCoreAccess* module, int32_t coreIndex) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "insertModuleAfter");
  const bool autoCabs = readAutoSelectCabs();
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  const int32_t i = module ? chainIndexOf(module) : -1;
  if (i < 0) return;
  insertModuleAt(createNewModule(static_cast<uint32_t>(coreIndex), autoCabs), i + 1);
}

template <typename T, int P>
void qelcGenericNative<T, P>::insertModuleBefore(II_miscCoreAccess* module, int32_t coreIndex) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "insertModuleBefore");
  const bool autoCabs = readAutoSelectCabs();
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  const int32_t i = module ? chainIndexOf(module) : -1;
  if (i < 0) return;
  // The new module takes the neighbour's index, and the neighbour moves back by one.
  insertModuleAt(createNewModule(static_cast<uint32_t>(coreIndex), autoCabs), i);
}

// Deleting a splitter or the merge through here takes its partners along, as deleteModuleAt
// decides. The GUI refresh is requested here because deleteModuleAt does not do it.
template <typename T, int P>
void qelcGenericNative<T, P>::deleteModule(II_miscCoreAccess* module) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "deleteModule");
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  int32_t i = module ? chainIndexOf(module) : -1;
  if (i < 0) return;
  deleteModuleAt(i);
  if (qelGuiNotifier* gui = notifier()) gui->requestModuleRefresh();
}

template <typename T, int P>
void qelcGenericNative<T, P>::replaceModule(II_miscCoreAccess* module, int32_t coreIndex) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "replaceModule");
  const bool autoCabs = readAutoSelectCabs();
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  int32_t i = module ? chainIndexOf(module) : -1;
  if (i < 0) return;
  // Created before the old module is deleted: if creation fails, the chain stays as it was.
  Module* m = createNewModule(static_cast<uint32_t>(coreIndex), autoCabs);
  if (!m) return;
  deleteModuleAt(i);
  // Uses the index as deleteModuleAt corrected it, so a replaced merge module's successor lands
  // where the first splitter stood.
  insertModuleAt(m, i);
}

// Empties the chain from the front without looking at roles, since splitters and merge all go
// anyway.
template <typename T, int P>
void qelcGenericNative<T, P>::deleteCurrentModules() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "deleteCurrentModules");
  qelEngineMessageHold held(*this);  // boxes of module loads wait for the unlock
  Lock lock(m_lock);
  while (!m_chain.empty()) {
    Module* m = m_chain.front();
    m->destroyGUI();
    m->unprepare();
    delete m;
    m_chain.erase(m_chain.begin());
  }
  // The map is cleared once for the empty chain, not module by module as in removeModuleAt.
  clearParamMap(-1);
  verifyParamMap();
}

// Returns the first module of that type from the front of the chain, or null. The pointer stays
// owned by the chain and is valid only until that module is deleted.
template <typename T, int P>
typename qelcGenericNative<T, P>::Module* qelcGenericNative<T, P>::findModule(const char* typeName) {
  const char* wanted = typeName ? typeName : "";
  for (Module* m : m_chain) {
    const char* name = m->getTypeName();
    if (name && std::strcmp(name, wanted) == 0) return m;
  }
  return nullptr;
}

template <typename T, int P>
int32_t qelcGenericNative<T, P>::findCoreIndex(const char* typeName) {
  return qelModuleRegistry::findCoreIndex(m_moduleCores, typeName);
}

template <typename T, int P>
void qelcGenericNative<T, P>::deleteModuleFromStock(const char* typeName) {
  const int32_t index = findCoreIndex(typeName);
  if (index < 0) return;
  MODULE_CORE_INFO& record = m_moduleCores[index];
  // The record is emptied in place and not erased, so the core indices of all other records stay
  // the same. With the name cleared and the category set to removed, createNewModule refuses this
  // index from now on.
  record.sname.clear();
  record.category = QEL_CATEGORY_REMOVED;
  record.floatFactory = nullptr;
  record.doubleFactory = nullptr;
  record.available = false;
  QEL_LOG(QEL_LOG_STATUS, "Deleted module %s from stock", typeName);
}

// Parameter map on the engine's own map and chain.

template <typename T, int P>
bool qelcGenericNative<T, P>::isAnswered(int32_t module, int32_t code) const {
  // The code is used directly as an index into m_stockParameters, so the range has to be checked
  // first.
  if (code < 0 || code >= kStockParameterCount) return false;
  const int32_t kind = m_stockParameters[code].iKind;
  if (kind != qelStockParameter::kKindSwitch && kind != qelStockParameter::kKindInt &&
      kind != qelStockParameter::kKindFloat) {
    return false;
  }
  // The getters are not const, hence the cast. The values they deliver are thrown away; only
  // whether somebody answers counts.
  auto* self = const_cast<qelcGenericNative*>(this);
  bool b = false;
  int32_t i = 0;
  float f = 0.0f;
  // A negative module index stands for the engine's own parameters. An index past the end of the
  // chain is answered by nobody.
  if (module < 0) {
    if (kind == qelStockParameter::kKindSwitch) return self->getBool(code, &b);
    if (kind == qelStockParameter::kKindInt) return self->getInt(code, &i);
    return self->getFloat(code, &f);
  }
  if (module >= chainLength()) return false;
  Module* m = m_chain[module];
  if (kind == qelStockParameter::kKindSwitch) return m->getBool(code, &b) != 0;
  if (kind == qelStockParameter::kKindInt) return m->getInt(code, &i) != 0;
  return m->getFloat(code, &f) != 0;
}

template <typename T, int P>
void qelcGenericNative<T, P>::clearParamMap(int32_t module) {
  QEL_ENGINE_SCOPE("qelcGenericNative", "clearParamMap");
  qelParamMapUpkeep(m_midiMap, *this).clearParamMap(module);
}

template <typename T, int P>
void qelcGenericNative<T, P>::verifyParamMap() {
  QEL_ENGINE_SCOPE("qelcGenericNative", "verifyParamMap");
  qelParamMapUpkeep(m_midiMap, *this).verifyParamMap();
}

template <typename T, int P>
void qelcGenericNative<T, P>::makeModuleMappable(int32_t module) {
  qelParamMapUpkeep(m_midiMap, *this).makeModuleMappable(module);
}

template <typename T, int P>
void qelcGenericNative<T, P>::setMidiMapping(int32_t module, int32_t code, int32_t kind, int32_t number) {
  // The routing matches the message's kind whatever its channel, so a message learnt on
  // another channel than the first is stored by its kind. Every negative module index
  // (the chain header's panel asks with -2) is the engine's own -1: the one a stored
  // program keeps, and the one a later clear of the same knob finds again.
  if (module < 0) module = -1;
  // A new assignment counts as a change just as an insertion or a move does.
  qelChainChanges::mark();
  qelParamMapUpkeep(m_midiMap, *this).makeParameterMappable(module, code, qelParamMapEntry::kindOf(kind), number);
}

QEL_ENGINE_MEMBER(int32_t, chainIndexOf, (II_miscCoreAccess*) const)
QEL_ENGINE_MEMBER(int32_t, getModuleIndex, (II_miscCoreAccess*))
QEL_ENGINE_MEMBER(void, insertModuleAt, (Module*, int32_t))
QEL_ENGINE_MEMBER(void, removeModuleAt, (int32_t))
QEL_ENGINE_MEMBER(void, deleteModuleAt, (int32_t&))
QEL_ENGINE_MEMBER(bool, moveModule, (int32_t, int32_t))
QEL_ENGINE_MEMBER(void, insertModuleLast, (int32_t))
QEL_ENGINE_MEMBER(void, insertModuleAfter, (II_miscCoreAccess*, int32_t))
QEL_ENGINE_MEMBER(void, insertModuleBefore, (II_miscCoreAccess*, int32_t))
QEL_ENGINE_MEMBER(void, deleteModule, (II_miscCoreAccess*))
QEL_ENGINE_MEMBER(void, replaceModule, (II_miscCoreAccess*, int32_t))
QEL_ENGINE_MEMBER(void, deleteCurrentModules, ())
QEL_ENGINE_MEMBER(int32_t, findCoreIndex, (const char*))
QEL_ENGINE_MEMBER(void, deleteModuleFromStock, (const char*))
QEL_ENGINE_MEMBER(bool, isAnswered, (int32_t, int32_t) const)
QEL_ENGINE_MEMBER(void, clearParamMap, (int32_t))
QEL_ENGINE_MEMBER(void, verifyParamMap, ())
QEL_ENGINE_MEMBER(void, makeModuleMappable, (int32_t))
QEL_ENGINE_MEMBER(void, setMidiMapping, (int32_t, int32_t, int32_t, int32_t))
template qelcModuleCore<float, 0>* qelcGenericNative<float, 0>::createNewModule(uint32_t, bool);
// These return types differ between the two engines, so the instantiations are written out one by
// one, and each function needs a line for both.
template qelcModuleCore<double, 1>* qelcGenericNative<double, 1>::createNewModule(uint32_t, bool);
template qelcModuleCore<float, 0>* qelcGenericNative<float, 0>::createNewModule(const char*);
template qelcModuleCore<double, 1>* qelcGenericNative<double, 1>::createNewModule(const char*);
template qelcModuleCore<float, 0>* qelcGenericNative<float, 0>::findModule(const char*);
template qelcModuleCore<double, 1>* qelcGenericNative<double, 1>::findModule(const char*);
