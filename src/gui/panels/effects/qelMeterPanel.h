#pragma once

// The compressor and limiter panels: knobs (and the tube compressor's bass-cut switch)
// in the skeleton's families, and the gain-reduction meter "IDS_PROGRESS_COMPRESSION",
// which a one-shot timer (id 100: first after 50 ms, then every 100 ms) sets to the
// module's gain-reduction reading divided by the panel's scale while the module is active.

#include "gui/panels/qelEffectPanel.h"

#include <wx/timer.h>

#include <memory>

class qelMeterPanel : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 100;

  struct Meter {
    float scale;         // the reading that fills the bar: 24, 48, or -24 for a gain in dB
    const char* source;  // the unit named in the timer's log record
  };

  qelMeterPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
                const qelPanelLayout& layout, Meter meter);
  ~qelMeterPanel() override;

  void OnTimer(wxTimerEvent& event);
  wxTimer* timer() const { return m_pTimer.get(); }

  // The instances: "compressor2", "compressor_tube", "compressor_simple", "limiter".
  static qelModulePanel* create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                II_miscNativeAccess* engine, const wxPoint& position);

 private:
  std::unique_ptr<wxTimer> m_pTimer;  // owned, id 100
  Meter m_meter;
  bool m_bTimerBusy = false;  // a tick is reading and showing
};
