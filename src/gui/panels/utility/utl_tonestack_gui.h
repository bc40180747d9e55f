#pragma once

// The tone stack's face: bass, middle and treble knobs and the "Tonestack" button that
// opens the tone-stack editor (the model choice); afterwards the module takes the
// chosen model over (unprepare, then prepare).

#include "gui/panels/qelEffectPanel.h"

class utl_tonestack_gui : public qelEffectPanel {
 public:
  utl_tonestack_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                    const wxPoint& position);

 protected:
  void onCustomEvent(int row, wxEvent& event) override;
};
