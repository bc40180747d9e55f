#pragma once

// Messages raised where no box may open (under the engine lock, on the audio thread):
// they wait in a queue until the GUI thread shows them with no lock held. A text
// already waiting is not queued twice, so a failure repeated by every prepare is
// reported once.

#include <cstdint>
#include <string>

// Any thread.
void qelDeferMessage(int32_t style, const std::string& text);
// GUI thread, no engine lock held: shows every waiting message (qelMessage) and
// empties the queue; returns how many were shown.
int32_t qelShowDeferredMessages();
// How many wait (tests).
int32_t qelDeferredMessageCount();
