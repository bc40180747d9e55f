/*
 * Walks a table of rows and turns each into calls on the page sink, so the table's order is the
 * order in which pages, pictures and column steps are added. A row's index picks its entries from
 * the arrays in the targets.
 */
#include "modules/stages/qelTweakLayout.h"

#include "dsp/tube/qelTubeStageParams.h"

void qelAddTweakLayout(II_miscTweakPages& pages, const qelTweakLayoutRow* rows, size_t count,
                       const qelTweakTargets& to) {
  for (size_t i = 0; i < count; ++i) {
    const qelTweakLayoutRow& r = rows[i];
    switch (r.kind) {
      case qelTweakRow::Tube:
        // One index reads all three arrays, so they must be kept in the same order.
        pages.addTube(&to.tubes[r.index], to.tubeLabels[r.index], to.tubeStages[r.index], 0, 0);
        break;
      case qelTweakRow::Tonestack:
        pages.addTonestack(to.tonestacks[r.index], to.tonestackLabels[r.index], 0, -1, -1);
        break;
      case qelTweakRow::Gain: pages.addBitmap("tweak_gain.png", r.label, -1, -1); break;
      case qelTweakRow::Merge: pages.addBitmap("tweak_add_2.png", r.label, -1, -1); break;
      case qelTweakRow::Arrow: pages.addBitmap("tweak_arrow_right.png", "", -1, -1); break;
      case qelTweakRow::Next: pages.nextColumn(); break;
      // This row uses neither its index nor its label.
      case qelTweakRow::Standard:
        pages.addPowerSupply(to.supply, to.supplyStage);
        pages.addTransformer(to.transformer);
        pages.addNFB(to.nfb);
        pages.addSignalIO(to.signalIO, to.signalIOStage);
        break;
    }
  }
}
