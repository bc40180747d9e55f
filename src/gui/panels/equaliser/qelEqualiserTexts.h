#pragma once

// Texts of the equaliser panels: the filter type's name that a type selector shows as
// its tip, and the graphic equaliser knob's "gain (frequency)" tip.

#include <wx/string.h>

#include <cstdint>

// "Equalizer", "Low shelf", ... for the module's filter types 1 to 11; "Error" otherwise.
wxString qelEqTypeName(int32_t type);

// "-3.5 dB (500 Hz)". Readings that are not finite show as 0; huge ones are bounded so
// the text stays short.
wxString qelGraphicEqTip(float gainDb, float frequencyHz);
