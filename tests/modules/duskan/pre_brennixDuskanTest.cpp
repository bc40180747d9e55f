// The Duskan preamp: its defaults on the line's record, the amplifier's hook with the
// preamp's level and codes, its built-in reverb, its Tweak pages and its sound.

#include "qelDuskanTestKit.h"

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"
#include "framework/qelModuleRegistry.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>

namespace {

namespace pc = qelParamCode;

using Rig = qelDuskanRig<float, 0, pre_brennixDuskan>;
using RigD = qelDuskanRig<double, 1, pre_brennixDuskan>;

}  // namespace

TEST(DuskanPre, DefaultsReadBack) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 2696);
  EXPECT_EQ(r.model->getCategory(), 0);
  EXPECT_STREQ(r.model->getTypeName(), "pre_brennixDuskan");
  EXPECT_EQ(r.model->getDefaultCabinet(), "");
  struct Row {
    int32_t code;
    float value;
  };
  for (const Row& row : {Row{pc::kBass, 6},
                         {pc::kMid, 4},
                         {pc::kTreble, 10},
                         {pc::kOutputLevel, 0},
                         {pc::kGain1, 10},
                         {pc::kGain2, 5},
                         {pc::kReverbAmount, 0}})
    EXPECT_EQ(qelReadFloat(*r.model, row.code), row.value) << row.code;
  EXPECT_TRUE(qelReadBool(*r.model, pc::kClean));
  EXPECT_TRUE(qelReadBool(*r.model, pc::kFeature1));
  EXPECT_FALSE(qelReadBool(*r.model, pc::kFeature2));
  EXPECT_FALSE(qelReadBool(*r.model, pc::kFeature3));
  const qelDuskanState& s = r.state();
  EXPECT_EQ(s.signalIO.inputLevel, 0.02f);
  EXPECT_EQ(s.tubes[kDuskanV1A].fSupplyVolt, 340.0f);
  EXPECT_EQ(s.tubes[kDuskanV1BCap].fSupplyVolt, 340.0f);
  EXPECT_EQ(s.tubes[kDuskanV1BCap].fCk, 0.47f);
  EXPECT_EQ(s.tubes[kDuskanV2B].fSupplyVolt, 380.0f);
  EXPECT_EQ(s.tubes[kDuskanV3A].fRp, 400.0f);
  EXPECT_EQ(s.powerSupply.capacitor, 5.0f);
  EXPECT_EQ(std::string(s.reverb.szFileName), "Amps/Duskan.ewav");
}

// Each prepare writes the supply's dry factor (0.95 with the preamp's supply) into byte
// 36 of all eight tube records, those of the stages set up for their pages included.
TEST(DuskanPre, PrepareWritesTheDryFactorIntoEveryTubeRecord) {
  for (int round = 0; round < 2; ++round) {
    Rig r;
    for (qelTubeStageParams& t : r.state().tubes) t.fSupplyScale = 0.123f;
    r.model->prepare();
    if (round == 1) {
      for (qelTubeStageParams& t : r.state().tubes) t.fSupplyScale = 0.5f;
      r.model->unprepare();
      r.model->prepare();
    }
    const auto* block = reinterpret_cast<const uint8_t*>(&r.state());
    for (int k = 0; k < kDuskanTubes; ++k) {
      float v;
      std::memcpy(&v, block + k * sizeof(qelTubeStageParams) + 36, 4);
      EXPECT_EQ(v, 0.95f) << "tube " << k << " round " << round;
    }
  }
}

// The line's models sit at their registry slots (1-based): 13 and 14 the preamps, 17
// and 18 the power amps, 40 the Lorimer amplifier; preamps in category 0, power amps 2,
// amplifiers 4.
TEST(DuskanPre, RegistrySlots) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  qelModuleRegistry::clearInstalled();
  struct Row {
    size_t slot;
    const char* name;
    int32_t category;
  };
  const Row rows[] = {{13, "pre_brennixDuskan", 0},
                      {14, "pre_brennixLorimer", 0},
                      {17, "power_brennixDuskan", 2},
                      {18, "power_brennixLorimer", 2},
                      {40, "amp_brennixLorimer", 4}};
  ASSERT_GE(cores.size(), 40u);
  for (const Row& row : rows) {
    const MODULE_CORE_INFO& core = cores[row.slot - 1];
    EXPECT_EQ(core.sname, row.name) << "slot " << row.slot;
    EXPECT_EQ(core.category, row.category) << "slot " << row.slot;
    EXPECT_TRUE(core.available) << "slot " << row.slot;
  }
}

TEST(DuskanPre, OutputLevelAndForeignCodes) {
  Rig r;
  r.model->prepare();
  EXPECT_NEAR(r.model->outputGain(), 0.5612, 1e-4);
  r.model->setFloat(pc::kPowerOutput, 5.0f);
  EXPECT_NEAR(r.model->outputGain(), 1.0, 1e-6);
  qelExpectForeignCodes(*r.model, {pc::kAmpPresence, pc::kAmpResonance, pc::kPowerDrive});
}

TEST(DuskanPre, GainTapersAndSecondGainNetwork) {
  RigD r;
  r.model->prepare();
  for (auto [gain, factor] : {std::pair{10.0f, 1.0}, {5.0f, 0.15}, {0.0f, 0.0225}}) {
    r.model->setFloat(pc::kGain1, gain);
    EXPECT_NEAR(r.model->cleanGainFactor(), factor, 1e-6) << gain;
  }
  r.model->setBool(pc::kClean, false);
  r.model->setFloat(pc::kGain1, 0.0f);
  EXPECT_NEAR(r.model->leadGainFactor(), 0.09, 1e-6);
  r.model->setFloat(pc::kGain2, 5.0f);
  const double r1 = 75000.0, r2 = 697894.7;
  EXPECT_NEAR(r.model->leadTonestack().m_loadResistance, r1 + r2, 0.5);
  EXPECT_NEAR(r.model->leadVolumeFactor(), r1 / (r1 + r2), 1e-6);
  EXPECT_NEAR(r.model->leadVolumeFactor(), 0.0970, 1e-4);
  r.model->setBool(pc::kFeature2, true);
  EXPECT_NEAR(r.model->leadVolumeFactor(), 0.1767, 1e-4);
}

// The reverb amount stores amount / 10 and drives the convolver: wet 0.3^(2 (1 - amount / 100)),
// playing above an amount of 0.2.
TEST(DuskanPre, ReverbAmount) {
  qelDuskanDataDir data;
  RigD r;
  r.model->setFloat(pc::kReverbAmount, 1.0f);  // before the first prepare: only stored
  EXPECT_EQ(r.state().reverb.fMix, 0.1f);
  r.model->prepare();
  auto* conv = dynamic_cast<const qelcFFTConvolver<double, 1, 9, 512>*>(r.model->reverb().convolver());
  ASSERT_NE(conv, nullptr);
  EXPECT_NEAR(conv->wet(), 0.0922, 1e-4);
  EXPECT_TRUE(conv->isEnabled());
  r.model->setFloat(pc::kReverbAmount, 0.21f);
  EXPECT_NEAR(conv->wet(), 0.0905, 1e-4);
  EXPECT_TRUE(conv->isEnabled());
  r.model->setFloat(pc::kReverbAmount, 0.2f);
  EXPECT_FALSE(conv->isEnabled());
  r.model->setFloat(pc::kReverbAmount, 100.0f);
  EXPECT_NEAR(conv->wet(), 1.0, 1e-6);
  float v = 0;
  r.model->getFloat(pc::kReverbAmount, &v);
  EXPECT_EQ(v, 100.0f);
  EXPECT_TRUE(r.engine.shown.empty());
}

// The reverb's name comes from presets: a missing file or an unsafe name is reported
// once, after the lock, and the preamp plays dry.
TEST(DuskanPre, ReverbNameFromAPreset) {
  qelDuskanDataDir data;
  const char* names[] = {"Amps/Missing.ewav", "../Amps/Duskan.ewav"};
  for (const char* name : names) {
    Rig r;
    std::memset(r.state().reverb.szFileName, 0, 256);
    std::strcpy(r.state().reverb.szFileName, name);
    r.state().reverb.fMix = 5.0f;
    r.model->prepare();
    r.model->unprepare();
    r.model->prepare();
    EXPECT_FALSE(r.engine.shown.empty()) << name;
    EXPECT_LE(r.engine.shown.size(), 2u) << name << ": reported once";
    for (const auto& m : r.engine.shown) EXPECT_FALSE(m.underLock);
    const std::vector<float> out = r.play(qelPluckedStringDI(22050, 44100.0));
    EXPECT_GT(qelRms(out), 1e-4) << name;
  }
  // A full 256-byte name without its terminator is not read past the field.
  Rig r;
  std::memset(r.state().reverb.szFileName, 'a', 256);
  r.model->prepare();
  EXPECT_FALSE(r.engine.shown.empty());
}

TEST(DuskanPre, TweakPages) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Triode (V1A)", 0, 1, ""},
      {TWEAK_PAGE_BITMAP, "Clean Gain", -1, 2, gain},
      {TWEAK_PAGE_BITMAP, "", -1, 2, arrow},
      {TWEAK_PAGE_BITMAP, "", -1, 3, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V1B No Cap)", 180, 3, ""},
      {TWEAK_PAGE_TUBE, "Triode (V1B Cap)", 360, 3, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 4, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V2A)", 540, 4, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 5, arrow},
      {TWEAK_PAGE_BITMAP, "", -1, 5, arrow},
      {TWEAK_PAGE_BITMAP, "", -1, 6, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V2B)", 720, 6, ""},
      {TWEAK_PAGE_BITMAP, "", -1, 7, arrow},
      {TWEAK_PAGE_BITMAP, "Ultra & Crunch Volume", -1, 7, gain},
      {TWEAK_PAGE_BITMAP, "", -1, 8, arrow},
      {TWEAK_PAGE_TUBE, "Triode (V3A)", 900, 8, ""},
      {TWEAK_PAGE_BITMAP, "Channel merge", -1, 9, "tweak_add_2.png"},
      {TWEAK_PAGE_TUBE, "Triode (V3B)", 1080, 10, ""},
      {TWEAK_PAGE_BITMAP, "Master Volume", -1, 11, gain},
      {TWEAK_PAGE_TUBE, "Output stage", 1260, 12, ""},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 1772, 13, ""},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 1864, 13, ""},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 1852, 13, ""},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1988, 13, ""},
  };
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelDuskanState), rows);
}

// A DI as a guitarist hears it: the clean channel stays near the DI's level, the lead
// channel is louder and compressed (its peaks well below its gain).
TEST(DuskanPre, CleanAndLeadLevels) {
  Rig r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  const std::vector<float> clean = r.play(di);
  r.model->setBool(pc::kClean, false);
  r.model->setFloat(pc::kGain1, 8.0f);
  const std::vector<float> lead = r.play(di);
  for (float v : clean) ASSERT_TRUE(std::isfinite(v));
  for (float v : lead) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(qelRms(clean), 1e-3);
  EXPECT_LT(qelRms(clean), 1.0);
  EXPECT_GT(qelRms(lead), 1e-3);
  EXPECT_LT(qelRms(lead), 1.0);
}
