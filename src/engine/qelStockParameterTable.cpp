#include "engine/qelStockParameterTable.h"

#include "engine/qelParamCodes.h"

#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int32_t kF = qelStockParameter::kKindFloat;
constexpr int32_t kB = qelStockParameter::kKindSwitch;
constexpr int32_t kI = qelStockParameter::kKindInt;

constexpr qelStockParameterRow kRows[] = {
    {0, "Preamp Gain", "Pre Gain", 0.0f, 10.0f, kF},
    {1, "Bass (tone control)", "Bass", 0.0f, 10.0f, kF},
    {2, "Mid (tone control)", "Mid", 0.0f, 10.0f, kF},
    {3, "Treble (tone control)", "Treble", 0.0f, 10.0f, kF},
    {4, "Clean", "CleanDrt", 0.0f, 1.0f, kB},
    {19, "Enable or disable feature 1", nullptr, 0.0f, 1.0f, kB},
    {20, "Enable or disable feature 2", nullptr, 0.0f, 1.0f, kB},
    {21, "Enable or disable feature 3", nullptr, 0.0f, 1.0f, kB},
    {22, "Enable or disable feature 4", nullptr, 0.0f, 1.0f, kB},
    {23, "Power amp drive", "Drive", 0.0f, 10.0f, kF},
    {24, "Reverb length", "RevrbLen", 0.0f, 3000.0f, kF},
    {28, "Output level", "Out Vol", -32.0f, 32.0f, kF},
    {29, "From frequency", nullptr, 100.0f, 500.0f, kF},
    {30, "To frequency", nullptr, 200.0f, 2000.0f, kF},
    {31, "LFO rate", nullptr, 0.0f, 10.0f, kF},
    {72, "Echo amount", nullptr, -24.0f, 0.0f, kF},
    {106, "Gain type 1", "Pre 1", 0.0f, 10.0f, kF},
    {107, "Gain type 2", "Pre 2", 0.0f, 10.0f, kF},
    {108, "Gain type 3", "Pre 3", 0.0f, 10.0f, kF},
    {110, "Compression", nullptr, 0.0f, 10.0f, kF},
    {111, "Threshold", nullptr, -48.0f, 0.0f, kF},
    {112, "Attack", nullptr, 0.0f, 10.0f, kF},
    {113, "Output level", nullptr, -16.0f, 16.0f, kF},
    {114, "Enable or disable module", nullptr, 0.0f, 1.0f, kB},
    {122, "Blend type 1", nullptr, 0.0f, 10.0f, kF},
    {123, "Blend type 2", nullptr, 0.0f, 10.0f, kF},
    {124, "Blend type 3", nullptr, 0.0f, 10.0f, kF},
    {127, "Enhancer frequency", nullptr, 1000.0f, 3000.0f, kF},
    {128, "Enhancer delay", nullptr, 0.0f, 20.0f, kF},
    {140, "Delay", nullptr, 0.0f, 100.0f, kF},
    {141, "Dry/wet mix", nullptr, 0.0f, 100.0f, kF},
    {142, "Feedback", nullptr, 0.0f, 10.0f, kF},
    {143, "Speed", nullptr, 0.0f, 10.0f, kF},
    {144, "Depth", nullptr, 0.0f, 10.0f, kF},
    {145, "Stereo width", nullptr, 0.0f, 10.0f, kF},
    {146, "Filter coloring", nullptr, 0.0f, 10.0f, kF},
    {150, "Bass adjust", nullptr, -16.0f, 16.0f, kF},
    {151, "Mid adjust", nullptr, -16.0f, 16.0f, kF},
    {152, "Treble adjust", nullptr, -16.0f, 16.0f, kF},
    {158, "Blend type", nullptr, 0.0f, 100.0f, kF},
    {159, "Trigger delay", nullptr, -20.0f, 20.0f, kF},
    {160, "Sensitivity", nullptr, 0.0f, 10.0f, kF},
    {161, "Filter coloring", nullptr, -32.0f, 32.0f, kF},
    {162, "Reverb amount", "RevrbMix", 0.0f, 100.0f, kF},
    {163, "Filter amount", nullptr, -16.0f, 16.0f, kF},
    {164, "Filter 2 amount", nullptr, -16.0f, 16.0f, kF},
    {165, "Depth 2", nullptr, 0.0f, 10.0f, kF},
    {166, "Tremolo depth", "TremDpt", 0.0f, 10.0f, kF},
    {167, "Tremolo speed", "TremSpd", 0.0f, 10.0f, kF},
    {168, "Threshold 1", nullptr, 0.0f, 10.0f, kF},
    {169, "Threshold 2", nullptr, 0.0f, 10.0f, kF},
    {170, "Threshold 3", nullptr, 0.0f, 10.0f, kF},
    {171, "Threshold 4", nullptr, 0.0f, 10.0f, kF},
    {172, "Custom gate frequency", nullptr, 10.0f, 22000.0f, kF},
    {173, "Stress, Type A", nullptr, 0.0f, 10.0f, kF},
    {174, "Stress, Type B", nullptr, 0.0f, 10.0f, kF},
    {178, "Overtones", nullptr, 0.0f, 10.0f, kF},
    {179, "Pedal control", nullptr, 0.0f, 10.0f, kF},
    {180, "Type A", "Type A", 0.0f, 1.0f, kB},
    {181, "Type B", "Type B", 0.0f, 1.0f, kB},
    {182, "Type C", "Type C", 0.0f, 1.0f, kB},
    {183, "Type D", "Type D", 0.0f, 1.0f, kB},
    {184, "Phase", nullptr, 0.0f, 10.0f, kF},
    {186, "Amount", nullptr, 0.0f, 10.0f, kF},
    {187, "Speed up", nullptr, 0.0f, 10.0f, kF},
    {188, "Speed down", nullptr, 0.0f, 10.0f, kF},
    {189, "Delay", nullptr, 0.0f, 10.0f, kF},
    {190, "Delay", nullptr, 1.0f, 1000.0f, kF},
    {191, "Direct tap", nullptr, 0.0f, 10.0f, kF},
    {192, "Tap 1", nullptr, 0.0f, 10.0f, kF},
    {193, "Tap 2", nullptr, 0.0f, 10.0f, kF},
    {194, "Tap 3", nullptr, 0.0f, 10.0f, kF},
    {195, "Tap 4", nullptr, 0.0f, 10.0f, kF},
    {196, "Mono / stereo", nullptr, 0.0f, 1.0f, kB},
    {197, "Tap tempo", nullptr, 0.0f, 1.0f, kB},
    {198, "Type E", "Type E", 0.0f, 1.0f, kB},
    {199, "Presence", "Presence", 0.0f, 10.0f, kF},
    {200, "Normalize input", nullptr, 0.0f, 1.0f, kB},
    {201, "Normalize input", nullptr, 0.0f, 1.0f, kB},
    {202, "Input level", nullptr, -32.0f, 32.0f, kF},
    {203, "Dry/wet mix (No 2)", nullptr, 0.0f, 100.0f, kF},
    {205, "Noise Control", nullptr, 0.0f, 10.0f, kF},
    {206, "Attack", nullptr, 1.0f, 100.0f, kF},
    {207, "Release", nullptr, 1.0f, 1000.0f, kF},
    {208, "Saturation", nullptr, 0.0f, 10.0f, kF},
    {229, "Output level 2", nullptr, -32.0f, 32.0f, kF},
    {230, "Pan chain A", nullptr, 0.0f, 100.0f, kF},
    {231, "Pan chain B", nullptr, 0.0f, 100.0f, kF},
    {232, "Delay 2", nullptr, 0.0f, 100.0f, kF},
    {233, "Feedback", nullptr, -1.0f, 1.0f, kF},
    {234, "Distpedal Gain", "Ped Gain", 0.0f, 10.0f, kF},
    {235, "Distpedal Gain2", "Ped Gai2", 0.0f, 10.0f, kF},
    {236, "Distpedal Output volume", "Ped Out", -32.0f, 32.0f, kF},
    {237, "Distpedal Bass", "Ped Bass", 0.0f, 10.0f, kF},
    {238, "Distpedal Mid", "Ped Mid", 0.0f, 10.0f, kF},
    {239, "Distpedal Treble", "Ped Treb", 0.0f, 10.0f, kF},
    {240, "Distpedal Tone", "Ped Tone", 0.0f, 10.0f, kF},
    {241, "Distpedal Mix", "Ped Mix", 0.0f, 100.0f, kF},
    {242, "Wow-Wah Amount/Position", "Wah Pos", 0.0f, 10.0f, kF},
    {243, "Wow-Wah Mix", "Wah Mix", 0.0f, 100.0f, kF},
    {244, "Amp Bass (tone control)", "AmpBass", 0.0f, 10.0f, kF},
    {245, "Amp Mid (tone control)", "AmpMid", 0.0f, 10.0f, kF},
    {246, "Amp Treble (tone control)", "AmpTreb", 0.0f, 10.0f, kF},
    {247, "Amp Presence", "AmpPres", 0.0f, 10.0f, kF},
    {248, "Poweramp Output level", "Amp Out", -32.0f, 32.0f, kF},
    {249, "Preamp Output level", "Pre Out", -32.0f, 32.0f, kF},
    {250, "Power amp drive 2", "Drive", 0.0f, 10.0f, kF},
    {261, "Amp Resonance", "AmpRes", 0.0f, 10.0f, kF},
    {262, "Attack speed (ms)", "Attack", 1.0f, 500.0f, kF},
};

constexpr qelEqualiserColumn kColumns[] = {
    {"Frequency", 10.0f, 22000.0f, kF},
    {"Db", -24.0f, 24.0f, kF},
    {"Q-value, sharpness", 0.0f, 10.0f, kF},
    {"Type", 0.0f, 10.0f, kI},
    {"Enable or disable filter", 0.0f, 1.0f, kB},
    {"Second order filter", 0.0f, 1.0f, kB},
};

constexpr qelEqualiserBandCodes kBands[] = {
    {"1st", {11, 12, 13, 14, 61, 73}},   {"2nd", {15, 16, 17, 18, 62, 74}},
    {"3rd", {64, 65, 66, 67, 63, 75}},   {"4th", {77, 78, 79, 80, 76, 81}},
    {"5th", {83, 84, 85, 86, 82, 87}},   {"6th", {89, 90, 91, 92, 88, 93}},
    {"7th", {95, 96, 97, 98, 94, 99}},   {"8th", {101, 102, 103, 104, 100, 105}},
};

constexpr int32_t kAutomatable[] = {234, 235, 236, 237, 238, 239, 240, 241, 0,   106, 107,
                                    108, 244, 245, 246, 247, 4,   23,  28,  166, 167, 180,
                                    181, 182, 183, 198, 162, 24,  242, 243, 248, 249, 250};
static_assert(sizeof(kAutomatable) / sizeof(kAutomatable[0]) == 33);

// A named code the table holds, of the kind its users treat it as.
constexpr bool holds(int32_t code, int32_t kind) {
  for (const qelStockParameterRow& r : kRows)
    if (r.code == code) return r.iKind == kind;
  return false;
}
constexpr bool lacks(int32_t code) {
  for (const qelStockParameterRow& r : kRows)
    if (r.code == code) return false;
  return true;
}

namespace pc = qelParamCode;
static_assert(holds(pc::kFromFrequency, kF) && holds(pc::kToFrequency, kF) && holds(pc::kLfoRate, kF));
static_assert(holds(pc::kFeedback, kF) && holds(pc::kDepth, kF) && holds(pc::kStereoWidth, kF));
static_assert(holds(pc::kFilterAmount, kF) && lacks(pc::kSineSweep));
static_assert(holds(pc::kDepth2, kF) && holds(pc::kFilter2Amount, kF));
static_assert(holds(pc::kEnhancerFrequency, kF) && holds(pc::kEnhancerDelay, kF));
static_assert(holds(pc::kReverbLength, kF) && holds(pc::kReverbAmount, kF) && holds(pc::kMix, kF));
static_assert(holds(pc::kEffectOutput, kF) && holds(pc::kDelay, kF) && holds(pc::kSpeed, kF));
static_assert(holds(pc::kFilterColoring, kF) && holds(pc::kMix2, kF));
static_assert(holds(pc::kOvertones, kF) && holds(pc::kAmount, kF) && lacks(pc::kWahMode));
static_assert(holds(pc::kWahPosition, kF) && holds(pc::kWahMix, kF));
static_assert(holds(pc::kFeature1, kB) && holds(pc::kCompression, kF) && holds(pc::kThreshold, kF));
static_assert(lacks(pc::kReduction) && holds(pc::kAttackMs, kF) && holds(pc::kReleaseMs, kF));
static_assert(holds(pc::kSaturation, kF));

// A code of the equaliser family: band (0 = 1st), column in kColumns.
constexpr bool bandHolds(int32_t code, size_t band, size_t column) { return kBands[band].codes[column] == code; }
static_assert(bandHolds(pc::kWahMinFrequency, 0, 0) && bandHolds(pc::kWahMinQ, 0, 2) && bandHolds(pc::kWahResponse, 0, 3));
static_assert(bandHolds(pc::kWahMaxFrequency, 1, 0) && bandHolds(pc::kWahMaxQ, 1, 2));
static_assert(bandHolds(pc::kGateBand2Db, 1, 1) && bandHolds(pc::kGateBand3Db, 2, 1) &&
              bandHolds(pc::kGateBand4Db, 3, 1));
static_assert(lacks(pc::kGateRange) && lacks(pc::kGateNothing) && lacks(pc::kGateLearn));
static_assert(holds(pc::kThreshold1, kF) && holds(pc::kThreshold1 + 3, kF) && holds(pc::kGateFrequency, kF));
static_assert(lacks(pc::kGateGain1) && lacks(pc::kGateGain1 + 3) && lacks(pc::kGateBusy));
}  // namespace

std::span<const qelStockParameterRow> qelStockParameterRows() { return kRows; }
std::span<const qelEqualiserBandCodes> qelEqualiserBands() { return kBands; }
std::span<const qelEqualiserColumn> qelEqualiserColumns() { return kColumns; }
std::span<const int32_t> qelAutomatableCodes() { return kAutomatable; }

const char* qelEqualiserLongName(size_t band, size_t column) {
  constexpr size_t kBandCount = std::size(kBands);
  constexpr size_t kColumnCount = std::size(kColumns);
  // Both engines point their records at these texts; they live until the process ends.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const qelEqualiserBandCodes& b : kBands)
      for (const qelEqualiserColumn& c : kColumns) all.push_back(std::string(c.szName) + " (" + b.szBand + ")");
    return all;
  }();
  if (band >= kBandCount || column >= kColumnCount) return nullptr;
  return names[band * kColumnCount + column].c_str();
}
