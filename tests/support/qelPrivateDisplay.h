#pragma once

// Tests that move the pointer ("ByPointer") take turns on a shared X server. With
// QEL_OWN_DISPLAY set in the environment, a test process starts its own Xvfb server
// before the GUI library opens a display, so those tests can run side by side, each with
// its own pointer. The server ends with the process. Without the variable nothing happens.
// Returns false when the variable is set but no server could be started.
bool qelUsePrivateDisplayIfAsked();
