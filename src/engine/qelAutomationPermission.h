#pragma once

// The process-wide permission for host automation. It starts on and nothing in the
// program turns it off; tests switch it to see the engine follow.

void qelSetAutomationEnabled(bool on);
bool getAutomationEnabled();
