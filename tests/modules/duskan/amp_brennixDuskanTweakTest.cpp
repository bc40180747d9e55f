// The Duskan's Tweak pages, through the recording page list.

#include "qelDuskanTestKit.h"

#include "support/qelTweakPageRows.h"

#include <cstddef>

TEST(DuskanTweak, PagesKindsLabelsRecordsAndColumns) {
  qelDuskanRig<float, 0> r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  // Each row gives kind, label, record offset, column and picture. Pictures edit no record and
  // carry -1; tube offsets are multiples of 180, so the output stage, tube 7, sits at 1260. The
  // order matters beyond this table, as pages are also picked by index: 0 is V1A, 17 the output
  // stage and 21 the signal input / output.
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Triode (V1A)", 0, 1, ""},
      {TWEAK_PAGE_TONESTACK, "Clean tonestack", 1444, 2, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 2, arrow},
      {TWEAK_PAGE_BITMAP, "Clean Gain", -1, 3, gain},
      {TWEAK_PAGE_BITMAP, "Lead Gain", -1, 3, gain},
      {TWEAK_PAGE_TUBE, "Triode (V1B No Cap)", 180, 4, ""},
      {TWEAK_PAGE_TUBE, "Triode (V1B Cap)", 360, 4, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 5, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V2A)", 540, 5, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 6, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V2B)", 720, 6, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 7, arrow},
      {TWEAK_PAGE_TONESTACK, "Tonestack Lead", 1600, 7, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 8, arrow},
      {TWEAK_PAGE_BITMAP, "Lead gain", -1, 8, gain},
      {TWEAK_PAGE_TUBE, "Triode (V3A)", 900, 9, ""},
      {TWEAK_PAGE_TUBE, "Triode (V3B)", 1080, 10, ""},
      {TWEAK_PAGE_TUBE, "Output stage", 1260, 11, ""},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 1772, 12, ""},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 1864, 12, ""},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 1852, 12, ""},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1988, 12, ""},
  };
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelDuskanState), rows);
  // The V1A page hands over the double-precision stage, also in the float model.
  EXPECT_EQ(pages.pages[0].stage, static_cast<const II_qelcTube*>(&r.model->tubeV1A()));
  // The cast to the interface comes before the comparison because a base subobject may lie at
  // another address than the whole stage.
  EXPECT_EQ(pages.pages[17].stage, static_cast<const II_qelcTube*>(&r.model->tube(kDuskanOutput)));
  EXPECT_EQ(r.model->addTweakPages(nullptr), 0);
}

// An edit through a page's record takes effect at the next unprepare and prepare, and
// the prepare writes the supply's dry factor over byte 36 of every tube record.
TEST(DuskanTweak, EditContract) {
  qelDuskanRig<double, 1> r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(22050, 44100.0);
  const double before = qelRms(r.play(di));
  qelTweakPageRecorder pages;
  r.model->addTweakPages(&pages);
  // The page holds an untyped pointer into the model's own record, so the cast must match the kind
  // of page at that index. Inserting a page before it would make this cast wrong without a compile
  // error.
  auto* out = static_cast<qelTubeStageParams*>(pages.pages[17].object);
  out->fSupplyVolt = 300.0f;
  // A value that must not last: the prepare below has to replace it with 1.0, which the closing
  // loop checks.
  out->fSupplyScale = 0.5f;
  auto* io = static_cast<qelSignalIOSettings*>(pages.pages[21].object);
  io->inputLevel = 0.005f;
  r.model->unprepare();
  r.model->prepare();
  const double after = qelRms(r.play(di));
  // The same DI is played both times, so the drop comes from the edits: the lower input level and
  // the output stage's supply, down from 480 to 300.
  EXPECT_LT(after, 0.5 * before) << "a quieter nominal input level";
  for (const qelTubeStageParams& t : r.state().tubes) {
    float at36;
    // Reads the factor by byte position rather than by field name, so moving the field within the
    // tube record fails the test too.
    std::memcpy(&at36, reinterpret_cast<const uint8_t*>(&t) + 36, 4);
    EXPECT_EQ(at36, 1.0f);
  }
}
