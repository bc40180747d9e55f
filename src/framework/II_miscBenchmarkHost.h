#pragma once

// What the module benchmark needs of the engine it runs on: its lock, its module
// registry and its chain. The engine implements it.

#include "framework/MODULE_CORE_INFO.h"

#include <cstdint>
#include <vector>

class II_miscEngineServices;
template <typename T, int P>
class qelcModuleCore;

template <typename T, int P>
class II_miscBenchmarkHost {
 public:
  virtual ~II_miscBenchmarkHost() = default;

  // Lock and sample rate of the engine.
  virtual II_miscEngineServices& benchmarkServices() = 0;
  // The benchmark runs only when the engine's main GUI exists.
  virtual bool hasMainGUI() = 0;
  // The module-core list; its order is the order of the measurements.
  virtual const std::vector<MODULE_CORE_INFO>& benchmarkCoreList() = 0;

  // The whole chain as a preset chunk, so the user's chain survives the run.
  virtual bool captureChain(std::vector<uint8_t>& chunk) = 0;
  // Rebuilds the chain from such a chunk.
  virtual bool restoreChain(const std::vector<uint8_t>& chunk) = 0;
  // Deletes every module of the chain.
  virtual void deleteCurrentModules() = 0;
  // Creates a module of that core index and appends it to the chain; null when it
  // cannot be created. The chain owns it.
  virtual qelcModuleCore<T, P>* appendNewModule(int32_t coreIndex) = 0;
  // Rebuilds the GUI's column of module panels now, so chain modules get panels.
  virtual void rebuildPanelColumn() = 0;
};
