#pragma once

// A skin knob takes its range, its double-click value and its value tip's format from
// the parameter it stands for: the panel's layout says which parameter that is, the
// module's parameter table and the stock parameter table describe it. A panel
// description may leave fMin, fMax and fValue out (the code's range and default are
// written) and write tip="Gain: {} {unit}"; a range of its own must lie within the
// code's and say why (narrowed="..."), and so must a double-click value other than the
// code's default (ownValue="...").

#include "modules/qelModuleParamTables.h"
#include "skin/qelSkinDescription.h"

#include <string>

struct qelPanelBinding;

class qelSkinKnobRanges {
 public:
  struct Knob {
    const qelPanelBinding* binding = nullptr;
    qelParamDescription description;  // described: the code's range is known
  };
  // The knob a control of a described panel stands for; false when the panel's layout
  // binds no knob of that name, or its knob converts the value before it sends it.
  static bool find(const std::string& panelId, const std::string& control, Knob& knob);
  // Writes the ranges, defaults and tips left to the codes into every bound knob; false
  // with every fault, one per line, when a stated range, value or tip does not fit its code.
  static bool fill(qelSkinDescription& description, std::string& error);
  // False, naming each missing block, when a panel layout the program binds has no panel
  // block in the descriptions: its controls would be drawn nowhere and checked by nothing.
  static bool everyLayoutDescribed(const qelSkinDescription& description, std::string& error);
  // A range bound as the skin writes it: "0.1", "22000", "-32".
  static std::string number(float value);
};
