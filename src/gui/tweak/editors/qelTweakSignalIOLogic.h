#pragma once

// The signal input / output editor without its window: the nominal input level and six
// switchable filter slots bound to the record, each edit pushed to the running stage at
// once, under the module's engine lock.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>
#include <vector>

class II_miscCoreAccess;
class II_qelTweakEditorView;
class II_qelcSignalIO;
struct qelSignalIOSettings;

class qelTweakSignalIOLogic {
 public:
  struct SlotIds {
    int32_t enable, type, gain, frequency, q;
  };
  static constexpr int32_t kSlots = 6;  // input 1..3, then output 1..3
  static constexpr SlotIds kSlotIds[kSlots] = {
      {10034, 10025, 10000, 10128, 10001}, {10003, 10004, 10006, 10005, 10007}, {10008, 10009, 10011, 10010, 10012},
      {10016, 10017, 10019, 10018, 10020}, {10021, 10022, 10024, 10023, 10026}, {10028, 10029, 10031, 10030, 10032},
  };
  static constexpr int32_t kInputLevel = 10002;
  static constexpr int32_t kInputPicture = 10037;
  static constexpr int32_t kOutputPicture = 10013;
  static constexpr int32_t kDone = 10027;

  // Every slider of the dialog: the input level, then per slot gain, frequency and Q.
  static const std::vector<qelTweakSliderForm>& sliders();

  explicit qelTweakSignalIOLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Binds, shows every slot and applies the record to the stage. module: whose engine
  // lock guards the stage while it is redesigned (null: none).
  void set(qelSignalIOSettings* record, II_qelcSignalIO* stage, II_miscCoreAccess* module = nullptr);
  void onInputLevelScroll();
  void onFilterSliderScroll();
  void onEnableClick();
  // A type list fired: only that slot's type is written.
  void onTypeSelected(int32_t choiceId);
  void onDone();

 private:
  void apply();

  II_qelTweakEditorView& m_view;
  qelSignalIOSettings* m_pRecord = nullptr;  // not owned
  II_qelcSignalIO* m_pStage = nullptr;       // not owned
  II_miscCoreAccess* m_pModule = nullptr;    // not owned
};
