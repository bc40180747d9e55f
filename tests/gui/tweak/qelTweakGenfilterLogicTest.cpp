// The generic filter editor's logic, in both precisions: bindings, options and marks,
// and every change applied to each bound filter under one hold of the engine lock.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelcGenfilter.h"
#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "gui/tweak/editors/qelTweakGenfilterLogic.h"
#include "qelTweakLogicTestKit.h"

#include <vector>

namespace {

using L = qelTweakGenfilterLogic;

// Bundles the view, the logic, a record and two filters for one precision. The logic is built on
// the view, so the view has to be declared first; the record likewise comes before the filters,
// which the constructor body loads from it.
template <typename T, int P>
struct GenfilterEditor {
  GenfilterEditor() : view(L::kSliders), logic(view), filters(2, qelcGenfilter<T, P>(1, static_cast<T>(44100))) {
    view.setEntries(L::kType, QEL_FILTER_TYPE_ENTRIES);
    // Both filters start with the record's values, so any later difference between record and
    // filter comes from the test or the editor.
    for (auto& f : filters) f.applySettings(record);
  }
  qelScriptedInput keys;
  qelTweakTestView view;
  L logic;
  qelFilterSettings record{1000.0f, 3.0f, 0.7f, 0.0f, 1};
  std::vector<qelcGenfilter<T, P>> filters;
};

// The fixture is empty on purpose: each test builds its own editor, which lets it change the
// record before binding or create a second editor in the same body.
template <typename P>
class TweakGenfilterLogic : public ::testing::Test {};
// Pairs the sample type with the precision number that the filter template expects: float goes
// with 0 and double with 1.
struct FloatFilters {
  using type = float;
  static constexpr int precision = 0;
};
struct DoubleFilters {
  using type = double;
  static constexpr int precision = 1;
};
using Precisions = ::testing::Types<FloatFilters, DoubleFilters>;
TYPED_TEST_SUITE(TweakGenfilterLogic, Precisions);

}  // namespace

TYPED_TEST(TweakGenfilterLogic, GainSliderFollowsTypeAndOptions) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  GenfilterEditor<T, P> e;
  // Only the record is changed here; the filters were loaded earlier with type 1. Type 4 sits at
  // entry 3 and disables the gain slider on opening.
  e.record.type = 4;
  e.logic.set(&e.record, e.filters.data(), 1, 0);
  EXPECT_FALSE(e.view.isEnabled(L::kBandGain));
  EXPECT_EQ(e.view.selection(L::kType), 3);
  for (int32_t id : {L::kType, L::kFrequency, L::kQ, L::kOverallGain}) EXPECT_TRUE(e.view.isEnabled(id)) << id;
  EXPECT_TRUE(e.view.darkRed.empty()) << "options 0 mark nothing";
  EXPECT_EQ(e.view.label(L::kLegend), " ");
  // The entries are ordered so that the expected gain state flips on each row, which forces the
  // handler to enable as well as disable. Entry 3 stores type 4 and entry 4 stores type 5, the two
  // without a gain here.
  const struct {
    int32_t entry;
    bool gain;
  } rows[] = {{0, true}, {4, false}, {1, true}, {3, false}, {6, true}};
  for (const auto& row : rows) {
    e.view.select(L::kType, row.entry);
    e.logic.onTypeSelected();
    EXPECT_EQ(e.record.type, row.entry + 1);
    EXPECT_EQ(e.filters[0].type, row.entry + 1) << "the filter takes the type at once";
    EXPECT_EQ(e.view.isEnabled(L::kBandGain), row.gain) << row.entry;
  }
}

TYPED_TEST(TweakGenfilterLogic, ControllerDrivenGainIsDisabledAndMarked) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  GenfilterEditor<T, P> e;
  // A gain of 40 lies above the range and is stored as 32. The slider being disabled must not skip
  // that repair.
  e.record.gain = 40.0f;
  e.logic.set(&e.record, e.filters.data(), 1, 0x20002);
  EXPECT_FALSE(e.view.isEnabled(L::kBandGain));
  EXPECT_EQ(e.record.gain, 32.0f) << "clamped although disabled";
  EXPECT_EQ(e.view.label(L::kBandGainMarker), " *");
  EXPECT_EQ(e.view.label(L::kLegend), "* Through controller");
  EXPECT_EQ(e.view.darkRed, (std::set<int32_t>{L::kBandGainMarker, L::kLegend}));
  // Going through several types after binding guards against the type handler enabling the gain
  // slider again while a controller drives it.
  for (int32_t entry : {0, 1, 2}) {
    e.view.select(L::kType, entry);
    e.logic.onTypeSelected();
    EXPECT_FALSE(e.view.isEnabled(L::kBandGain)) << entry;
  }
  GenfilterEditor<T, P> all;
  // With these options all five controls are disabled and marked, which checks that each marker
  // belongs to its own control and not just to the gain.
  all.logic.set(&all.record, all.filters.data(), 1, 0x1f001f);
  for (int32_t id : {L::kType, L::kFrequency, L::kBandGain, L::kQ, L::kOverallGain}) EXPECT_FALSE(all.view.isEnabled(id));
  for (int32_t id : {L::kTypeMarker, L::kFrequencyMarker, L::kBandGainMarker, L::kQMarker, L::kOverallGainMarker})
    EXPECT_EQ(all.view.label(id), " *") << id;
}

TYPED_TEST(TweakGenfilterLogic, OpeningClampsTheRecordAndLeavesTheFilters) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  GenfilterEditor<T, P> e;
  // Three kinds of bad values at once: 25000 is clamped to 20000, the NaN becomes 0.5 and is
  // logged once, and type 9 has no list entry, so nothing is selected and the number stays.
  e.record.frequency = 25000.0f;
  e.record.Q = kNaN;
  e.record.type = 9;
  const T frequencyBefore = e.filters[0].frequency;
  // The recorder must exist before the binding, because the repair logs its message during set.
  qelTestLogRecorder log;
  e.logic.set(&e.record, e.filters.data(), 2, 0);
  EXPECT_EQ(e.record.frequency, 20000.0f);
  EXPECT_EQ(e.record.Q, 0.5f);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN"), 1);
  EXPECT_EQ(e.filters[0].frequency, frequencyBefore) << "filters keep their values until a slider moves";
  EXPECT_EQ(e.view.selection(L::kType), -1);
  EXPECT_EQ(e.record.type, 9) << "a type without an entry stays";
}

TYPED_TEST(TweakGenfilterLogic, SlidersReachEveryBoundFilterUnderOneHold) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelCountingModule module;
  GenfilterEditor<T, P> e;
  e.logic.set(&e.record, e.filters.data(), 2, 0, &module);
  const struct {
    int32_t id;
    L::Field field;
    float value;
  } rows[] = {{L::kFrequency, L::Field::Frequency, 2500.0f},
              {L::kBandGain, L::Field::BandGain, -6.0f},
              {L::kQ, L::Field::Q, 2.0f},
              {L::kOverallGain, L::Field::OverallGain, 4.0f}};
  // Counting starts after the binding. Each row then adds exactly one hold although two filters
  // are bound, so the lock surrounds the whole loop over the filters and not each filter in turn.
  int holds = module.locks;
  for (const auto& row : rows) {
    e.view.setSliderValue(row.id, row.value);
    e.logic.onScroll(row.field);
    EXPECT_EQ(module.locks, ++holds) << "one hold per apply";
    // A depth of 0 after the handler shows that the hold was released again.
    EXPECT_EQ(module.lockDepth, 0);
  }
  EXPECT_EQ(e.record.frequency, 2500.0f);
  // The expected output gain comes from a separate filter given the same 4 dB, so the comparison
  // can be exact without repeating the conversion in the test.
  qelcGenfilter<T, P> reference(1, static_cast<T>(44100));
  reference.setGainDB(static_cast<T>(4.0f));
  for (const auto& f : e.filters) {
    EXPECT_EQ(f.frequency, static_cast<T>(2500.0f));
    EXPECT_EQ(f.gainDb, static_cast<T>(-6.0f));
    EXPECT_EQ(f.q, static_cast<T>(2.0f));
    EXPECT_EQ(f.outputGain, reference.outputGain);
  }
  e.view.select(L::kType, 2);
  e.logic.onTypeSelected();
  EXPECT_EQ(module.locks, ++holds);
}

TYPED_TEST(TweakGenfilterLogic, CountZeroChangesOnlyTheRecord) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelCountingModule module;
  GenfilterEditor<T, P> e;
  const T before = e.filters[0].frequency;
  // The filter pointer is valid and only the count is 0, so the count alone decides whether
  // filters are touched and whether the lock is taken.
  e.logic.set(&e.record, e.filters.data(), 0, 0, &module);
  e.view.setSliderValue(L::kFrequency, 3000.0f);
  e.logic.onScroll(L::Field::Frequency);
  e.view.select(L::kType, 4);
  e.logic.onTypeSelected();
  EXPECT_EQ(e.record.frequency, 3000.0f);
  EXPECT_EQ(e.record.type, 5);
  EXPECT_EQ(e.filters[0].frequency, before);
  EXPECT_EQ(e.filters[0].type, 1);
  EXPECT_EQ(module.locks, 0) << "nothing to guard";
  e.logic.onDone();
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakGenfilterLogicPrecision, TheOtherPrecisionIsCleared) {
  qelScriptedInput keys;
  qelTweakTestView view(L::kSliders);
  L logic(view);
  qelFilterSettings record{1000.0f, 0.0f, 0.7f, 0.0f, 1};
  qelcGenfilter<float, 0> f(1, 44100.0f);
  qelcGenfilter<double, 1> d(1, 44100.0);
  f.applySettings(record);
  d.applySettings(record);
  logic.set(&record, &d, 1, 0);
  // The second binding has to drop the double filter. If it stayed bound, the drag to 700 would
  // change it too, instead of leaving it at 1000.
  logic.set(&record, &f, 1, 0);
  view.setSliderValue(L::kFrequency, 700.0f);
  logic.onScroll(L::Field::Frequency);
  EXPECT_EQ(f.frequency, 700.0f);
  EXPECT_EQ(d.frequency, 1000.0) << "only the last binding's precision is updated";
}
