// Editors on the Duskan's own pages: a power-supply template takes effect at the next
// prepare, a signal-stage edit at once.

#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "gui/tweak/editors/qelTweakPowerSupplyLogic.h"
#include "gui/tweak/editors/qelTweakSignalIOLogic.h"
#include "modules/duskan/qelDuskanTestKit.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "qelTweakLogicTestKit.h"
#include "support/qelTweakPageRecorder.h"

#include <algorithm>

namespace {

// The returned reference points into the recorder's own list, so the recorder must outlive it. A
// kind that was never recorded throws, which fails the test there instead of letting a caller cast
// a wrong object.
const qelRecordedTweakPage& pageOfKind(const qelTweakPageRecorder& pages, int32_t kind) {
  for (const qelRecordedTweakPage& p : pages.pages)
    if (p.kind == kind) return p;
  throw std::runtime_error("no such page");
}

// Walks the length of the first vector, so the second must be at least as long. Here both come
// from the same input, and identical signals give exactly 0.
double largestDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

}  // namespace

namespace {

// Two models take the same steps (prepare, play, unprepare, prepare, play); only one has
// its supply edited in between.
std::vector<double> playAroundAnEdit(bool edit) {
  const std::vector<double> di = qelPluckedStringDI(22050, 44100.0, 1.0);
  qelDuskanRig<double, 1> r;
  r.model->prepare();
  r.play(di);
  if (edit) {
    qelTweakPageRecorder pages;
    r.model->addTweakPages(&pages);
    // The page carries its record as an untyped pointer; the page kind is what makes this cast
    // valid.
    auto* record = static_cast<qelPowerSupplySettings*>(pageOfKind(pages, TWEAK_PAGE_POWER_SUPPLY).object);
    qelTweakTestView view(qelTweakPowerSupplyLogic::kSliders);
    view.setEntries(qelTweakPowerSupplyLogic::kTemplate, QEL_POWER_SUPPLY_TEMPLATES);
    qelTweakPowerSupplyLogic editor(view);
    editor.set(record);
    view.select(qelTweakPowerSupplyLogic::kTemplate, 3);  // "Diode sagging"
    editor.onTemplateSelected();
    // The drain is set after the template because choosing a template writes the drain itself:
    // entry 3 stores 0.04, which this raises to 0.5. In the other order the edit would be lost.
    view.setSliderValue(qelTweakPowerSupplyLogic::kDrain, 0.5f);
  }
  // Both variants run this unprepare and prepare, so the edit is the only thing that can make
  // their second plays differ.
  r.model->unprepare();
  r.model->prepare();
  return r.play(di);
}

}  // namespace

TEST(TweakDuskanEdit, PowerSupplyTemplateChangesTheSoundAfterPrepare) {
  qelScriptedInput keys;
  const std::vector<double> plain = playAroundAnEdit(false);
  // The control run needs no tolerance: two unedited models must match sample for sample,
  // otherwise the difference checked next would prove nothing about the template.
  EXPECT_EQ(largestDifference(plain, playAroundAnEdit(false)), 0.0) << "the same steps play the same";
  EXPECT_GT(largestDifference(plain, playAroundAnEdit(true)), 1e-3) << "a heavily drained supply sags";
}

TEST(TweakDuskanEdit, SignalStageEditIsHeardAtOnceUnderTheModulesLock) {
  qelScriptedInput keys;
  qelDuskanRig<float, 0> r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(22050, 44100.0);
  const double before = qelRms(r.play(di));
  qelTweakPageRecorder pages;
  r.model->addTweakPages(&pages);
  const qelRecordedTweakPage& page = pageOfKind(pages, TWEAK_PAGE_SIGNAL_IO);
  qelTweakTestView view(qelTweakSignalIOLogic::sliders());
  qelTweakSignalIOLogic editor(view);
  editor.set(static_cast<qelSignalIOSettings*>(page.object),
             static_cast<II_qelcSignalIO*>(const_cast<void*>(page.stage)), r.model.get());
  // Read after binding, so a hold taken while the editor was being set is not counted as part of
  // the edit.
  const int holds = r.engine.lockCount;
  view.setSliderValue(qelTweakSignalIOLogic::kInputLevel, 0.01f);
  editor.onInputLevelScroll();
  EXPECT_EQ(r.engine.lockCount, holds + 1);
  EXPECT_EQ(r.engine.lockDepth, 0);
  const double after = qelRms(r.play(di));
  // Nothing is prepared between the two plays, so the drop must come from the running stage.
  EXPECT_LT(after, 0.5 * before) << "a lower nominal input level, without a prepare";
}
