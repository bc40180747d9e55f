#pragma once

// Marks the scope in which the user stores what the modules' records hold (the rack saved
// as a program, a module's parameters saved to a file). A module whose record cannot keep
// something says so in a box only inside it: every other capture (the chain written for
// the next start, a comparison with a stored program) was not asked for and logs it alone.

class qelUserStore {
 public:
  qelUserStore();
  ~qelUserStore();
  qelUserStore(const qelUserStore&) = delete;
  qelUserStore& operator=(const qelUserStore&) = delete;

  static bool active();
};
