#pragma once

// The tone-stack editor without its window: shows the record's stack type in the type
// list and stores the chosen type id (never the list position) on "Done" or on closing.

#include <cstdint>

class II_qelTweakEditorView;
struct qelTonestackSettings;

class qelTweakTonestackLogic {
 public:
  static constexpr int32_t kLabel = 5105;
  static constexpr int32_t kChoice = 10086;
  static constexpr int32_t kDone = 10027;
  // The toolkit's cancel code, which a closed window ends its modal loop with.
  static constexpr int32_t kCancelCode = 5101;

  explicit qelTweakTonestackLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Selects the record's stack type (nothing for a type without an entry).
  void set(qelTonestackSettings* record);
  // The selected entry's type id into the record; 0 with nothing selected.
  void storeSelection();
  void onDone();
  // The close box stores like "Done" and closes.
  void onClose();

 private:
  II_qelTweakEditorView& m_view;
  qelTonestackSettings* m_pRecord = nullptr;  // not owned
};
