#pragma once

// The hold of a tube record (a kind of record the rows' prepared set holds, qelHeldRecords.h)
// for the values no editor can set (a preset file may hold anything): the fields the tube
// editor has a slider for (qelTubeSliderFields.h) are held to that slider's range, through
// the one hold of a stored value (qelHeldControl). A supply of 0 V or less takes the tube
// type's own; a grid resistor of 0 is none and stays; the plate load is held to the range of
// the tube's kind, as the stage reads the type. A value the stage's setup repairs by its own
// rule plays as that rule gives it (qelTubeSetupRepairs.h): a bias-shift corner it cannot
// use takes the stage's corner here, a resistance it replaces by the tube type's own is left
// to it. The hold runs on the frame's view, so the stored record keeps what it held.

#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelTubeSliderFields.h"

// Holds record in place; true when a value was changed.
bool qelHoldTubeRecord(qelTubeStageParams& record);
