#pragma once

// Pieces of binding tables that several amp panels share, each in refresh order.

#include "gui/panels/qelPanelBinding.h"

#include <array>

namespace qelAmpRows {

using B = qelPanelBinding;

// Bass, middle and treble, enabled while the module is active.
inline constexpr std::array<qelPanelBinding, 3> kTone = {
    B::knob("IDS_BASS", 244).active(), B::knob("IDS_MID", 245).active(), B::knob("IDS_TREBLE", 246).active()};

// Resonance, presence and output level, enabled while the module is active.
inline constexpr std::array<qelPanelBinding, 3> kStage = {B::knob("IDS_RESONANCE", 261).active(),
                                                          B::knob("IDS_PRESENCE", 247).active(),
                                                          B::knob("IDS_OUTPUT_ADJUST", 248).active()};

// Two-channel amps: bright and crunch serve the rhythm channel (bool 180 true) and
// tell the host nothing; the channel switch stands for lead when pressed. Each
// refreshes the panel.
inline constexpr std::array<qelPanelBinding, 3> kRhythmSwitches = {
    B::toggle("IDS_BRIGHT", 181).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_CRUNCH", 182).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_LEAD_CHANNEL", 180, qelSwitchSense::Inverted).reflecting().active()};

// Three-channel amps: the unbound keys that choose ultra, crunch and clean.
inline constexpr std::array<qelPanelBinding, 3> kChannelKeys = {B::select("IDC_SELECT_ULTRA", 180).reflecting(),
                                                                B::select("IDC_SELECT_CRUNCH", 181).reflecting(),
                                                                B::select("IDC_SELECT_CLEAN", 182).reflecting()};

// Three-channel selector positions 0, 1, 2: clean, crunch, ultra.
inline constexpr int32_t kChannelCodes[] = {182, 181, 180};

}  // namespace qelAmpRows
