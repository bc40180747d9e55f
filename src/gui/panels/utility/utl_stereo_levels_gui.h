#pragma once

// The stereo level meter's face: the level meter's, with a level adjust and a learned
// peak per channel (28 and 133 for channel 1, 229 and 134 for channel 2).

#include "gui/panels/utility/utl_levels_gui.h"

class utl_stereo_levels_gui : public utl_levels_gui {
 public:
  utl_stereo_levels_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                        const wxPoint& position);
};
