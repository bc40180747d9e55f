#pragma once

// The run and plot the oscilloscope and transient views share: a burst through the module
// (inside its skip bracket, the plot included) or through a private tube stage, then the
// output in red over the input in blue, each on its own axis at 1.5 times its own peak.

#include <wx/colour.h>

#include <functional>
#include <vector>

class II_miscCoreAccess;
class qelGraph;
template <typename T, int P>
class qelcTube3;

class qelBurstPlot {
 public:
  // make gives the clean burst for the module's rate, read inside the bracket; axis colours
  // for the output and the input axis.
  static void run(qelGraph& graph, II_miscCoreAccess& core, qelcTube3<float, 0>* stage,
                  const std::function<std::vector<float>(float)>& make, wxColour outputAxis, wxColour inputAxis);
};
