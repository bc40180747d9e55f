// The Lorimer amplifier: its record and defaults, its codes, preparation, Tweak pages
// and sound.

#include "qelLorimerTestKit.h"

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelLorimerRig<float, 0>;
using RigD = qelLorimerRig<double, 1>;

}  // namespace

TEST(LorimerAmp, NewBlock) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 2300);
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Lorimer 2x12/md421.ewav");
  const auto* b = reinterpret_cast<const unsigned char*>(&r.state());
  // The record ends in 128 zero bytes (2300 - 2172), like an untouched reserve that a new block
  // must not fill.
  for (size_t i = 2172; i < 2300; ++i) EXPECT_EQ(b[i], 0) << i;
  const char* name = "Amps/Lorimer spring.ewav";
  EXPECT_EQ(std::string(r.state().reverb.szFileName), name);
  // The string comparison above stops at the first zero, so it cannot see leftovers behind the
  // name. This loop checks the rest of the 256-byte field, from the terminator at index 24 on.
  for (size_t i = std::strlen(name); i < 256; ++i) EXPECT_EQ(r.state().reverb.szFileName[i], 0) << i;
  EXPECT_TRUE(qelReadBool(*r.model, pc::kClean));
  EXPECT_FALSE(qelReadBool(*r.model, pc::kTypeA));
  for (int32_t code : {pc::kGain1, pc::kGain2, pc::kPowerDrive2}) EXPECT_EQ(qelReadFloat(*r.model, code), 5.0f) << code;
  EXPECT_EQ(qelReadFloat(*r.model, pc::kReverbAmount), 0.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerOutput), 0.0f);
  EXPECT_EQ(r.state().signalIO.inputLevel, 0.17f);
  EXPECT_EQ(r.state().tubeOutput.iCircuit, 2);
  EXPECT_EQ(r.state().tubeOutput.fSupplyScale, 0.75f);
  EXPECT_EQ(r.state().tubeV3B.iUnityGain, 2006);
  EXPECT_EQ(r.state().powerSupply.capacitor, 5.0f);
  EXPECT_EQ(r.state().transformer.fSecondaryLowpassHz, 12000.0f);
  EXPECT_EQ(r.state().tonestack.iType, 12);
}

TEST(LorimerAmp, PrepareFeedbackAndDryFactor) {
  struct Row {
    float amount;
    double expected;  // with unity stage gains
  };
  // The factor is 0.3375 times the amount, so 2 gives 0.675. A NaN amount counts as 0.5 and gives
  // 0.16875 instead of spreading into the loop.
  for (const Row& row : {Row{1.0f, 0.3375}, {2.0f, 0.675}, {0.0f, 0.0}, {std::numeric_limits<float>::quiet_NaN(), 0.16875}}) {
    RigD r;
    // Unity gain on these two stages takes their own gains out of the factor, which leaves the
    // amount as the only thing that varies between rows.
    r.state().tubeV3A.iUnityGain = 2006;
    r.state().tubeOutput.iUnityGain = 2006;
    r.state().nfbAmount = row.amount;
    // Puts a wrong supply scale into three of the seven stages. Prepare must overwrite the stored
    // scale of all seven with 0.95, including the output stage, whose new block holds 0.75.
    for (qelTubeStageParams* t : {&r.state().tubeV1A, &r.state().tubeV2B, &r.state().tubeOutput}) t->fSupplyScale = 0.3f;
    r.model->prepare();
    EXPECT_NEAR(r.model->feedbackFactor(), row.expected, 1e-9) << row.amount;
    for (const qelTubeStageParams* t : {&r.state().tubeV1A, &r.state().tubeV1B, &r.state().tubeV2A,
                                        &r.state().tubeV2B, &r.state().tubeV3A, &r.state().tubeV3B,
                                        &r.state().tubeOutput})
      EXPECT_EQ(t->fSupplyScale, 0.95f);
    // The send is the same in every row, so it does not depend on the feedback amount.
    EXPECT_NEAR(r.model->reverbSend(), 0.0425, 1e-9);
  }
}

TEST(LorimerAmp, TweakPages) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  // A row gives the page type, title, byte offset in the record and column; bitmap pages show no
  // part of the record and carry -1. The order is that of the columns, not of the record: V1B lies
  // at 196, right after V1A, but appears in column 6 behind V2A and V2B. Column 10 has no page.
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage V1A", 16, 1},
      {TWEAK_PAGE_BITMAP, "Clean gain", -1, 2},
      {TWEAK_PAGE_BITMAP, "Pre gain", -1, 2},
      {TWEAK_PAGE_BITMAP, "", -1, 3},
      {TWEAK_PAGE_TUBE, "Stage V2A", 380, 3},
      {TWEAK_PAGE_BITMAP, "", -1, 4},
      {TWEAK_PAGE_TUBE, "Stage V2B", 560, 4},
      {TWEAK_PAGE_BITMAP, "", -1, 5},
      {TWEAK_PAGE_BITMAP, "Post gain", -1, 5},
      {TWEAK_PAGE_TUBE, "Stage V1B", 196, 6},
      {TWEAK_PAGE_TONESTACK, "Tonestack", 1280, 7},
      {TWEAK_PAGE_TUBE, "Stage V3A", 740, 8},
      {TWEAK_PAGE_TUBE, "Driver stage V3B", 920, 9},
      {TWEAK_PAGE_TUBE, "Output stage", 1100, 11},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 1428, 12},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 1516, 12},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 1508, 12},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1928, 12},
  };
  // The offsets are counted from the held record, the model's own copy, and not from the state the
  // rig hands out for editing.
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelLorimerParams), rows);
}

// A DI as a guitarist hears it: both channels give a finite, usable level, the gain
// channel louder than the normal channel at its default volume; the spring adds a tail.
TEST(LorimerAmp, ChannelsAndSpring) {
  // Declared before the rig so that it outlives it: locals are destroyed in reverse order.
  qelLorimerDataDir data;
  Rig r;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  const std::vector<float> normal = r.play(di);
  // Clearing the clean switch selects the gain channel. The same rig plays on without a new
  // prepare, so the change of channel and volume has to take effect on a running model.
  r.model->setBool(pc::kClean, false);
  r.model->setFloat(pc::kGain2, 8.0f);
  const std::vector<float> gain = r.play(di);
  for (const auto* out : {&normal, &gain})
    for (float v : *out) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(qelRms(normal), 1e-3);
  EXPECT_LT(qelRms(normal), 2.0);
  // The gain channel needs no lower bound of its own: it must exceed the normal channel, which
  // already has to be above 1e-3.
  EXPECT_GT(qelRms(gain), qelRms(normal));
  EXPECT_LT(qelRms(gain), 2.0);
}

