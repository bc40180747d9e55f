#pragma once

// While one lives, the thread that made it logs only its warnings, errors and bugs: for
// routine work nobody asked for (the chain written while the user plays), whose every
// step would otherwise fill the session log between a knob's rows. Scopes nest.

class qelLogQuiet {
 public:
  qelLogQuiet();
  ~qelLogQuiet();
  qelLogQuiet(const qelLogQuiet&) = delete;
  qelLogQuiet& operator=(const qelLogQuiet&) = delete;

  // Whether a record of this level from the calling thread is left out now.
  static bool leavesOut(unsigned level);
};
