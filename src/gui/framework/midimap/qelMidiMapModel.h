#pragma once

// The MIDI learn logic of the MIDI map dialog, without a window: the rows of the
// engine's map, the wait for a message, and the mapping it becomes. A message is only
// taken here; the mapping is written later on the GUI thread (applyLearned), because
// messages arrive with the engine lock held.

#include "engine/qelParamMapEntry.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class II_miscNativeAccess;

class qelMidiMapModel {
 public:
  struct Row {
    std::string index;      // "#": the chain index, -1 for the chain header
    std::string module;
    std::string parameter;
    std::string mapping;
  };

  virtual ~qelMidiMapModel() = default;

  static std::string describeMapping(int32_t status, int32_t dataByte);

  void setSource(II_miscNativeAccess* engine, int32_t moduleFilter, int32_t parameterFilter);
  // One parameter learnt from a control's menu: no list, the dialog waits at once.
  bool isSingleParameter() const { return m_iModuleFilter != -1; }
  std::vector<Row> rows() const;

  void selectRow(int32_t row);
  void stopLearning();
  // Called for every incoming message while the dialog is open (engine lock held):
  // takes the first one while waiting and asks for applyLearned on the GUI thread.
  bool learnMidiMessage(int32_t status, int32_t data1, int32_t data2);
  // Writes the learnt message into the engine's map. Returns the row it changed
  // (0 in single-parameter mode), or -1 when nothing was stored.
  int32_t applyLearned();
  // Unmaps the selected row.
  int32_t clearRow();
  // The "MIDI mapping" text of a row as the engine's map holds it: a message learnt on any
  // channel is stored by its kind, and reads so.
  std::string mappingOf(int32_t row) const;

  bool isWaiting() const { return m_bWaiting; }
  int32_t row() const { return m_iRow; }
  int32_t learnedStatus() const { return m_iLearnedStatus; }
  int32_t learnedData() const { return m_iLearnedData; }

 protected:
  // Hooks of the window: queue "APPLY_MIDI_MAP" to itself (any thread), show the state.
  virtual void queueApply() {}
  virtual void showLearningState() {}

  // The entry of a row (end() for a row outside the map) and its mapping text; the
  // engine lock is held by the caller.
  static qelParamMap::iterator entryAt(qelParamMap& map, int32_t row);
  std::string describeEntry(qelParamMap* map, qelParamMap::iterator entry) const;

  II_miscNativeAccess* m_pEngine = nullptr;
  std::atomic<int32_t> m_iLearnedStatus{-1};
  std::atomic<int32_t> m_iLearnedData{-1};
  std::atomic<bool> m_bWaiting{false};
  int32_t m_iRow = -1;
  int32_t m_iModuleFilter = -1;
  int32_t m_iParameterFilter = -1;
};
