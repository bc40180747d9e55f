#pragma once

// The engine's per-module CPU cost table, read from "%s/performance.ini" (written by
// the module benchmark) and used to estimate the load of a program before it loads.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class qelModuleCostTable {
 public:
  // The value of an INI key, or the default when the key is missing.
  using Lookup = std::function<std::string(const std::string& key, const std::string& defaultValue)>;

  // Reads the costs of every registered type from the file; a file that does not
  // open leaves the table empty (false). Opens a file: GUI thread only.
  bool load(const std::string& path, const std::vector<MODULE_CORE_INFO>& cores);
  // The same from any key lookup, appending one record per type in list order.
  void loadFrom(const Lookup& findValue, const std::vector<MODULE_CORE_INFO>& cores);

  // One record from the texts of "<type> mono" and "<type> stereo": a missing half
  // (exactly 0) is derived from the other, stereo costing twice mono.
  static qelModuleCost derive(const std::string& typeName, const std::string& monoText, const std::string& stereoText);
  // A cost as the file writes it, "%.04f", independent of the locale.
  static std::string formatCost(double microseconds);
  // Text read as a number like "%f": leading blanks skipped, trailing text ignored;
  // -1 when the text does not start with a number or the number is not finite
  // in single precision; 0 for a number that single precision rounds to zero.
  static double parseCost(const std::string& text);

  const std::vector<qelModuleCost>& records() const { return m_costs; }
  // The first record of the type, or null.
  const qelModuleCost* find(const std::string& typeName) const;

  // Share of one processor, in percent, that the modules (type name, channel count)
  // need at the internal sample rate. False, and no estimate, when a module has no
  // record or a negative cost.
  bool estimateLoadPercent(const std::vector<std::pair<std::string, int32_t>>& modules, float internalRate,
                           double* percent) const;

 private:
  // Whether a number too far out for single precision lies towards zero.
  static bool tinyNumber(const char* first, const char* last);

  std::vector<qelModuleCost> m_costs;  // registration order
};
