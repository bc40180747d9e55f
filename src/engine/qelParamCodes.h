#pragma once

// Parameter codes by name: the one place a module, a panel or a test takes a code
// from. The stock codes are the vocabulary the stock parameter table describes (its
// rows are written with these names); each comment is the code's long name there.
// Below them stand the names a module gives a stock code of its own meaning, and the
// codes only a module answers; the stock table's source checks each of those against
// the table when it is compiled.

#include <cstdint>

namespace qelParamCode {

// The stock codes, in the table's order.
inline constexpr int32_t kPreampGain = 0;  // "Preamp Gain"
inline constexpr int32_t kBass = 1;  // "Bass (tone control)"
inline constexpr int32_t kMid = 2;  // "Mid (tone control)"
inline constexpr int32_t kTreble = 3;  // "Treble (tone control)"
inline constexpr int32_t kClean = 4;  // "Clean"
inline constexpr int32_t kFeature1 = 19;  // "Enable or disable feature 1"
inline constexpr int32_t kFeature2 = 20;  // "Enable or disable feature 2"
inline constexpr int32_t kFeature3 = 21;  // "Enable or disable feature 3"
inline constexpr int32_t kFeature4 = 22;  // "Enable or disable feature 4"
inline constexpr int32_t kPowerDrive = 23;  // "Power amp drive"
inline constexpr int32_t kReverbLength = 24;  // "Reverb length"
inline constexpr int32_t kOutputLevel = 28;  // "Output level"
inline constexpr int32_t kFromFrequency = 29;  // "From frequency"
inline constexpr int32_t kToFrequency = 30;  // "To frequency"
inline constexpr int32_t kLfoRate = 31;  // "LFO rate"
inline constexpr int32_t kEchoAmount = 72;  // "Echo amount"
inline constexpr int32_t kGain1 = 106;  // "Gain type 1"
inline constexpr int32_t kGain2 = 107;  // "Gain type 2"
inline constexpr int32_t kGain3 = 108;  // "Gain type 3"
inline constexpr int32_t kCompression = 110;  // "Compression"
inline constexpr int32_t kThreshold = 111;  // "Threshold"
inline constexpr int32_t kAttack = 112;  // "Attack"
inline constexpr int32_t kEffectOutput = 113;  // "Output level"
inline constexpr int32_t kModuleOn = 114;  // "Enable or disable module"
inline constexpr int32_t kBlend1 = 122;  // "Blend type 1"
inline constexpr int32_t kBlend2 = 123;  // "Blend type 2"
inline constexpr int32_t kBlend3 = 124;  // "Blend type 3"
inline constexpr int32_t kEnhancerFrequency = 127;  // "Enhancer frequency"
inline constexpr int32_t kEnhancerDelay = 128;  // "Enhancer delay"
inline constexpr int32_t kDelay = 140;  // "Delay"
inline constexpr int32_t kMix = 141;  // "Dry/wet mix"
inline constexpr int32_t kFeedback = 142;  // "Feedback"
inline constexpr int32_t kSpeed = 143;  // "Speed"
inline constexpr int32_t kDepth = 144;  // "Depth"
inline constexpr int32_t kStereoWidth = 145;  // "Stereo width"
inline constexpr int32_t kFilterColoring = 146;  // "Filter coloring"
inline constexpr int32_t kBassAdjust = 150;  // "Bass adjust"
inline constexpr int32_t kMidAdjust = 151;  // "Mid adjust"
inline constexpr int32_t kTrebleAdjust = 152;  // "Treble adjust"
inline constexpr int32_t kBlend = 158;  // "Blend type"
inline constexpr int32_t kTriggerDelay = 159;  // "Trigger delay"
inline constexpr int32_t kSensitivity = 160;  // "Sensitivity"
inline constexpr int32_t kFilterColoringDb = 161;  // "Filter coloring"
inline constexpr int32_t kReverbAmount = 162;  // "Reverb amount"
inline constexpr int32_t kFilterAmount = 163;  // "Filter amount"
inline constexpr int32_t kFilter2Amount = 164;  // "Filter 2 amount"
inline constexpr int32_t kDepth2 = 165;  // "Depth 2"
inline constexpr int32_t kTremoloDepth = 166;  // "Tremolo depth"
inline constexpr int32_t kTremoloSpeed = 167;  // "Tremolo speed"
inline constexpr int32_t kThreshold1 = 168;  // "Threshold 1"
inline constexpr int32_t kThreshold2 = 169;  // "Threshold 2"
inline constexpr int32_t kThreshold3 = 170;  // "Threshold 3"
inline constexpr int32_t kThreshold4 = 171;  // "Threshold 4"
inline constexpr int32_t kGateFrequency = 172;  // "Custom gate frequency"
inline constexpr int32_t kStressA = 173;  // "Stress, Type A"
inline constexpr int32_t kStressB = 174;  // "Stress, Type B"
inline constexpr int32_t kOvertones = 178;  // "Overtones"
inline constexpr int32_t kPedalControl = 179;  // "Pedal control"
inline constexpr int32_t kTypeA = 180;  // "Type A"
inline constexpr int32_t kTypeB = 181;  // "Type B"
inline constexpr int32_t kTypeC = 182;  // "Type C"
inline constexpr int32_t kTypeD = 183;  // "Type D"
inline constexpr int32_t kPhase = 184;  // "Phase"
inline constexpr int32_t kAmount = 186;  // "Amount"
inline constexpr int32_t kSpeedUp = 187;  // "Speed up"
inline constexpr int32_t kSpeedDown = 188;  // "Speed down"
inline constexpr int32_t kDelayAmount = 189;  // "Delay"
inline constexpr int32_t kDelayMs = 190;  // "Delay"
inline constexpr int32_t kDirectTap = 191;  // "Direct tap"
inline constexpr int32_t kTap1 = 192;  // "Tap 1"
inline constexpr int32_t kTap2 = 193;  // "Tap 2"
inline constexpr int32_t kTap3 = 194;  // "Tap 3"
inline constexpr int32_t kTap4 = 195;  // "Tap 4"
inline constexpr int32_t kMonoStereo = 196;  // "Mono / stereo"
inline constexpr int32_t kTapTempo = 197;  // "Tap tempo"
inline constexpr int32_t kTypeE = 198;  // "Type E"
inline constexpr int32_t kPresence = 199;  // "Presence"
inline constexpr int32_t kNormalizeInput = 200;  // "Normalize input"
inline constexpr int32_t kNormalizeInput2 = 201;  // "Normalize input"
inline constexpr int32_t kInputLevel = 202;  // "Input level"
inline constexpr int32_t kMix2 = 203;  // "Dry/wet mix (No 2)"
inline constexpr int32_t kNoiseControl = 205;  // "Noise Control"
inline constexpr int32_t kAttackMs = 206;  // "Attack"
inline constexpr int32_t kReleaseMs = 207;  // "Release"
inline constexpr int32_t kSaturation = 208;  // "Saturation"
inline constexpr int32_t kOutputLevel2 = 229;  // "Output level 2"
inline constexpr int32_t kPanA = 230;  // "Pan chain A"
inline constexpr int32_t kPanB = 231;  // "Pan chain B"
inline constexpr int32_t kDelay2 = 232;  // "Delay 2"
inline constexpr int32_t kFeedbackSigned = 233;  // "Feedback"
inline constexpr int32_t kPedalGain = 234;  // "Distpedal Gain"
inline constexpr int32_t kPedalGain2 = 235;  // "Distpedal Gain2"
inline constexpr int32_t kPedalOutput = 236;  // "Distpedal Output volume"
inline constexpr int32_t kPedalBass = 237;  // "Distpedal Bass"
inline constexpr int32_t kPedalMid = 238;  // "Distpedal Mid"
inline constexpr int32_t kPedalTreble = 239;  // "Distpedal Treble"
inline constexpr int32_t kPedalTone = 240;  // "Distpedal Tone"
inline constexpr int32_t kPedalMix = 241;  // "Distpedal Mix"
inline constexpr int32_t kWahPosition = 242;  // "Wow-Wah Amount/Position"
inline constexpr int32_t kWahMix = 243;  // "Wow-Wah Mix"
inline constexpr int32_t kAmpBass = 244;  // "Amp Bass (tone control)"
inline constexpr int32_t kAmpMid = 245;  // "Amp Mid (tone control)"
inline constexpr int32_t kAmpTreble = 246;  // "Amp Treble (tone control)"
inline constexpr int32_t kAmpPresence = 247;  // "Amp Presence"
inline constexpr int32_t kPowerOutput = 248;  // "Poweramp Output level"
inline constexpr int32_t kPreampOutput = 249;  // "Preamp Output level"
inline constexpr int32_t kPowerDrive2 = 250;  // "Power amp drive 2"
inline constexpr int32_t kAmpResonance = 261;  // "Amp Resonance"
inline constexpr int32_t kAttackSpeedMs = 262;  // "Attack speed (ms)"

// The equaliser family: one code per band (1st to 8th) and column.
inline constexpr int32_t kEqFrequency[8] = {11, 15, 64, 77, 83, 89, 95, 101};
inline constexpr int32_t kEqGain[8] = {12, 16, 65, 78, 84, 90, 96, 102};
inline constexpr int32_t kEqQ[8] = {13, 17, 66, 79, 85, 91, 97, 103};
inline constexpr int32_t kEqType[8] = {14, 18, 67, 80, 86, 92, 98, 104};
inline constexpr int32_t kEqOn[8] = {61, 62, 63, 76, 82, 88, 94, 100};
inline constexpr int32_t kEqSecondOrder[8] = {73, 74, 75, 81, 87, 93, 99, 105};

// ---- A module's own names and codes, by family. ----

// The module panel's face: its debug key sends this switch (no module keeps it).
inline constexpr int32_t kPanelDebug = 260;

// Dynamics.
inline constexpr int32_t kReduction = 120;  // a module's own: the gain reduction reading

// The noise gate: the closed gains of bands 2 to 4 take the equaliser bands' gain codes.
inline constexpr int32_t kGateBand2Db = kEqGain[1];
inline constexpr int32_t kGateBand3Db = kEqGain[2];
inline constexpr int32_t kGateBand4Db = kEqGain[3];
inline constexpr int32_t kGateRange = 45;    // a module's own
inline constexpr int32_t kGateNothing = 47;  // a module's own: answered, does nothing
inline constexpr int32_t kGateLearn = 48;    // a module's own: switch, on starts learning
inline constexpr int32_t kGateGain1 = 251;  // a module's own: readings, to kGateGain1 + 3
inline constexpr int32_t kGateBusy = 255;   // a module's own: reading

// Sweeps and modulation.
inline constexpr int32_t kSineSweep = 185;  // a module's own: sine (on) or triangle sweep

// The wah: its sweep corners take the first two equaliser bands' codes.
inline constexpr int32_t kWahMinFrequency = kEqFrequency[0];
inline constexpr int32_t kWahMinQ = kEqQ[0];
inline constexpr int32_t kWahResponse = kEqType[0];  // int: 0 low-pass, 1 band-pass, 2 high-pass
inline constexpr int32_t kWahMaxFrequency = kEqFrequency[1];
inline constexpr int32_t kWahMaxQ = kEqQ[1];
inline constexpr int32_t kWahMode = 185;  // a module's own: int, how the sweep is driven

// The Kesh and Oberlin lines: the first three Type switches choose the channel, the
// fourth is the Kesh fat switch of the selected drive channel.
inline constexpr int32_t kThreeChannelDrive = kTypeA;  // the ultra (Kesh) or lead (Oberlin) channel
inline constexpr int32_t kThreeChannelCrunch = kTypeB;
inline constexpr int32_t kThreeChannelClean = kTypeC;
inline constexpr int32_t kKeshFat = kTypeD;

// Cabinets, the convolution reverb and the pedals.
inline constexpr int32_t kImpulseName = 116;        // a module's own: text, the impulse file's name
inline constexpr int32_t kForceDownsampling = 117;  // a module's own: switch, the convolution at half rate
inline constexpr int32_t kRelativePath = 118;       // a module's own: switch, the name is under the impulse folder
inline constexpr int32_t kHiRes = 119;              // a module's own: switch, the impulse trimmed at -48 dB

// The overdrive pedal: its first codes, which preparation applies; the panel's pedal
// codes behave the same. Its bass and mid in dB take the first two equaliser bands'
// gain codes.
inline constexpr int32_t kScreamerDrive = 51;       // a module's own
inline constexpr int32_t kScreamerTone = 52;        // a module's own
inline constexpr int32_t kScreamerGermanium = 60;   // a module's own: switch, germanium diodes
inline constexpr int32_t kScreamerVolume = 109;     // a module's own: dB
inline constexpr int32_t kScreamerBassDb = kEqGain[0];
inline constexpr int32_t kScreamerMidDb = kEqGain[1];

// The distortion pedal's gain as preparation applies it.
inline constexpr int32_t kGuvnorGain = 149;  // a module's own

// Compressors, the limiter and the delays.
inline constexpr int32_t kStereoDelayAmbiance = kFeature1;  // switch: longer delays sound darker and farther
inline constexpr int32_t kStereoDelayLevelLeft = 129;       // a module's own: the left path's level, dB
inline constexpr int32_t kStereoDelayLevelRight = 130;      // a module's own: the right path's level, dB

// Equalisers and ambience.
// The character reverbs and the echo: predelay, echo feedback, modulation depth and
// damping take stock codes of their own meaning.
inline constexpr int32_t kPredelay = kDelay;           // ms, 0..100
inline constexpr int32_t kEchoFeedback = kFeedback;    // 0..10
inline constexpr int32_t kReverbModulation = kDepth;   // 0..10
inline constexpr int32_t kReverbDamping = kThreshold1;  // 0..10
inline constexpr int32_t kEchoTime = 70;               // a module's own: the echo's time, ms

// The plug-in host, tuners, meters and utilities.
// The plug-in host: its levels take the stock input and output level codes.
inline constexpr int32_t kPluginProgram = 139;       // a module's own: int, loads the plug-in's program
inline constexpr int32_t kPluginManage = 147;        // a module's own: opens the plug-in manager
inline constexpr int32_t kPluginLoaded = 251;        // a module's own: reading, a plug-in is loaded
inline constexpr int32_t kPluginName = 252;          // a module's own: text, the plug-in's name
inline constexpr int32_t kPluginProgramQuery = 253;  // a module's own: int, the program kPluginProgramName names
inline constexpr int32_t kPluginProgramName = 254;   // a module's own: text, once per query
inline constexpr int32_t kPluginEditor = 255;        // a module's own: opens or closes the plug-in's editor
// The tuners.
inline constexpr int32_t kTunerSilence = kFeature1;  // switch: the output muted
inline constexpr int32_t kTunerNoise = kFeature2;    // the panel's noise button: reads off
inline constexpr int32_t kTunerCents = 175;          // a module's own: reading
inline constexpr int32_t kTunerNote = 176;           // a module's own: reading, int, the note's index
inline constexpr int32_t kTunerReference = 177;      // a module's own: the pitch of "A 4", Hz
inline constexpr int32_t kTunerClarity = 204;        // a module's own: reading
inline constexpr int32_t kTunerTextNote = 251;       // a module's own: int, the note kTunerText names
inline constexpr int32_t kTunerText = 252;           // a module's own: text, once per choice
// The six-string tuner, per string (lowest first): its readings and its target note (int).
inline constexpr int32_t kStringCents[6] = {211, 213, 215, 217, 219, 221};
inline constexpr int32_t kStringNote[6] = {212, 214, 216, 218, 220, 222};  // also the note's name as text
inline constexpr int32_t kStringClarity[6] = {223, 224, 225, 226, 227, 228};
// The level meters: the adjusts take the output level codes.
inline constexpr int32_t kLevelAdjust = kOutputLevel;        // the left (or only) adjust
inline constexpr int32_t kLevelAdjustRight = kOutputLevel2;  // the right adjust
inline constexpr int32_t kLevelMeterLeft = 129;              // a module's own: reading
inline constexpr int32_t kLevelMeterRight = 130;             // a module's own: reading
inline constexpr int32_t kLevelResetPeak = 131;              // a module's own: switch, clears the peaks
inline constexpr int32_t kLevelPeakLeft = 133;               // a module's own: reading
inline constexpr int32_t kLevelPeakRight = 134;              // a module's own: reading
// The spectrum analyser tap.
inline constexpr int32_t kAnalyzerLinearity = 41;  // a module's own
inline constexpr int32_t kAnalyzerMean = 49;       // a module's own: switch
inline constexpr int32_t kAnalyzerDbOffset = 50;   // a module's own
inline constexpr int32_t kAnalyzerLeft = 135;      // a module's own: samples
inline constexpr int32_t kAnalyzerRight = 136;     // a module's own: samples
inline constexpr int32_t kAnalyzerSlow = 137;      // a module's own: switch

}  // namespace qelParamCode
