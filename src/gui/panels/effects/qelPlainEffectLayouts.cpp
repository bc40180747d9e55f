#include "gui/panels/effects/qelPlainEffectLayouts.h"

#include "engine/qelParamCodes.h"

namespace {

using B = qelPanelBinding;

constexpr B kScreamer[] = {
    B::knob("IDS_DRIVE", 234), B::knob("IDS_TONE", 240), B::knob("IDS_VOLUME", 236),
    B::toggle("IDS_GERMANIUM", 60).quiet(), B::knob("IDS_BASS", 237), B::knob("IDS_MID", 238),
    B::knob("IDS_MIX", 241),
};
constexpr B kGuvnor[] = {
    B::knob("IDS_GAIN", 234), B::knob("IDS_BASS", 237), B::knob("IDS_MID", 238),
    B::knob("IDS_TREBLE", 239), B::knob("IDS_LEVEL", 236), B::knob("IDS_MIX", 241),
};
constexpr B kChorus[] = {
    B::knob("IDS_DELAY", 140), B::knob("IDS_MIX", 141), B::knob("IDS_FEEDBACK", 142), B::knob("IDS_SPEED", 143),
    B::knob("IDS_DEPTH", 144), B::knob("IDS_WIDTH", 145), B::knob("IDS_COLORING", 146),
};
constexpr B kFlanger[] = {
    B::knob("IDS_DELAY", 140), B::knob("IDS_FEEDBACK", 142), B::knob("IDS_SPEED", 143), B::knob("IDS_DEPTH", 144),
    B::knob("IDS_MIX", 141),   B::knob("IDS_MIX2", 203),     B::knob("IDS_OUTPUT", 113),
};
constexpr B kFx03[] = {
    B::knob("IDS_FROM_FREQ", 29), B::knob("IDS_TO_FREQ", 30), B::knob("IDS_RATE", 31),
    B::knob("IDS_FEEDBACK", 142), B::knob("IDS_DEPTH", 144),  B::knob("IDS_COLORING_AMOUNT", 163),
    B::knob("IDS_STEREO", 145),   B::choice("IDS_SINE", 185, 1, true), B::choice("IDS_RAMP", 185, 0, true),
};
constexpr B kFxVolume[] = {
    B::knob("IDS_DEPTH1", 144),         B::knob("IDS_COLORING_AMOUNT1", 163), B::knob("IDS_DEPTH2", 165),
    B::knob("IDS_COLORING_AMOUNT2", 164), B::knob("IDS_ENHANCER_FREQ", 127),  B::knob("IDS_ENHANCER_DELAY", 128),
    B::knob("IDS_MIX", 141),            B::knob("IDS_REVERB_LENGTH", 24),     B::knob("IDS_REVERB_AMOUNT", 162),
};
constexpr B kStereoDelay[] = {
    B::knob("IDS_DELAY_LEFT", qelParamCode::kDelay),
    B::knob("IDS_DELAY_RIGHT", qelParamCode::kDelay2),
    B::knob("IDS_LEVEL_LEFT", qelParamCode::kStereoDelayLevelLeft),
    B::knob("IDS_LEVEL_RIGHT", qelParamCode::kStereoDelayLevelRight),
    B::toggle("IDS_AMBIANCE", qelParamCode::kStereoDelayAmbiance).startingAt(true),
};

constexpr qelPanelLayout kLayouts[] = {
    {"ped_screamer", "IDS_PED_SCREAMER_GUI", "ped_screamer_background.jpg", kScreamer, false},
    {"ped_guvnor", "IDS_PED_GUVNOR_GUI", "ped_guvnor_background.jpg", kGuvnor, false},
    {"chorus", "IDS_CHORUS_GUI", "chorus_background.jpg", kChorus, false},
    {"flanger", "IDS_FLANGER_GUI", "flanger_background.jpg", kFlanger, false},
    {"fx_03", "IDS_FX_03_GUI", "fx_03_background.jpg", kFx03, false},
    {"fx_volume", "IDS_FX_VOLUME_GUI", "fx_volume_background.jpg", kFxVolume, false},
    {"stereo_delay", "IDS_STEREO_DELAY_GUI", "stereo_delay_background.jpg", kStereoDelay, false},
};

}  // namespace

std::span<const qelPanelLayout> qelPlainEffectLayouts() { return kLayouts; }
