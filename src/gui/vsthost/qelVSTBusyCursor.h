#pragma once

// The busy cursor a plug-in load shows: the host objects take one around every load,
// which can take seconds for a large plug-in. Only the GUI thread shows it; a load from
// any other thread shows nothing.

#include <memory>

class qelVSTBusyCursor {
 public:
  // The busy cursor until the answer goes; null off the GUI thread.
  static std::shared_ptr<void> show();
  // Makes the host objects show it around every load.
  static void install();
};
