#pragma once

// The sound system's own libraries print to the terminal while the audio library
// probes every device and audio server: dozens of lines at every start that say
// nothing to a user. From this call on they go to the session log instead.
// Idempotent; GUI thread.
void qelRouteAudioLibraryMessages();
