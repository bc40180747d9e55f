#pragma once

// Registers the panels of the effect, equaliser and utility modules with the panel
// factory, so the column shows them for their module types.

void qelRegisterEffectPanels();
