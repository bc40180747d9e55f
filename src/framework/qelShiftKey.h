#pragma once

// Whether Shift is held. The keyboard state can only be read on the GUI thread, so
// the host samples it there and stores it here; any thread may read it.

void qelSetShiftKeyDown(bool down);
bool qelIsShiftKeyDown();
