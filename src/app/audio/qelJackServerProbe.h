#pragma once

#include <string>

// Asks whether a JACK server answers now, with a client of its own that never starts a
// server: the audio library's JACK layer only looks when it is opened, and after a lost
// server it may still hold a client of the dead one. GUI thread; returns within the JACK
// library's own connection time-out.
class qelJackServerProbe {
 public:
  struct Answer {
    bool running = false;
    std::string reason;  // why no client opened, for the session log; empty when running
  };
  static Answer ask();
  // The server the program's clients ask for: the one JACK_DEFAULT_SERVER names, else
  // JACK's own default.
  static std::string serverName();
};
