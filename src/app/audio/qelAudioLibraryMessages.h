#pragma once

// The sound system's own libraries print to the terminal while the audio library
// probes every device and audio server: dozens of lines at every start that say
// nothing to a user. From this call on they go to the session log instead, all of them
// written from qelAudioLibraryMessages.cpp and nothing else from there: the row's tooltip
// names that file, which is how a reader of the log (KnobDragLogEndToEndByPointer among
// them) tells them from the program's own rows, whose number does not hang on the machine.
// Idempotent; GUI thread.
void qelRouteAudioLibraryMessages();
