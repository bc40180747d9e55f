#pragma once

// The engines a host wrapper owns: 128 float and 128 double engine slots, indexed
// by channel, and the current engine that receives the forwarded calls. The
// standalone host fills only slot 0 of the precision "qualitymode" chooses.

#include "engine/II_miscNativeAccess.h"

#include <cstdint>
#include <functional>

class qelHostCallback;
template <typename T, int P>
class qelcGenericNative;

class qelEngineTable {
 public:
  static constexpr int32_t kChannels = 128;

  qelEngineTable() = default;
  ~qelEngineTable();
  qelEngineTable(const qelEngineTable&) = delete;
  qelEngineTable& operator=(const qelEngineTable&) = delete;

  // Start-up, once: message title, installation and data directories, then one
  // engine of the chosen precision, its start-up hook, and it becomes current.
  // Reads the options file and creates the engine; GUI thread. beforeFirstChain runs
  // once the engine is made (the directories settled, the session log open) and before
  // its start-up hook reads the first bank's program, whose plug-ins may open.
  void createEngine(qelHostCallback* host, const std::function<void()>& beforeFirstChain = {});
  // Exit, once: deletes the engines and forgets the current one.
  void deleteEngines();
  // Makes entry channel + 128 * precision current (null when empty or outside the table).
  void selectEngine(int32_t channel, int32_t precision);

  II_miscNativeAccess* current() const { return m_pCurrent; }
  qelcGenericNative<float, 0>* floatEngine(int32_t channel) const;
  qelcGenericNative<double, 1>* doubleEngine(int32_t channel) const;

  int32_t m_iPendingChannel = -1;    // channel of an engine switch in progress
  int32_t m_iPendingPrecision = -1;  // precision of that switch

 private:
  qelcGenericNative<float, 0>* m_floatEngines[kChannels] = {};
  qelcGenericNative<double, 1>* m_doubleEngines[kChannels] = {};
  II_miscNativeAccess* m_pCurrent = nullptr;
};
