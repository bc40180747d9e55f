#pragma once

// Every bound panel's layout, listed beside its definition, so the skin generator and
// the tests learn which skin control stands for which parameter without making a
// panel. A panel's source lists its layouts with one line:
//   [[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);

#include "gui/panels/qelBoundPanel.h"

#include <span>
#include <string_view>
#include <vector>

// Lists the layouts (they must live as long as the process: the panels' constants).
bool qelListPanelLayouts(std::span<const qelPanelLayout> layouts);
inline bool qelListPanelLayouts(const qelPanelLayout& layout) { return qelListPanelLayouts({&layout, 1}); }
// All listed layouts, in listing order.
std::vector<const qelPanelLayout*> qelListedPanelLayouts();
// The layout of a skin panel id ("IDS_FX_01_GUI"), or null.
const qelPanelLayout* qelListedPanelLayout(std::string_view xrcPanel);
