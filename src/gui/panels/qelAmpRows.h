#pragma once

// Pieces of binding tables that several amp panels share, each in refresh order.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelPanelBinding.h"

#include <array>

namespace qelAmpRows {

namespace pc = qelParamCode;

using B = qelPanelBinding;

// Bass, middle and treble, enabled while the module is active.
inline constexpr std::array<qelPanelBinding, 3> kTone = {
    B::knob("IDS_BASS", pc::kAmpBass).active(), B::knob("IDS_MID", pc::kAmpMid).active(),
    B::knob("IDS_TREBLE", pc::kAmpTreble).active()};

// Resonance, presence and output level, enabled while the module is active.
inline constexpr std::array<qelPanelBinding, 3> kStage = {B::knob("IDS_RESONANCE", pc::kAmpResonance).active(),
                                                          B::knob("IDS_PRESENCE", pc::kAmpPresence).active(),
                                                          B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput).active()};

// Two-channel amps: bright and crunch serve the rhythm channel (Type A on) and
// tell the host nothing; the channel switch stands for lead when pressed. Each
// refreshes the panel.
inline constexpr std::array<qelPanelBinding, 3> kRhythmSwitches = {
    B::toggle("IDS_BRIGHT", pc::kTypeB).quiet().reflecting().enabledWhen(pc::kTypeA, true),
    B::toggle("IDS_CRUNCH", pc::kTypeC).quiet().reflecting().enabledWhen(pc::kTypeA, true),
    B::toggle("IDS_LEAD_CHANNEL", pc::kTypeA, qelSwitchSense::Inverted).reflecting().active()};

// Three-channel amps: the unbound keys that choose ultra, crunch and clean.
inline constexpr std::array<qelPanelBinding, 3> kChannelKeys = {
    B::select("IDC_SELECT_ULTRA", pc::kThreeChannelDrive).reflecting(),
    B::select("IDC_SELECT_CRUNCH", pc::kThreeChannelCrunch).reflecting(),
    B::select("IDC_SELECT_CLEAN", pc::kThreeChannelClean).reflecting()};

// Three-channel selector positions 0, 1, 2: clean, crunch, ultra.
inline constexpr int32_t kChannelCodes[] = {pc::kThreeChannelClean, pc::kThreeChannelCrunch, pc::kThreeChannelDrive};

}  // namespace qelAmpRows
