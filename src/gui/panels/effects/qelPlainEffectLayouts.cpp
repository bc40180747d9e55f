/*
 * Describes seven effect panels purely as constant data. Each binding table ties control ids to
 * parameter codes, and the layout array joins every table to a type name, a GUI id and a
 * background image. That one array is both registered with the shared layout list and handed out
 * by the accessor, so the two cannot drift apart.
 */
#include "gui/panels/effects/qelPlainEffectLayouts.h"
#include "gui/panels/qelPanelLayouts.h"

#include "engine/qelParamCodes.h"

namespace {

using B = qelPanelBinding;
namespace pc = qelParamCode;

// The ids are the panel's own words, and the codes are shared by both pedals: IDS_DRIVE here and
// IDS_GAIN in the next table both reach kPedalGain. Changing what such a code means affects both
// panels.
constexpr B kScreamer[] = {
    B::knob("IDS_DRIVE", qelParamCode::kPedalGain),
    B::knob("IDS_TONE", qelParamCode::kPedalTone),
    B::knob("IDS_VOLUME", qelParamCode::kPedalOutput),
    B::toggle("IDS_GERMANIUM", qelParamCode::kScreamerGermanium).quiet(),
    B::knob("IDS_BASS", qelParamCode::kPedalBass),
    B::knob("IDS_MID", qelParamCode::kPedalMid),
    B::knob("IDS_MIX", qelParamCode::kPedalMix),
};
constexpr B kGuvnor[] = {
    B::knob("IDS_GAIN", qelParamCode::kPedalGain),     B::knob("IDS_BASS", qelParamCode::kPedalBass),
    B::knob("IDS_MID", qelParamCode::kPedalMid),       B::knob("IDS_TREBLE", qelParamCode::kPedalTreble),
    B::knob("IDS_LEVEL", qelParamCode::kPedalOutput),  B::knob("IDS_MIX", qelParamCode::kPedalMix),
};
constexpr B kChorus[] = {
    B::knob("IDS_DELAY", pc::kDelay),         B::knob("IDS_MIX", pc::kMix),
    B::knob("IDS_FEEDBACK", pc::kFeedback),   B::knob("IDS_SPEED", pc::kSpeed),
    B::knob("IDS_DEPTH", pc::kDepth),         B::knob("IDS_WIDTH", pc::kStereoWidth),
    B::knob("IDS_COLORING", pc::kFilterColoring),
};
// The two mix knobs are independent parameters, kMix and kMix2, so neither row can stand in for
// the other.
constexpr B kFlanger[] = {
    B::knob("IDS_DELAY", pc::kDelay), B::knob("IDS_FEEDBACK", pc::kFeedback), B::knob("IDS_SPEED", pc::kSpeed),
    B::knob("IDS_DEPTH", pc::kDepth), B::knob("IDS_MIX", pc::kMix),           B::knob("IDS_MIX2", pc::kMix2),
    B::knob("IDS_OUTPUT", pc::kEffectOutput),
};
// IDS_SINE and IDS_RAMP are two choices on the single parameter kSineSweep, with 1 for sine and 0
// for ramp. Their values must stay different, or the parameter could not tell which one is chosen.
constexpr B kFx03[] = {
    B::knob("IDS_FROM_FREQ", pc::kFromFrequency), B::knob("IDS_TO_FREQ", pc::kToFrequency),
    B::knob("IDS_RATE", pc::kLfoRate),            B::knob("IDS_FEEDBACK", pc::kFeedback),
    B::knob("IDS_DEPTH", pc::kDepth),             B::knob("IDS_COLORING_AMOUNT", pc::kFilterAmount),
    B::knob("IDS_STEREO", pc::kStereoWidth),      B::choice("IDS_SINE", pc::kSineSweep, 1, true),
    B::choice("IDS_RAMP", pc::kSineSweep, 0, true),
};
// The ids number both stages, but the codes number only the second: IDS_DEPTH1 goes to kDepth and
// IDS_DEPTH2 to kDepth2, and the colouring amounts follow the same pattern.
constexpr B kFxVolume[] = {
    B::knob("IDS_DEPTH1", pc::kDepth),
    B::knob("IDS_COLORING_AMOUNT1", pc::kFilterAmount),
    B::knob("IDS_DEPTH2", pc::kDepth2),
    B::knob("IDS_COLORING_AMOUNT2", pc::kFilter2Amount),
    B::knob("IDS_ENHANCER_FREQ", pc::kEnhancerFrequency),
    B::knob("IDS_ENHANCER_DELAY", pc::kEnhancerDelay),
    B::knob("IDS_MIX", pc::kMix),
    B::knob("IDS_REVERB_LENGTH", pc::kReverbLength),
    B::knob("IDS_REVERB_AMOUNT", pc::kReverbAmount),
};
// The left side uses plain kDelay, as the chorus and flanger do, and the right side uses kDelay2.
constexpr B kStereoDelay[] = {
    B::knob("IDS_DELAY_LEFT", qelParamCode::kDelay),
    B::knob("IDS_DELAY_RIGHT", qelParamCode::kDelay2),
    B::knob("IDS_LEVEL_LEFT", qelParamCode::kStereoDelayLevelLeft),
    B::knob("IDS_LEVEL_RIGHT", qelParamCode::kStereoDelayLevelRight),
    B::toggle("IDS_AMBIANCE", qelParamCode::kStereoDelayAmbiance).startingAt(true),
};

// A further plain panel needs a binding table above and one row here; the registration and the
// accessor then include it unchanged.
constexpr qelPanelLayout kLayouts[] = {
    {"ped_screamer", "IDS_PED_SCREAMER_GUI", "ped_screamer_background.jpg", kScreamer, false},
    {"ped_guvnor", "IDS_PED_GUVNOR_GUI", "ped_guvnor_background.jpg", kGuvnor, false},
    {"chorus", "IDS_CHORUS_GUI", "chorus_background.jpg", kChorus, false},
    {"flanger", "IDS_FLANGER_GUI", "flanger_background.jpg", kFlanger, false},
    {"fx_03", "IDS_FX_03_GUI", "fx_03_background.jpg", kFx03, false},
    {"fx_volume", "IDS_FX_VOLUME_GUI", "fx_volume_background.jpg", kFxVolume, false},
    {"stereo_delay", "IDS_STEREO_DELAY_GUI", "stereo_delay_background.jpg", kStereoDelay, false},
};
// Initialised for the registration it performs; nothing in this file reads the flag.
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayouts);

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const qelPanelLayout> qelPlainEffectLayouts() { return kLayouts; }
