/*
 * Times the available module types in mono and in stereo inside the host's own chain and writes
 * the costs as text entries of one section. For each type, run empties the chain, appends a single
 * module, prepares it and hands it to measure twice; the stereo costs are summed on the way and
 * end in formatMeanLoad. The chain is shared with the engine, so everything from its capture to
 * its restoring happens under one engine lock.
 */
#include "framework/qelModuleBenchmark.h"

#include "framework/II_miscEngineServices.h"
#include "framework/II_miscModulePanel.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelLog.h"
#include "framework/qelModuleCostTable.h"
#include "framework/qelProcessorInfo.h"
#include "framework/qelTextFile.h"
#include "framework/qelcModuleCore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSection = "Processor";

// A failed entry is logged and the benchmark goes on, since run ignores the result.
bool writeCost(qelTextFile& file, const std::string& key, const std::string& value) {
  const bool ok = file.writeEntry(kSection, key, value, false);
  if (!ok) QEL_LOG(QEL_LOG_ERROR, "Could not write \"%s\" to the performance file", key.c_str());
  return ok;
}

}  // namespace

template <typename T, int P>
double qelModuleBenchmark<T, P>::measure(qelcModuleCore<T, P>& module, int32_t channels) {
  qelAlignedBuffer<T> input[2];
  qelAlignedBuffer<T> work[2];
  // Both channels are filled even for a mono run. The sine advances 10/1024 radian per frame, so a
  // period takes about 643 frames and a block holds roughly 1.6 of them.
  for (int32_t c = 0; c < 2; ++c) {
    input[c].grow(kFrames);
    work[c].grow(kFrames);
    for (int32_t i = 0; i < kFrames; ++i) input[c].pData[i] = static_cast<T>(std::sin(i * 10.0 / 1024.0));
  }
  module.setChannels(channels);
  const auto start = std::chrono::steady_clock::now();
  for (int32_t block = 0; block < kBlocks; ++block) {
    // process is handed the work buffers themselves, so the input is copied in again for each
    // block; otherwise a module that writes in place would be fed its own output. The copy is part
    // of the timed span.
    for (int32_t c = 0; c < channels && c < 2; ++c) {
      std::memcpy(work[c].pData, input[c].pData, sizeof(T) * kFrames);
    }
    module.process(work, kFrames, channels);
  }
  const auto end = std::chrono::steady_clock::now();
  const double elapsedUs = std::chrono::duration<double, std::micro>(end - start).count();
  // Frames count once whatever the channel count, so a stereo cost covers both channels together:
  // 204800 us over 1024 * 100 = 102400 samples gives 2.0.
  const int32_t samples = kFrames * kBlocks;
  const double cost = elapsedUs / samples;
  QEL_LOG(QEL_LOG_TEXTDUMP, "Module %s consumes %.4f uS per sample (%d channels). Tested on %d samples.",
          module.getTypeName(), cost, channels, samples);
  return cost;
}

template <typename T, int P>
std::string qelModuleBenchmark<T, P>::formatMeanLoad(double stereoSum, size_t typeCount) {
  // Without any module type there is no mean; 0 rather than a division by zero.
  const float mean = typeCount == 0 ? 0.0f : static_cast<float>(stereoSum) / static_cast<float>(typeCount);
  // A mean of 2 us per sample gives 2 * 44100 / 1000000 * 100, written as "8.8200 %".
  return qelModuleCostTable::formatCost(static_cast<double>(mean) * 44100.0 / 1000000.0 * 100.0) + " %";
}

template <typename T, int P>
bool qelModuleBenchmark<T, P>::run(II_miscBenchmarkHost<T, P>& host, const std::string& path) {
  if (!host.hasMainGUI()) return false;
  qelEngineLockGuard lock(host.benchmarkServices());

  // Measuring replaces the chain module by module; keep the user's chain to put back.
  std::vector<uint8_t> savedChain;
  const bool chainSaved = host.captureChain(savedChain);
  if (!chainSaved) QEL_LOG(QEL_LOG_WARNING, "Could not capture the chain before the benchmark");

  qelTextFile file;
  bool fileOpen = false;
  if (!path.empty()) {
    std::remove(path.c_str());
    fileOpen = file.Create(wxString::FromUTF8(path));
  }
  std::string name, identifier, extra;
  qelGetProcessorInfo(name, identifier, extra);
  if (fileOpen) {
    writeCost(file, "ProcessorNameString", name);
    writeCost(file, "Identifier", identifier);
    writeCost(file, "Extra2", extra);
  }

  const std::vector<MODULE_CORE_INFO> cores = host.benchmarkCoreList();
  double stereoSum = 0.0;
  size_t typeCount = 0;
  for (size_t k = 0; k < cores.size(); ++k) {
    // Types this build has no module for, and types removed from stock, are no
    // types of this engine: nothing to measure.
    if (!cores[k].available) continue;
    ++typeCount;
    const std::string& typeName = cores[k].sname;
    host.deleteCurrentModules();
    // k is the type's index in the core list, which is why skipped types still advance it.
    qelcModuleCore<T, P>* module = host.appendNewModule(static_cast<int32_t>(k));
    if (module == nullptr) {
      QEL_LOG(QEL_LOG_ERROR, "Benchmark could not create module %s", typeName.c_str());
      continue;
    }
    module->resetPreset();
    module->prepare();
    host.rebuildPanelColumn();
    if (II_miscModulePanel* panel = module->getPanel()) panel->writeDocumentation(cores[k].category);
    const double mono = measure(*module, 1);
    const double stereo = measure(*module, 2);
    if (fileOpen) {
      writeCost(file, typeName + " mono", qelModuleCostTable::formatCost(mono));
      writeCost(file, typeName + " stereo", qelModuleCostTable::formatCost(stereo));
    } else {
      QEL_LOG(QEL_LOG_ERROR, "Could not open or create performance file");
    }
    stereoSum += stereo;
    module->unprepare();
  }
  if (fileOpen) writeCost(file, "Mean CPU load", formatMeanLoad(stereoSum, typeCount));

  // The last measured module is still in the chain and has to go before the user's modules return.
  // The panel column is rebuilt last so that it follows the restored chain.
  host.deleteCurrentModules();
  if (chainSaved) host.restoreChain(savedChain);
  host.rebuildPanelColumn();
  return true;
}

// The template bodies are in this file alone, so another sample type needs a line here and its
// extern twin in the header.
template class qelModuleBenchmark<float, 0>;
template class qelModuleBenchmark<double, 1>;
