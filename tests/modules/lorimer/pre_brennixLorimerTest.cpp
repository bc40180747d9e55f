// The Lorimer preamp: its block and registry record, preparation, Tweak pages and sound
// (its parameter hook is the amplifier's: qelLorimerHookTest.cpp).

#include "qelLorimerTestKit.h"

#include "modules/lorimer/pre_brennixLorimer.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>

using Rig = qelLorimerRig<float, 0, pre_brennixLorimer>;
using RigD = qelLorimerRig<double, 1, pre_brennixLorimer>;

// A new preamp holds the amplifier's defaults byte for byte, and answers as a preamp.
TEST(LorimerPre, NewBlockIsTheAmplifiers) {
  qelLorimerRig<float, 0> amp;
  Rig r;
  EXPECT_EQ(std::memcmp(&r.state(), &amp.state(), sizeof(qelLorimerParams)), 0);
  EXPECT_STREQ(r.model->getTypeName(), "pre_brennixLorimer");
  EXPECT_EQ(r.model->getCategory(), 0);
  EXPECT_EQ(r.model->getChunkSize(), 2300);
  EXPECT_EQ(r.model->getDefaultCabinet(), "");
  EXPECT_EQ(r.model->getDefaultChannels(), 1);
  EXPECT_EQ(r.state().signalIO.inputLevel, 0.17f);
  EXPECT_EQ(std::string(r.state().reverb.szFileName), "Amps/Lorimer spring.ewav");
}

// Each prepare writes the supply's dry factor into all seven tube records, also the two
// whose stages the preamp does not run: 0.95 from the default supply, 0.75 when the
// supply's influence is marked unset, 1 for the ideal supply.
TEST(LorimerPre, PrepareWritesDryFactor) {
  struct Row {
    int32_t influenceValid, templateIndex;
    float dry;
  };
  for (const Row& row : {Row{2006, 4, 0.95f}, {0, 4, 0.75f}, {2006, 0, 1.0f}}) {
    RigD r;
    r.state().powerSupply.influenceValid = row.influenceValid;
    r.state().powerSupply.templateIndex = row.templateIndex;
    r.model->prepare();
    for (const qelTubeStageParams* t : {&r.state().tubeV1A, &r.state().tubeV1B, &r.state().tubeV2A,
                                        &r.state().tubeV2B, &r.state().tubeV3A, &r.state().tubeV3B,
                                        &r.state().tubeOutput})
      EXPECT_EQ(t->fSupplyScale, row.dry) << row.influenceValid << " " << row.templateIndex;
  }
}

TEST(LorimerPre, TweakPages) {
  qelTweakPageRecorder pages;
  Rig r;
  EXPECT_EQ(r.model->addTweakPages(nullptr), 0);
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const char* arrow = kTweakArrowPicture;
  const char* gain = kTweakGainPicture;
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage V1A", 16, 1},
      {TWEAK_PAGE_BITMAP, "Clean gain", -1, 2, gain},
      {TWEAK_PAGE_BITMAP, "Pre gain", -1, 2, gain},
      {TWEAK_PAGE_BITMAP, "", -1, 3, arrow},
      {TWEAK_PAGE_TUBE, "Stage V2A", 380, 3},
      {TWEAK_PAGE_BITMAP, "", -1, 4, arrow},
      {TWEAK_PAGE_TUBE, "Stage V2B", 560, 4},
      {TWEAK_PAGE_BITMAP, "", -1, 5, arrow},
      {TWEAK_PAGE_BITMAP, "Post gain", -1, 5, gain},
      {TWEAK_PAGE_TUBE, "Stage V1B", 196, 6},
      {TWEAK_PAGE_TONESTACK, "Tonestack", 1280, 7},
      {TWEAK_PAGE_TUBE, "Stage V3A", 740, 8},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1928, 9},
  };
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelLorimerParams), rows);
}

// A DI as a guitarist hears it: the normal channel near the DI's level, the gain channel
// louder, both bounded; the spring rings on after the string stops.
TEST(LorimerPre, ChannelsAndSpring) {
  qelLorimerDataDir data;
  std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  const double diLevel = qelRms(di);
  di.resize(di.size() + 22050, 0.0);
  auto render = [&](bool gainChannel, float reverb) {
    Rig r;
    r.state().cleanOn = gainChannel ? 0 : 2006;
    r.state().preGain = 8.0f;
    r.state().reverb.fMix = reverb / 10.0f;
    r.model->prepare();
    return r.play(di);
  };
  const std::vector<float> normal = render(false, 0.0f);
  const std::vector<float> gain = render(true, 0.0f);
  const std::vector<float> spring = render(false, 60.0f);
  for (const auto* out : {&normal, &gain, &spring})
    for (float v : *out) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(qelRms(normal), 0.05 * diLevel);
  EXPECT_LT(qelRms(normal), 20.0 * diLevel);
  EXPECT_GT(qelRms(gain), qelRms(normal));
  EXPECT_LT(qelRms(gain), 2.0);

  // Just after the string stops, the dry path has died away and the spring still rings.
  const auto window = [](const std::vector<float>& v) {
    return std::vector<float>(v.begin() + 44100 + 500, v.begin() + 44100 + 5000);
  };
  EXPECT_GT(qelRms(window(spring)), 2.0 * qelRms(window(normal)));
}

// The preamp alone runs no power section: the supply never sags, so its level stays
// where the preparation left it however loud the input.
TEST(LorimerPre, NoSupplySag) {
  RigD r;
  r.state().powerSupply.startCharged = 2006;
  r.model->prepare();
  r.play(std::vector<double>(4096, 0.9));
  EXPECT_EQ(r.model->powerSupply().getSupplyLevel(), 1.0);
}
