#pragma once

// The measurement pages' slots of the Tweak editor factory: impulse response, frequency
// response, harmonic distortion, oscilloscope and transient.

class qelTweakEditorFactory;

void qelRegisterMeasureDialogs(qelTweakEditorFactory& factory);
