/*
 * Adapts one engine to the benchmark's interface. Chain capture, deletion, appending and restoring
 * all act on the live chain of the engine given at construction, so a captured chunk can be put
 * back after the edits. The panel rebuild goes to the GUI notifier instead.
 */
#pragma once

// What the module benchmark needs of an engine, answered by that engine.

#include "engine/qelcGenericNative.h"
#include "framework/II_miscBenchmarkHost.h"
#include "framework/qelGuiNotifier.h"

template <typename T, int P>
class qelEngineBenchmarkHost : public II_miscBenchmarkHost<T, P> {
 public:
  // Only a reference is kept, so the engine must outlive this host.
  explicit qelEngineBenchmarkHost(qelcGenericNative<T, P>& engine) : m_engine(engine) {}

  II_miscEngineServices& benchmarkServices() override { return m_engine; }
  bool hasMainGUI() override { return m_engine.getGUIWindow() != nullptr; }
  const std::vector<MODULE_CORE_INFO>& benchmarkCoreList() override { return *m_engine.getModuleCoreList(); }
  bool captureChain(std::vector<uint8_t>& chunk) override { return m_engine.getPreset(chunk); }
  bool restoreChain(const std::vector<uint8_t>& chunk) override {
    return m_engine.setPreset(chunk.data(), static_cast<int32_t>(chunk.size()), true);
  }
  void deleteCurrentModules() override { m_engine.deleteCurrentModules(); }
  qelcModuleCore<T, P>* appendNewModule(int32_t coreIndex) override {
    // Refused before the cast below, which would turn -1 into 4294967295.
    if (coreIndex < 0) return nullptr;
    qelcModuleCore<T, P>* m = m_engine.createNewModule(static_cast<uint32_t>(coreIndex), false);
    // The module count is the index one past the end: with 3 modules the new one goes in at 3.
    m_engine.insertModuleAt(m, m_engine.getModuleCount());
    return m;
  }
  void rebuildPanelColumn() override {
    if (qelGuiNotifier* gui = qelGetGuiNotifier()) gui->rebuildModulePanelsNow();
  }

 private:
  qelcGenericNative<T, P>& m_engine;
};
