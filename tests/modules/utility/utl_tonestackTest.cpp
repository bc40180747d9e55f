// The tone stack module: its record and defaults, the three controls acting at once,
// the stack type acting at the next prepare, and its Tweak page and editor binding.

#include "qelUtilityTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_tonestack.h"
#include "support/qelTweakEditorRecorder.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
namespace pc = qelParamCode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <typename T, int P>
using StackRig = qelUtilityRig<utl_tonestack, T, P>;

// A sweep of sines, so every band of the stack takes part.
template <typename T>
std::vector<T> sweep(float rate) {
  std::vector<T> x(4096);
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    x[i] = static_cast<T>(0.3 * std::sin(6.283185307 * (60.0 + 4000.0 * t) * t));
  }
  return x;
}

template <typename T>
double maxDiff(const std::vector<T>& a, const std::vector<T>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::fmax(d, std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i])));
  return d;
}

}  // namespace

TEST(UtilityTonestack, RecordAndDefaults) {
  StackRig<float, 0> r;
  qelExpectToolIdentity(*r.module, "utl_tonestack", 212, 1);
  for (int32_t code : {pc::kBass, pc::kMid, pc::kTreble}) EXPECT_EQ(r.read(code), 5.0f);
  const qelTonestackSettings& s = r.module->state().tonestack;
  EXPECT_EQ(s.iType, 1);
  EXPECT_EQ(s.fReserved, 5.0f);
  const std::vector<uint8_t> block = r.module->OnGetPreset();
  for (size_t i = 20; i < block.size(); ++i) EXPECT_EQ(block[i], 0) << i;
  // Before any prepare the stack already works at 44.1 kHz from the defaults.
  EXPECT_EQ(r.module->stack().m_sampleRate, 44100.0f);
  EXPECT_EQ(r.module->stack().m_settings.iType, 1);

  // A reset restores the controls and the type and keeps bytes 20 to 211.
  r.module->state().tonestack.iType = 3;
  r.module->setFloat(pc::kBass, 1.0f);
  r.module->setFloat(pc::kTreble, 9.0f);
  r.module->state().tonestack.fReserved = 2.0f;
  r.module->state().tonestack.iReservedSwitch = 2006;
  r.module->state().reserved[63] = 0x77;
  r.module->OnSetPreset(nullptr, 0);
  for (int32_t code : {pc::kBass, pc::kMid, pc::kTreble}) EXPECT_EQ(r.read(code), 5.0f);
  EXPECT_EQ(r.module->state().tonestack.iType, 1);
  EXPECT_EQ(r.module->state().tonestack.fReserved, 5.0f);
  EXPECT_EQ(r.module->state().tonestack.iReservedSwitch, 2006);
  EXPECT_EQ(r.module->state().reserved[63], 0x77);
}

// Each control: the raw value in the record, its safe form in the stack's copy and read
// back, and the sound changes without a prepare.
TEST(UtilityTonestack, ControlsActAtOnce) {
  struct Case {
    int32_t code;
    float value;
    float reads;
  };
  const Case cases[] = {{pc::kBass, 2.0f, 2.0f},   {pc::kMid, 7.5f, 7.5f},      {pc::kTreble, 9.0f, 9.0f},
                        {pc::kTreble, kNaN, 0.5f}, {pc::kBass, 1e-40f, 0.0f}, {pc::kMid, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " " << c.value);
    StackRig<double, 1> r, ref;
    r.module->prepare();
    ref.module->prepare();
    const std::vector<double> x = sweep<double>(44100.0f);
    r.run1(x);
    ref.run1(x);
    ASSERT_EQ(r.module->setFloat(c.code, c.value), 1);
    float stored;
    const int control = c.code == pc::kBass ? 0 : c.code == pc::kMid ? 1 : 2;
    std::memcpy(&stored, r.module->OnGetPreset().data() + 4 * control, 4);
    EXPECT_EQ(std::memcmp(&stored, &c.value, 4), 0);
    EXPECT_EQ(r.read(c.code), c.reads);
    const qelTonestackSettings& copy = r.module->stack().m_settings;
    const float controls[3] = {copy.fBass, copy.fMid, copy.fTreble};
    EXPECT_EQ(controls[control], c.reads);
    EXPECT_GT(maxDiff(r.run1(x), ref.run1(x)), 1e-4);
  }
  StackRig<float, 0> r;
  qelExpectCodesRefused(*r.module, {pc::kPreampGain, pc::kClean, pc::kOutputLevel, pc::kAmpBass});  // beside the controls, and other modules' levels and bass
}

// A knob turned before the first prepare designs at 44.1 kHz; prepare takes the engine's rate.
TEST(UtilityTonestack, RateBeforeAndAfterPrepare) {
  StackRig<float, 0> r(176400.0f);
  EXPECT_EQ(r.module->setFloat(pc::kMid, 7.5f), 1);
  EXPECT_EQ(r.module->stack().m_sampleRate, 44100.0f);
  r.module->prepare();
  EXPECT_EQ(r.module->stack().m_sampleRate, 176400.0f);
  EXPECT_EQ(r.module->stack().m_settings.fMid, 7.5f);
}

// A new stack type (as the editor writes it) sounds only after unprepare and prepare.
TEST(UtilityTonestack, TypeActsAtPrepare) {
  StackRig<double, 1> r, ref;
  r.module->prepare();
  ref.module->prepare();
  const std::vector<double> x = sweep<double>(44100.0f);
  qelTweakEditorRecorder editor;
  r.module->setupTonestackTweak(&editor, 3);
  ASSERT_EQ(editor.bindings.size(), 1u);
  EXPECT_EQ(editor.bindings[0].editor, 2);
  EXPECT_EQ(editor.bindings[0].object, &r.module->heldState().tonestack);
  static_cast<qelTonestackSettings*>(editor.bindings[0].object)->iType = 0;  // "British"
  EXPECT_EQ(maxDiff(r.run1(x), ref.run1(x)), 0.0);
  r.module->unprepare();
  r.module->prepare();
  ref.module->unprepare();
  ref.module->prepare();
  EXPECT_EQ(r.module->stack().m_settings.iType, 0);
  EXPECT_GT(maxDiff(r.run1(x), ref.run1(x)), 1e-3);
  r.module->setupTonestackTweak(nullptr, 0);
}

TEST(UtilityTonestack, TweakPage) {
  StackRig<float, 0> r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.module->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {{TWEAK_PAGE_TONESTACK, "Tonestack", 0, 1}};
  qelExpectTweakPages(pages, &r.module->heldState(), sizeof(qelTonestackModuleState), rows);
  ASSERT_EQ(pages.pages.size(), 1u);
  const qelRecordedTweakPage& p = pages.pages[0];
  EXPECT_EQ(p.value, 0);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
  EXPECT_EQ(pages.getColumn(), 2);
  EXPECT_EQ(r.module->addTweakPages(nullptr), 0);
}
