#pragma once

// The speaker editor without its window: the speaker model and count lists, written
// back when the dialog closes, whichever way.

#include <cstdint>

class II_qelTweakEditorView;
struct qelSpeakerSettings;

class qelTweakSpeakersLogic {
 public:
  static constexpr int32_t kCount = 10025;
  static constexpr int32_t kType = 10081;
  static constexpr int32_t kDone = 10027;
  static constexpr int32_t kTypeEntries = 9;
  static const char* const kTypeNames[kTypeEntries];
  static constexpr int32_t kCountEntries = 3;
  static const char* const kCountNames[kCountEntries];

  explicit qelTweakSpeakersLogic(II_qelTweakEditorView& view) : m_view(view) {}

  void set(qelSpeakerSettings* record, int32_t* speakerType);
  // The chosen count and type; a list without a selection leaves its value as it was.
  void writeSettings();
  void onDone();
  void onClose() { writeSettings(); }

 private:
  II_qelTweakEditorView& m_view;
  qelSpeakerSettings* m_pRecord = nullptr;  // not owned
  int32_t* m_pType = nullptr;               // not owned
};
