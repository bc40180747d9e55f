// The parametric equalisers (three and eight bands): blocks and defaults, the band codes
// as a table, the band step's two sections, the shelf numbering of each module and the
// channels' separate states.

#include "engine/qelParamCodes.h"
#include "modules/equaliser/eq8.h"
#include "modules/equaliser/fx_01.h"
#include "modules/qelModuleParamTables.h"
#include "qelEqTestKit.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;
using Fx01 = qelModulationRig<fx_01, double, 1>;
using Eq8 = qelModulationRig<eq8, double, 1>;

}  // namespace

// A flag is stored as 2006 for on and 0 for off, so a new band is switched off while its
// second-order section is already selected. Turning a band on therefore needs no second switch to
// get the full design.
TEST(ParametricEq, DefaultsOfBothModules) {
  Fx01 a;
  EXPECT_STREQ(a.module->getTypeName(), "fx_01");
  EXPECT_EQ(a.module->getCategory(), 1);
  EXPECT_EQ(a.module->getChunkSize(), 196);
  EXPECT_EQ(a.module->getDefaultChannels(), 2);
  const float firstFrequency[] = {600.0f, 1000.0f, 1000.0f};
  for (int k = 0; k < 3; ++k) {
    const auto& s = a.module->state();
    EXPECT_EQ(s.enable[k], 0);
    EXPECT_EQ(s.secondOrder[k], 2006);
    EXPECT_EQ(s.band[k].settings.frequency, firstFrequency[k]);
    EXPECT_EQ(s.band[k].settings.gain, 0.0f);
    EXPECT_EQ(s.band[k].settings.Q, 0.7f);
    EXPECT_EQ(s.band[k].settings.type, 1);
  }
  Eq8 b;
  EXPECT_STREQ(b.module->getTypeName(), "eq8");
  EXPECT_EQ(b.module->getChunkSize(), 376);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(b.module->state().band[k].settings.frequency, 1000.0f);
    EXPECT_EQ(b.module->state().secondOrder[k], 2006);
  }
  // A reset keeps the reserved bytes.
  b.module->state().reserved[3] = 7;
  b.module->state().band[2].reserved[1] = 9;
  // The gain shows that the reset really ran: it must fall from 5 back to 0 while the two reserved
  // bytes survive. A reset that cleared or copied the whole block would lose the 7 and the 9.
  b.module->state().band[2].settings.gain = 5.0f;
  b.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(b.module->state().reserved[3], 7);
  EXPECT_EQ(b.module->state().band[2].reserved[1], 9);
  EXPECT_EQ(b.module->state().band[2].settings.gain, 0.0f);
}

// Every band code of both modules: set, read back, reaching the band; other codes refused.
template <typename Rig, int Bands>
void walkBandCodes(Rig& r) {
  // Prepared once, before the knobs are set, so what the live filters hold below was put there by
  // the setters and not by a later prepare.
  r.module->prepare();
  for (int k = 0; k < Bands; ++k) {
    const struct {
      int32_t frequency, gain, q, type, enable, secondOrder;
    } c = {pc::kEqFrequency[k], pc::kEqGain[k], pc::kEqQ[k], pc::kEqType[k], pc::kEqOn[k], pc::kEqSecondOrder[k]};
    // Frequency and gain differ from band to band, so a code that lands on the wrong band is
    // noticed: band index 2 gets 2002 Hz and -5 dB, index 3 gets 2003 Hz and -6 dB.
    EXPECT_EQ(r.module->setFloat(c.frequency, 2000.0f + static_cast<float>(k)), 1);
    EXPECT_EQ(r.module->setFloat(c.gain, -3.0f - static_cast<float>(k)), 1);
    EXPECT_EQ(r.module->setFloat(c.q, 1.5f), 1);
    // Type 6 runs under its own number in both modules, so one expectation serves both. Types 2
    // and 3 would not do here, since fx_01 runs them as 8 and 9.
    EXPECT_EQ(r.module->setInt(c.type, 6), 1);
    EXPECT_EQ(r.module->setBool(c.enable, true), 1);
    EXPECT_EQ(r.module->setBool(c.secondOrder, false), 1);
    EXPECT_FLOAT_EQ(r.get(c.frequency), 2000.0f + static_cast<float>(k));
    EXPECT_FLOAT_EQ(r.get(c.gain), -3.0f - static_cast<float>(k));
    EXPECT_FLOAT_EQ(r.get(c.q), 1.5f);
    // The three variables start at values opposite to the expected ones, so a getter that returns
    // 1 without writing its result fails the checks.
    int32_t type = 0;
    bool on = false, second = true;
    EXPECT_EQ(r.module->getInt(c.type, &type), 1);
    EXPECT_EQ(r.module->getBool(c.enable, &on), 1);
    EXPECT_EQ(r.module->getBool(c.secondOrder, &second), 1);
    EXPECT_EQ(type, 6);
    EXPECT_TRUE(on);
    EXPECT_FALSE(second);
    EXPECT_EQ(r.module->state().enable[k], 2006);
    EXPECT_EQ(r.module->state().secondOrder[k], 0);
    const auto& band = r.module->band(k);
    EXPECT_TRUE(band.enabled);
    EXPECT_FALSE(band.secondOrder);
    // Every filter of the band must carry the new design; a setter that updated just the first one
    // would leave the others at the old values.
    for (const auto& f : band.filter) {
      EXPECT_FLOAT_EQ(static_cast<float>(f.frequency), 2000.0f + static_cast<float>(k));
      EXPECT_FLOAT_EQ(static_cast<float>(f.gainDb), -3.0f - static_cast<float>(k));
      EXPECT_EQ(f.type, 6);
    }
  }
  // A stored value that is not finite reads as 0.5.
  r.module->state().band[0].settings.Q = std::numeric_limits<float>::quiet_NaN();
  // The NaN went straight into the block with no setter or prepare after it, so the replacement by
  // 0.5 has to happen in the getter.
  EXPECT_EQ(r.get(pc::kEqQ[0]), 0.5f);
}

TEST(ParametricEq, BandCodesAsATable) {
  Fx01 a;
  walkBandCodes<Fx01, 3>(a);
  Eq8 b;
  walkBandCodes<Eq8, 8>(b);

  struct Range {
    int32_t from, to;
  };
  // Tries each code of the ranges, both ends included, as float, int and bool. The 7s must survive
  // a refused read, and the snapshot shows that a refused write left the block alone.
  auto refused = [](auto& r, std::initializer_list<Range> ranges) {
    const auto before = r.module->state();
    for (const Range& g : ranges)
      for (int32_t code = g.from; code <= g.to; ++code) {
        float v = 7.0f;
        int32_t i = 7;
        bool on = false;
        EXPECT_EQ(r.module->setFloat(code, 1.0f), 0) << code;
        EXPECT_EQ(r.module->setInt(code, 1), 0) << code;
        EXPECT_EQ(r.module->getFloat(code, &v), 0) << code;
        EXPECT_EQ(r.module->getInt(code, &i), 0) << code;
        // The module's own on code is excused from the bool checks alone; as a float or an int it
        // has to be refused like its neighbours.
        if (code != pc::kModuleOn) {
          EXPECT_EQ(r.module->setBool(code, true), 0) << code;
          EXPECT_EQ(r.module->getBool(code, &on), 0) << code;
        }
        EXPECT_EQ(v, 7.0f);
        EXPECT_EQ(i, 7);
      }
    // Compared as bytes, so a stray write into the reserved parts counts too.
    EXPECT_EQ(std::memcmp(&before, &r.module->state(), sizeof before), 0);
  };
  // Code ranges by number: the three-band module answers none of the higher bands' codes.
  Fx01 c;
  refused(c, {{76, 105}, {19, 60}});
  Eq8 d;
  refused(d, {{19, 60}, {68, 72}, {106, 113}});
}

// Equality is exact here, so a band that is off must be left out of the signal path. Running it
// with a flat design could already change the last bits of a sample.
TEST(ParametricEq, AllBandsOffPassTheInputExactly) {
  const auto x = qelModulationTone<float>(20000, 44100.0f);
  qelModulationRig<fx_01, float, 0> a;
  a.module->prepare();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(a.play({x, x}), (std::vector<std::vector<float>>{x, x}));
  qelModulationRig<eq8, float, 0> b;
  b.module->state().band[3].settings.gain = 12.0f;  // designed, but the band is off
  b.module->prepare();
  EXPECT_EQ(b.play({x, x}), (std::vector<std::vector<float>>{x, x}));
}

// With the second-order switch off a band runs only the first-order section of its design.
TEST(ParametricEq, FirstOrderSectionAlone) {
  const auto x = qelModulationTone<double>(8000, 44100.0f);
  for (int32_t type : {1, 6, 7}) {
    Eq8 r;
    r.module->state().enable[0] = 2006;
    r.module->state().secondOrder[0] = 0;
    // The initialiser goes by position: frequency, gain, Q, a zero, then the type, so reordering
    // the struct's fields would change what is tested. With 9 dB of gain set, a second-order
    // section that still ran would alter the output and break the exact comparison.
    r.module->state().band[0].settings = {700.0f, 9.0f, 2.0f, 0.0f, type};
    r.module->prepare();
    EXPECT_EQ(r.play(x), x) << "type " << type << " has no first-order part";
  }
  // Type 4: the one-pole low-pass of the design, not the cookbook section.
  Fx01 r;
  r.module->state().enable[1] = 2006;
  r.module->state().secondOrder[1] = 0;
  r.module->state().band[1].settings = {500.0f, 0.0f, 0.7f, 0.0f, 4};
  r.module->prepare();
  qelcGenfilter<double, 1> ref(4, 44100.0);
  // The Q goes through float because the block stores it as one: 0.7f is about 0.69999999. A plain
  // double 0.7 would give slightly different coefficients, and the comparison below allows just a
  // few units in the last place.
  ref.setLowpass(44100.0, 500.0, static_cast<double>(0.7f));
  const auto y = r.play(x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_DOUBLE_EQ(y[i], ref.processFirstOrder(x[i], 0)) << i;
  // Switched to the second-order section, the band goes on from the shared history.
  r.module->setBool(pc::kEqSecondOrder[1], true);
  // Neither the module nor the reference is reset after the first pass, so the first samples of z
  // depend on what both sections left behind. Clearing the band's history in the switch would make
  // the two part at once.
  const auto z = r.play(x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_DOUBLE_EQ(z[i], ref.processBiquad(x[i], 0)) << i;
}

// The band is left at its default 600 Hz and Q 0.7. The two outer points lie nearly three octaves
// away (4000 / 600 is 6.7, 600 / 80 is 7.5), where less than 1 dB of the 6 dB boost may remain.
TEST(ParametricEq, PeakingBandRaisesItsCentre) {
  Fx01 r;
  r.module->setBool(pc::kEqOn[0], true);
  r.module->prepare();
  EXPECT_NEAR(qelEqGainDb<double>(r, 600.0), 0.0, 0.01) << "0 dB stays flat";
  r.module->setFloat(pc::kEqGain[0], 6.0f);
  EXPECT_NEAR(qelEqGainDb<double>(r, 600.0), 6.0, 0.05);
  EXPECT_LT(qelEqGainDb<double>(r, 4000.0), 1.0);
  EXPECT_LT(qelEqGainDb<double>(r, 80.0), 1.0);
}

TEST(ParametricEq, ShelfNumberingOfEachModule) {
  Fx01 a;
  // The stored number and the number that runs are separate in fx_01: 2 runs as 8 and 3 as 9,
  // while the block and the getter keep 2 and 3. The translation is checked on both ways in, from
  // the block through prepare and from the type code.
  a.module->state().band[1].settings.type = 2;
  a.module->prepare();
  EXPECT_EQ(a.module->band(1).filter[0].type, 8);
  int32_t t = 0;
  a.module->getInt(pc::kEqType[1], &t);
  EXPECT_EQ(t, 2);
  const struct {
    int32_t set, runs;
  } fx01Types[] = {{3, 9}, {4, 4}, {2, 8}, {10, 10}, {0, 0}};
  for (const auto& c : fx01Types) {
    a.module->setInt(pc::kEqType[2], c.set);
    EXPECT_EQ(a.module->band(2).filter[0].type, c.runs) << c.set;
    a.module->getInt(pc::kEqType[2], &t);
    EXPECT_EQ(t, c.set);
  }

  Eq8 b;
  // eq8 does no translation: a 3 from the block or from the code runs as 3, in the band's second
  // filter as well as its first.
  b.module->state().band[4].settings.type = 3;
  b.module->prepare();
  EXPECT_EQ(b.module->band(4).filter[0].type, 3);
  EXPECT_EQ(b.module->band(4).filter[1].type, 3);
  b.module->setInt(pc::kEqType[7], 3);
  EXPECT_EQ(b.module->band(7).filter[0].type, 3);
  EXPECT_EQ(b.module->band(7).filter[1].type, 3);
  b.module->getInt(pc::kEqType[7], &t);
  EXPECT_EQ(t, 3);
  // The high shelf at +6 dB, design 3: a first-order shelf lifts the top.
  b.module->setBool(pc::kEqOn[7], true);
  b.module->setFloat(pc::kEqGain[7], 6.0f);
  EXPECT_GT(qelEqGainDb<double>(b, 15000.0), 5.0);
  EXPECT_NEAR(qelEqGainDb<double>(b, 60.0), 0.0, 0.1);
}

// The type knob describes every design a band runs, 0 (flat) to 11, beyond the stock
// table's 10; the last type is set, read back and run like the others.
TEST(ParametricEq, TypeKnobSpansEveryDesign) {
  std::vector<MODULE_CORE_INFO> cores;
  fx_01_register(cores);
  eq8_register(cores);
  for (const char* type : {"fx_01", "eq8"}) {
    const int bands = std::string(type) == "eq8" ? 8 : 3;
    for (int k = 0; k < bands; ++k) {
      const qelParamRow* row = qelFindParam(qelParamTableOf(type), pc::kEqType[k]);
      ASSERT_NE(row, nullptr) << type << " band " << k + 1;
      const qelParamDescription d = qelDescribeParam(*row);
      EXPECT_TRUE(d.ownRange) << type;
      EXPECT_EQ(d.fMin, 0.0f) << type;
      EXPECT_EQ(d.fMax, 11.0f) << type;
      // Matches the type 1 that the default block of fx_01 holds, so a knob returned to its
      // default agrees with a reset module.
      EXPECT_EQ(d.fDefault, 1.0f) << type;
    }
  }
  Fx01 a;
  a.module->setInt(pc::kEqType[0], 11);
  EXPECT_EQ(a.module->band(0).filter[0].type, 11);
  Eq8 b;
  b.module->setInt(pc::kEqType[7], 11);
  EXPECT_EQ(b.module->band(7).filter[1].type, 11);
  int32_t t = 0;
  b.module->getInt(pc::kEqType[7], &t);
  EXPECT_EQ(t, 11);
}

TEST(ParametricEq, ChannelsKeepSeparateStates) {
  const auto x = qelModulationTone<double>(6000, 44100.0f);
  const std::vector<double> silence(x.size(), 0.0);
  for (int which = 0; which < 2; ++which) {
    // The knobs are set before prepare, so the live bands are built from the block. All modules
    // get the same settings, which leaves the left input as the sole difference within a pair.
    auto setUp = [](auto& r) {
      r.module->setBool(pc::kEqOn[0], true);
      r.module->setFloat(pc::kEqGain[0], 9.0f);
      r.module->prepare();
    };
    Fx01 a, b;
    Eq8 c, d;
    setUp(a), setUp(b), setUp(c), setUp(d);
    // A loud left channel never changes what the right one gives.
    if (which == 0) {
      // The right outputs must be equal to the bit: with the same right input and its own history,
      // the right channel does the same arithmetic in both modules. Any shared filter memory would
      // let the left tone into one of them.
      EXPECT_EQ(a.play({x, x})[1], b.play({silence, x})[1]);
    } else {
      EXPECT_EQ(c.play({x, x})[1], d.play({silence, x})[1]);
    }
  }
}

TEST(ParametricEq, PresetWaitsForPrepare) {
  Fx01 r;
  r.module->setBool(pc::kEqOn[0], true);
  r.module->setFloat(pc::kEqGain[0], 9.0f);
  r.module->prepare();
  // A null preset loads the defaults, where the band is off, but it changes the block alone. The
  // live band keeps its own on flag, which prepare refreshes from the block.
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_TRUE(r.module->band(0).enabled) << "until the next prepare";
  r.module->unprepare();
  r.module->prepare();
  EXPECT_FALSE(r.module->band(0).enabled);
}
