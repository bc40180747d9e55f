#pragma once

// Registers the panels of the amplifier, preamp and power-amp models with the panel
// factory, so the column shows them for their module types.

void qelRegisterAmpPanels();
