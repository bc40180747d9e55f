#pragma once

// The texts the effect panels compose: the tap delay's tip, the convolution panels'
// Load tip and the VST host's plug-in name. Each is finished text; a panel hands it to
// its control through qelLiteralTip, so nothing in it is taken for a format.

#include <wx/string.h>

// "Delay: 500 ms (120 BPM)" and the Shift hint on a second line. A delay of 0 or less
// (or not finite) names no tempo: there is no beat to divide by.
wxString qelDelayTipText(float delayMs);

// The Load button's tip: the head, the data directory, the native separator and the
// folder ("reverbs" or "impulses"), then the advice to copy files there.
wxString qelLoadTipText(bool cabinet, const wxString& dataDirectory);

// The hosted plug-in's name, or the host's own name while none is loaded.
wxString qelVstProductName(const wxString& pluginName);
