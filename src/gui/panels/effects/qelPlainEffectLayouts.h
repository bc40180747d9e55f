#pragma once

// The binding tables of the effect panels that are the skeleton and nothing more: the
// drive pedals, chorus, flanger, the swept filter, the stereo ambience and the stereo
// delay. Their refresh runs in table order.

#include "gui/panels/qelBoundPanel.h"

#include <span>

// Every plain layout, for the panel factory and the skin's contract.
std::span<const qelPanelLayout> qelPlainEffectLayouts();
