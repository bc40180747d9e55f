/*
 * Holds the parameter vocabulary as constant tables and answers lookups by code, by equaliser
 * position and by automation index. Ordinary codes have a row of their own, while an equaliser
 * code gets its description from its band and column together. Compile-time checks compare the
 * codes that modules use under their own names with these tables, so a clash stops the build. On
 * first use the rows and the band grid are merged into one array indexed by code, and later
 * lookups only read that array.
 */
#include "engine/qelStockParameterTable.h"

#include "engine/qelParamCodes.h"
#include "framework/qelcModuleCore.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;

// Short names keep a table row on one line. The integer kind is used by the equaliser's Type
// column and by no ordinary row.
constexpr int32_t kF = qelStockParameter::kKindFloat;
constexpr int32_t kB = qelStockParameter::kKindSwitch;
constexpr int32_t kI = qelStockParameter::kKindInt;

// Rows have to stay in ascending code order, which ascending() enforces. A null short name means
// the row has none, and a row that leaves out unit and format gets "" and "%.1f". Long names
// repeat: three different codes are called "Delay", with ranges 0 to 100 ms, 0 to 10 and 1 to 1000
// ms. A parameter therefore has to be found by its code and not by its name.
constexpr qelStockParameterRow kRows[] = {
    {pc::kPreampGain, "Preamp Gain", "Pre Gain", 0.0f, 10.0f, kF},
    {pc::kBass, "Bass (tone control)", "Bass", 0.0f, 10.0f, kF},
    {pc::kMid, "Mid (tone control)", "Mid", 0.0f, 10.0f, kF},
    {pc::kTreble, "Treble (tone control)", "Treble", 0.0f, 10.0f, kF},
    {pc::kClean, "Clean", "CleanDrt", 0.0f, 1.0f, kB},
    {pc::kFeature1, "Enable or disable feature 1", nullptr, 0.0f, 1.0f, kB},
    {pc::kFeature2, "Enable or disable feature 2", nullptr, 0.0f, 1.0f, kB},
    {pc::kFeature3, "Enable or disable feature 3", nullptr, 0.0f, 1.0f, kB},
    {pc::kFeature4, "Enable or disable feature 4", nullptr, 0.0f, 1.0f, kB},
    {pc::kPowerDrive, "Power amp drive", "Drive", 0.0f, 10.0f, kF},
    {pc::kReverbLength, "Reverb length", "RevrbLen", 0.0f, 3000.0f, kF, "ms"},
    {pc::kOutputLevel, "Output level", "Out Vol", -32.0f, 32.0f, kF, "dB"},
    {pc::kFromFrequency, "From frequency", nullptr, 100.0f, 500.0f, kF, "Hz", "%.0f"},
    {pc::kToFrequency, "To frequency", nullptr, 200.0f, 2000.0f, kF, "Hz", "%.0f"},
    {pc::kLfoRate, "LFO rate", nullptr, 0.0f, 10.0f, kF},
    {pc::kEchoAmount, "Echo amount", nullptr, -24.0f, 0.0f, kF, "dB"},
    {pc::kGain1, "Gain type 1", "Pre 1", 0.0f, 10.0f, kF},
    {pc::kGain2, "Gain type 2", "Pre 2", 0.0f, 10.0f, kF},
    {pc::kGain3, "Gain type 3", "Pre 3", 0.0f, 10.0f, kF},
    {pc::kCompression, "Compression", nullptr, 0.0f, 10.0f, kF},
    {pc::kThreshold, "Threshold", nullptr, -48.0f, 0.0f, kF, "dB"},
    {pc::kAttack, "Attack", nullptr, 0.0f, 10.0f, kF},
    {pc::kEffectOutput, "Output level", nullptr, -16.0f, 16.0f, kF, "dB"},
    {pc::kModuleOn, "Enable or disable module", nullptr, 0.0f, 1.0f, kB},
    {pc::kBlend1, "Blend type 1", nullptr, 0.0f, 10.0f, kF},
    {pc::kBlend2, "Blend type 2", nullptr, 0.0f, 10.0f, kF},
    {pc::kBlend3, "Blend type 3", nullptr, 0.0f, 10.0f, kF},
    {pc::kEnhancerFrequency, "Enhancer frequency", nullptr, 1000.0f, 3000.0f, kF, "Hz", "%.0f"},
    {pc::kEnhancerDelay, "Enhancer delay", nullptr, 0.0f, 20.0f, kF},
    {pc::kDelay, "Delay", nullptr, 0.0f, 100.0f, kF, "ms"},
    {pc::kMix, "Dry/wet mix", nullptr, 0.0f, 100.0f, kF, "%"},
    {pc::kFeedback, "Feedback", nullptr, 0.0f, 10.0f, kF},
    {pc::kSpeed, "Speed", nullptr, 0.0f, 10.0f, kF},
    {pc::kDepth, "Depth", nullptr, 0.0f, 10.0f, kF},
    {pc::kStereoWidth, "Stereo width", nullptr, 0.0f, 10.0f, kF},
    {pc::kFilterColoring, "Filter coloring", nullptr, 0.0f, 10.0f, kF},
    {pc::kBassAdjust, "Bass adjust", nullptr, -16.0f, 16.0f, kF},
    {pc::kMidAdjust, "Mid adjust", nullptr, -16.0f, 16.0f, kF},
    {pc::kTrebleAdjust, "Treble adjust", nullptr, -16.0f, 16.0f, kF},
    {pc::kBlend, "Blend type", nullptr, 0.0f, 100.0f, kF},
    {pc::kTriggerDelay, "Trigger delay", nullptr, -20.0f, 20.0f, kF},
    {pc::kSensitivity, "Sensitivity", nullptr, 0.0f, 10.0f, kF},
    {pc::kFilterColoringDb, "Filter coloring", nullptr, -32.0f, 32.0f, kF, "dB"},
    {pc::kReverbAmount, "Reverb amount", "RevrbMix", 0.0f, 100.0f, kF, "%"},
    {pc::kFilterAmount, "Filter amount", nullptr, -16.0f, 16.0f, kF},
    {pc::kFilter2Amount, "Filter 2 amount", nullptr, -16.0f, 16.0f, kF},
    {pc::kDepth2, "Depth 2", nullptr, 0.0f, 10.0f, kF},
    {pc::kTremoloDepth, "Tremolo depth", "TremDpt", 0.0f, 10.0f, kF},
    {pc::kTremoloSpeed, "Tremolo speed", "TremSpd", 0.0f, 10.0f, kF},
    {pc::kThreshold1, "Threshold 1", nullptr, 0.0f, 10.0f, kF},
    {pc::kThreshold2, "Threshold 2", nullptr, 0.0f, 10.0f, kF},
    {pc::kThreshold3, "Threshold 3", nullptr, 0.0f, 10.0f, kF},
    {pc::kThreshold4, "Threshold 4", nullptr, 0.0f, 10.0f, kF},
    {pc::kGateFrequency, "Custom gate frequency", nullptr, 10.0f, 22000.0f, kF, "Hz", "%.0f"},
    {pc::kStressA, "Stress, Type A", nullptr, 0.0f, 10.0f, kF},
    {pc::kStressB, "Stress, Type B", nullptr, 0.0f, 10.0f, kF},
    {pc::kOvertones, "Overtones", nullptr, 0.0f, 10.0f, kF},
    {pc::kPedalControl, "Pedal control", nullptr, 0.0f, 10.0f, kF},
    {pc::kTypeA, "Type A", "Type A", 0.0f, 1.0f, kB},
    {pc::kTypeB, "Type B", "Type B", 0.0f, 1.0f, kB},
    {pc::kTypeC, "Type C", "Type C", 0.0f, 1.0f, kB},
    {pc::kTypeD, "Type D", "Type D", 0.0f, 1.0f, kB},
    {pc::kPhase, "Phase", nullptr, 0.0f, 10.0f, kF},
    {pc::kAmount, "Amount", nullptr, 0.0f, 10.0f, kF},
    {pc::kSpeedUp, "Speed up", nullptr, 0.0f, 10.0f, kF},
    {pc::kSpeedDown, "Speed down", nullptr, 0.0f, 10.0f, kF},
    {pc::kDelayAmount, "Delay", nullptr, 0.0f, 10.0f, kF},
    {pc::kDelayMs, "Delay", nullptr, 1.0f, 1000.0f, kF, "ms", "%.0f"},
    {pc::kDirectTap, "Direct tap", nullptr, 0.0f, 10.0f, kF},
    {pc::kTap1, "Tap 1", nullptr, 0.0f, 10.0f, kF},
    {pc::kTap2, "Tap 2", nullptr, 0.0f, 10.0f, kF},
    {pc::kTap3, "Tap 3", nullptr, 0.0f, 10.0f, kF},
    {pc::kTap4, "Tap 4", nullptr, 0.0f, 10.0f, kF},
    {pc::kMonoStereo, "Mono / stereo", nullptr, 0.0f, 1.0f, kB},
    {pc::kTapTempo, "Tap tempo", nullptr, 0.0f, 1.0f, kB},
    {pc::kTypeE, "Type E", "Type E", 0.0f, 1.0f, kB},
    {pc::kPresence, "Presence", "Presence", 0.0f, 10.0f, kF},
    {pc::kNormalizeInput, "Normalize input", nullptr, 0.0f, 1.0f, kB},
    {pc::kNormalizeInput2, "Normalize input", nullptr, 0.0f, 1.0f, kB},
    {pc::kInputLevel, "Input level", nullptr, -32.0f, 32.0f, kF, "dB"},
    {pc::kMix2, "Dry/wet mix (No 2)", nullptr, 0.0f, 100.0f, kF, "%"},
    {pc::kNoiseControl, "Noise Control", nullptr, 0.0f, 10.0f, kF},
    {pc::kAttackMs, "Attack", nullptr, 1.0f, 100.0f, kF, "ms"},
    {pc::kReleaseMs, "Release", nullptr, 1.0f, 1000.0f, kF, "ms"},
    {pc::kSaturation, "Saturation", nullptr, 0.0f, 10.0f, kF},
    {pc::kOutputLevel2, "Output level 2", nullptr, -32.0f, 32.0f, kF, "dB"},
    {pc::kPanA, "Pan chain A", nullptr, 0.0f, 100.0f, kF},
    {pc::kPanB, "Pan chain B", nullptr, 0.0f, 100.0f, kF},
    {pc::kDelay2, "Delay 2", nullptr, 0.0f, 100.0f, kF},
    {pc::kFeedbackSigned, "Feedback", nullptr, -1.0f, 1.0f, kF},
    {pc::kPedalGain, "Distpedal Gain", "Ped Gain", 0.0f, 10.0f, kF},
    {pc::kPedalGain2, "Distpedal Gain2", "Ped Gai2", 0.0f, 10.0f, kF},
    {pc::kPedalOutput, "Distpedal Output volume", "Ped Out", -32.0f, 32.0f, kF, "dB"},
    {pc::kPedalBass, "Distpedal Bass", "Ped Bass", 0.0f, 10.0f, kF},
    {pc::kPedalMid, "Distpedal Mid", "Ped Mid", 0.0f, 10.0f, kF},
    {pc::kPedalTreble, "Distpedal Treble", "Ped Treb", 0.0f, 10.0f, kF},
    {pc::kPedalTone, "Distpedal Tone", "Ped Tone", 0.0f, 10.0f, kF},
    {pc::kPedalMix, "Distpedal Mix", "Ped Mix", 0.0f, 100.0f, kF, "%"},
    {pc::kWahPosition, "Wow-Wah Amount/Position", "Wah Pos", 0.0f, 10.0f, kF},
    {pc::kWahMix, "Wow-Wah Mix", "Wah Mix", 0.0f, 100.0f, kF, "%"},
    {pc::kAmpBass, "Amp Bass (tone control)", "AmpBass", 0.0f, 10.0f, kF},
    {pc::kAmpMid, "Amp Mid (tone control)", "AmpMid", 0.0f, 10.0f, kF},
    {pc::kAmpTreble, "Amp Treble (tone control)", "AmpTreb", 0.0f, 10.0f, kF},
    {pc::kAmpPresence, "Amp Presence", "AmpPres", 0.0f, 10.0f, kF},
    {pc::kPowerOutput, "Poweramp Output level", "Amp Out", -32.0f, 32.0f, kF, "dB"},
    {pc::kPreampOutput, "Preamp Output level", "Pre Out", -32.0f, 32.0f, kF, "dB"},
    {pc::kPowerDrive2, "Power amp drive 2", "Drive", 0.0f, 10.0f, kF},
    {pc::kAmpResonance, "Amp Resonance", "AmpRes", 0.0f, 10.0f, kF},
    {pc::kAttackSpeedMs, "Attack speed (ms)", "Attack", 1.0f, 500.0f, kF, "ms"},
};

// The position here is the column index used in codes[] of a band, in bandHolds and in
// qelEqualiserLongName, so reordering these rows means reordering the codes of every band too.
// Range, unit and format are shared by all eight bands.
constexpr qelEqualiserColumn kColumns[] = {
    {"Frequency", 10.0f, 22000.0f, kF, "Hz", "%.0f"},
    {"Db", -24.0f, 24.0f, kF, "dB"},
    {"Q-value, sharpness", 0.0f, 10.0f, kF, "", "%.2f"},
    {"Type", 0.0f, 10.0f, kI},
    {"Enable or disable filter", 0.0f, 1.0f, kB},
    {"Second order filter", 0.0f, 1.0f, kB},
};

// The index is the band number less one, so "1st" is band 0. Each inner list follows the order of
// kColumns: frequency, gain, Q, type, on and second order. A code in the wrong place would take on
// the range and name of another column.
constexpr qelEqualiserBandCodes kBands[] = {
    {"1st", {pc::kEqFrequency[0], pc::kEqGain[0], pc::kEqQ[0], pc::kEqType[0], pc::kEqOn[0], pc::kEqSecondOrder[0]}},
    {"2nd", {pc::kEqFrequency[1], pc::kEqGain[1], pc::kEqQ[1], pc::kEqType[1], pc::kEqOn[1], pc::kEqSecondOrder[1]}},
    {"3rd", {pc::kEqFrequency[2], pc::kEqGain[2], pc::kEqQ[2], pc::kEqType[2], pc::kEqOn[2], pc::kEqSecondOrder[2]}},
    {"4th", {pc::kEqFrequency[3], pc::kEqGain[3], pc::kEqQ[3], pc::kEqType[3], pc::kEqOn[3], pc::kEqSecondOrder[3]}},
    {"5th", {pc::kEqFrequency[4], pc::kEqGain[4], pc::kEqQ[4], pc::kEqType[4], pc::kEqOn[4], pc::kEqSecondOrder[4]}},
    {"6th", {pc::kEqFrequency[5], pc::kEqGain[5], pc::kEqQ[5], pc::kEqType[5], pc::kEqOn[5], pc::kEqSecondOrder[5]}},
    {"7th", {pc::kEqFrequency[6], pc::kEqGain[6], pc::kEqQ[6], pc::kEqType[6], pc::kEqOn[6], pc::kEqSecondOrder[6]}},
    {"8th", {pc::kEqFrequency[7], pc::kEqGain[7], pc::kEqQ[7], pc::kEqType[7], pc::kEqOn[7], pc::kEqSecondOrder[7]}},
};

// The position is the automation index: kPedalGain is 0, kPreampGain is 8 and kPowerDrive2 is 32.
// A new code put at the end leaves the existing indexes alone, while one put in the middle shifts
// every index after it.
constexpr int32_t kAutomatable[] = {
    pc::kPedalGain, pc::kPedalGain2, pc::kPedalOutput, pc::kPedalBass, pc::kPedalMid, pc::kPedalTreble,
    pc::kPedalTone, pc::kPedalMix, pc::kPreampGain, pc::kGain1, pc::kGain2, pc::kGain3, pc::kAmpBass,
    pc::kAmpMid, pc::kAmpTreble, pc::kAmpPresence, pc::kClean, pc::kPowerDrive, pc::kOutputLevel,
    pc::kTremoloDepth, pc::kTremoloSpeed, pc::kTypeA, pc::kTypeB, pc::kTypeC, pc::kTypeD, pc::kTypeE,
    pc::kReverbAmount, pc::kReverbLength, pc::kWahPosition, pc::kWahMix, pc::kPowerOutput, pc::kPreampOutput,
    pc::kPowerDrive2,
};
// Pins the length, so adding or dropping a code does not compile until this number is changed as
// well.
static_assert(sizeof(kAutomatable) / sizeof(kAutomatable[0]) == 33);

// The table's codes are unique and ascending, so a name stands for one row.
constexpr bool ascending() {
  // Compares each row with the one before it. Equal codes fail as well as falling ones, so this
  // one test rules out both duplicates and misplaced rows.
  for (size_t i = 1; i < std::size(kRows); ++i)
    if (kRows[i - 1].code >= kRows[i].code) return false;
  return true;
}
static_assert(ascending());
constexpr bool belowCodeCount() {
  // The limit matches the size of the array in qelStockLookOf, whose last index is 511. A row
  // beyond it would be left out of that array, and its code would then be reported as not found.
  for (const qelStockParameterRow& r : kRows)
    if (r.code < 0 || r.code >= 512) return false;
  return true;
}
static_assert(belowCodeCount(), "every stock code is one of the 512");

// A code the table holds, of the kind its users treat it as.
constexpr bool holds(int32_t code, int32_t kind) {
  // Codes are unique, so the first match settles the answer. A missing code and a code of another
  // kind both give false, and either one stops the build in the assertions below.
  for (const qelStockParameterRow& r : kRows)
    if (r.code == code) return r.iKind == kind;
  return false;
}
// A code no stock row or equaliser band names: a module's own.
constexpr bool lacks(int32_t code) {
  // Looks through the rows and then through all the band codes. If a module's own code matched one
  // of them, qelStockLookOf would describe it with the stock range and unit, which were made for a
  // different parameter.
  for (const qelStockParameterRow& r : kRows)
    if (r.code == code) return false;
  for (const qelEqualiserBandCodes& b : kBands)
    for (int32_t c : b.codes)
      if (c == code) return false;
  return true;
}
// A code of the equaliser family: band (0 = 1st), column in kColumns.
constexpr bool bandHolds(int32_t code, size_t band, size_t column) { return kBands[band].codes[column] == code; }

// Each module's own names: a stock code it gives its own meaning keeps that code's
// kind; a code of its own is one the table leaves free.

// The module panel's face.
static_assert(lacks(pc::kPanelDebug));
// The module core answers its enable switch itself, below the engine's names.
static_assert(QEL_CODE_MODULE_ENABLE == pc::kModuleOn);

// Dynamics and the noise gate.
static_assert(lacks(pc::kReduction));
// Band and column count from 0, so (1, 1) is the Db column of the 2nd band. These gate codes
// therefore share the equaliser's range of -24 to 24 dB.
static_assert(bandHolds(pc::kGateBand2Db, 1, 1) && bandHolds(pc::kGateBand3Db, 2, 1) &&
              bandHolds(pc::kGateBand4Db, 3, 1));
static_assert(lacks(pc::kGateRange) && lacks(pc::kGateNothing) && lacks(pc::kGateLearn));
static_assert(lacks(pc::kGateGain1) && lacks(pc::kGateGain1 + 3) && lacks(pc::kGateBusy));

// Sweeps, modulation and the wah.
static_assert(lacks(pc::kSineSweep) && lacks(pc::kWahMode));
// The wah's lower end borrows the frequency, Q and type codes of the 1st band, and the upper end
// below borrows frequency and Q of the 2nd. Their ranges are thus the column ranges: 10 to 22000
// Hz, 0 to 10 for Q, and an integer from 0 to 10 for the response.
static_assert(bandHolds(pc::kWahMinFrequency, 0, 0) && bandHolds(pc::kWahMinQ, 0, 2) && bandHolds(pc::kWahResponse, 0, 3));
static_assert(bandHolds(pc::kWahMaxFrequency, 1, 0) && bandHolds(pc::kWahMaxQ, 1, 2));

// The Kesh and Oberlin lines.
static_assert(holds(pc::kThreeChannelDrive, kB) && holds(pc::kThreeChannelCrunch, kB) &&
              holds(pc::kThreeChannelClean, kB) && holds(pc::kKeshFat, kB));

// Cabinets, the convolution reverb and the pedals.
static_assert(lacks(pc::kImpulseName) && lacks(pc::kForceDownsampling) && lacks(pc::kRelativePath) &&
              lacks(pc::kHiRes));
static_assert(lacks(pc::kScreamerDrive) && lacks(pc::kScreamerTone) && lacks(pc::kScreamerGermanium) &&
              lacks(pc::kScreamerVolume) && lacks(pc::kGuvnorGain));
// The two tone gains reuse the Db codes of the 1st and 2nd bands, unlike the codes just above,
// which have to be free.
static_assert(bandHolds(pc::kScreamerBassDb, 0, 1) && bandHolds(pc::kScreamerMidDb, 1, 1));

// Compressors, the limiter and the delays.
static_assert(holds(pc::kStereoDelayAmbiance, kB));
static_assert(lacks(pc::kStereoDelayLevelLeft) && lacks(pc::kStereoDelayLevelRight));

// Equalisers and ambience.
static_assert(holds(pc::kPredelay, kF) && holds(pc::kEchoFeedback, kF) && holds(pc::kReverbModulation, kF) &&
              holds(pc::kReverbDamping, kF));
static_assert(lacks(pc::kEchoTime));

// The plug-in host, tuners, meters and utilities.
static_assert(lacks(pc::kPluginProgram) && lacks(pc::kPluginManage) && lacks(pc::kPluginLoaded) &&
              lacks(pc::kPluginName) && lacks(pc::kPluginProgramQuery) && lacks(pc::kPluginProgramName) &&
              lacks(pc::kPluginEditor));
static_assert(holds(pc::kTunerSilence, kB) && holds(pc::kTunerNoise, kB));
static_assert(lacks(pc::kTunerCents) && lacks(pc::kTunerNote) && lacks(pc::kTunerReference) &&
              lacks(pc::kTunerClarity) && lacks(pc::kTunerTextNote) && lacks(pc::kTunerText));
// Taking the array by reference fixes its length at six, so a list of any other length does not
// compile. One taken code is enough to fail the whole list.
constexpr bool stringCodesFree(const int32_t (&codes)[6]) {
  for (int32_t c : codes)
    if (!lacks(c)) return false;
  return true;
}
static_assert(stringCodesFree(pc::kStringCents) && stringCodesFree(pc::kStringNote) &&
              stringCodesFree(pc::kStringClarity));
static_assert(holds(pc::kLevelAdjust, kF) && holds(pc::kLevelAdjustRight, kF));
static_assert(lacks(pc::kLevelMeterLeft) && lacks(pc::kLevelMeterRight) && lacks(pc::kLevelResetPeak) &&
              lacks(pc::kLevelPeakLeft) && lacks(pc::kLevelPeakRight));
static_assert(lacks(pc::kAnalyzerLinearity) && lacks(pc::kAnalyzerMean) && lacks(pc::kAnalyzerDbOffset) &&
              lacks(pc::kAnalyzerLeft) && lacks(pc::kAnalyzerRight) && lacks(pc::kAnalyzerSlow));

}  // namespace

// The spans point straight at the constant arrays above. Nothing is copied, and they stay valid
// for as long as the process runs.
std::span<const qelStockParameterRow> qelStockParameterRows() { return kRows; }
std::span<const qelEqualiserBandCodes> qelEqualiserBands() { return kBands; }
std::span<const qelEqualiserColumn> qelEqualiserColumns() { return kColumns; }
std::span<const int32_t> qelAutomatableCodes() { return kAutomatable; }

// Gives a code's range, unit and format by value. For example, the gain code of the 2nd band gives
// -24 to 24, "dB" and "%.1f". The texts it points to are literals, so the result can be kept.
qelStockParameterLook qelStockLookOf(int32_t code) {
  // Setters hold values to these ranges on every change: one look per code, found once.
  constexpr int32_t kCodes = 512;
  // Filled during the first call and only read afterwards. The language makes the initialisation
  // of a local static run once even when several threads arrive together, so readers need no lock.
  static const std::array<qelStockParameterLook, kCodes> looks = [] {
    std::array<qelStockParameterLook, kCodes> all{};
    // The first description kept for a code wins. Rows are entered before bands, so a code present
    // in both would keep its row's range. Codes outside the array are ignored.
    auto keep = [&all](int32_t c, const qelStockParameterLook& look) {
      if (c >= 0 && c < kCodes && !all[static_cast<size_t>(c)].found) all[static_cast<size_t>(c)] = look;
    };
    // The final true marks the slot as described. Slots that neither loop reaches keep found false
    // and the range -1 to -1.
    for (const qelStockParameterRow& r : kRows) keep(r.code, {r.fMin, r.fMax, r.szUnit, r.szFormat, true});
    for (const qelEqualiserBandCodes& b : kBands)
      for (size_t column = 0; column < std::size(kColumns); ++column) {
        // The code comes from the band and its description from the column at the same position,
        // which is why both lists have to agree in order.
        const qelEqualiserColumn& c = kColumns[column];
        keep(b.codes[column], {c.fMin, c.fMax, c.szUnit, c.szFormat, true});
      }
    return all;
  }();
  // Tested before the cast below, since a negative code turned into size_t would become a huge
  // index. The answer is the same as for a free code.
  if (code < 0 || code >= kCodes) return {};
  return looks[static_cast<size_t>(code)];
}

// A shorter form of qelStockLookOf for callers that need only the limits. Callers have to test
// found before they clamp: with the unfilled range -1 to -1, every value would come out as -1.
qelStockParameterRange qelStockRangeOf(int32_t code) {
  const qelStockParameterLook look = qelStockLookOf(code);
  return {look.fMin, look.fMax, look.found};
}

// Names are stored band by band, so the index is band times six plus column. Band 1 with column 2
// gives 8, which is "Q-value, sharpness (2nd)".
const char* qelEqualiserLongName(size_t band, size_t column) {
  constexpr size_t kBandCount = std::size(kBands);
  constexpr size_t kColumnCount = std::size(kColumns);
  // Both engines point their records at these texts; they live until the process ends.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // Bands outside and columns inside: the index computed in the return statement depends on this
    // nesting.
    for (const qelEqualiserBandCodes& b : kBands)
      for (const qelEqualiserColumn& c : kColumns) all.push_back(std::string(c.szName) + " (" + b.szBand + ")");
    return all;
  }();
  // Both indexes are tested, because a column of 6 or more would otherwise land on a name of the
  // next band.
  if (band >= kBandCount || column >= kColumnCount) return nullptr;
  return names[band * kColumnCount + column].c_str();
}
