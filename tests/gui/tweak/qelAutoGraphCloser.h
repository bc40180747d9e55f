#pragma once

// Closes the next auto graph once it runs modally, after a look at it.

#include "gui/tweak/measure/qelAutoGraph.h"

#include <wx/app.h>

#include <functional>

// Inspects and closes the next auto graph once it runs modally; gives up after a while.
inline void closeNextAutoGraph(std::function<void(qelAutoGraph&)> inspect, int* shown, int attempts = 200) {
  wxTheApp->CallAfter([inspect, shown, attempts]() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<qelAutoGraph*>(w); d && d->IsModal()) {
        ++*shown;
        if (inspect) inspect(*d);
        d->EndModal(0);
        return;
      }
    if (attempts > 0) closeNextAutoGraph(inspect, shown, attempts - 1);
  });
}

