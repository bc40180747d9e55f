#pragma once

// The art of the amplifier, preamp and power-amp panels that no other panel uses: the
// lever switch of their sticky switches (push button Type 160) and the channel lamps
// of the Tarn and Fenmore panels ("Tarn_green_on.png" and the like).

#include "skin/qelSkinOutput.h"

namespace qelSkinAmpArt {

constexpr int kLeverType = 160;  // sticky lever switch
constexpr int kKeyType = 161;    // momentary round key

void write(qelSkinOutput& out);

}  // namespace qelSkinAmpArt
