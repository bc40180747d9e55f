#pragma once

// What the oscilloscope and transient views share: a burst through the module (inside its
// skip bracket, the plot included) or through a private tube stage, then the output in red
// over the input in blue, each on its own axis at 1.5 times its own peak. A view supplies
// its burst and its axis colours.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

#include <wx/colour.h>

#include <vector>

class II_miscCoreAccess;
class qelGraph;
template <typename T, int P>
class qelcTube3;

class qelBurstDialog : public qelTweakEditorFrame {
 public:
  // Runs the module (stage null) or the caller's private stage and plots; 0.
  int set(II_miscCoreAccess* core, qelcTube3<float, 0>* stage);
  void OnRefresh(wxCommandEvent& event);

  II_miscCoreAccess* m_pCore = nullptr;
  qelcTube3<float, 0>* m_pStage = nullptr;
  qelGraph* m_pGraph = nullptr;

 protected:
  // The clean burst for the module's rate fs.
  virtual std::vector<float> makeBurst(float fs) const = 0;
  virtual wxColour outputAxisColour() const = 0;
  virtual wxColour inputAxisColour() const = 0;

 private:
  wxDECLARE_ABSTRACT_CLASS(qelBurstDialog);
  wxDECLARE_EVENT_TABLE();
};
