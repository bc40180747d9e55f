#pragma once

// The code plug-ins brought into the process: every shared object that was mapped while a
// plug-in library was opened, its entry ran and its effect opened, or while its own editor
// opened. That is the plug-in's file, the libraries it needs, and the ones it opened itself
// (some plug-in files are small wrappers that open one large library of their maker's).
// All of it stays mapped for the life of the process: a plug-in may leave a callback into
// its code behind (a process-wide handler, a thread of its own), and unmapping that code
// would turn such a callback into a jump to nowhere. Any thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class qelPluginCode {
 public:
  // Notes the objects mapped at construction; at destruction every object mapped since is
  // plug-in code, kept mapped from then on.
  class Arrivals {
   public:
    Arrivals();
    ~Arrivals();
    Arrivals(const Arrivals&) = delete;
    Arrivals& operator=(const Arrivals&) = delete;

   private:
    std::vector<std::pair<uintptr_t, std::string>> m_before;
  };

  // While any plug-in instance is open, whatever any thread maps is taken as plug-in code
  // too: a plug-in's own thread may open a library of its maker's later, and close it again
  // with its editor or its effect. An instance counts from its entry's answer to its close;
  // keepArrivals() keeps mapped what came since the first of the open instances opened,
  // and runs before an editor or an effect is closed and once the last instance closed.
  static void instanceOpened();
  static void instanceClosed();
  static void keepArrivals();

  // Whether the address lies in plug-in code; file gets that object's file.
  static bool contains(const void* address, std::string* file = nullptr);
};
