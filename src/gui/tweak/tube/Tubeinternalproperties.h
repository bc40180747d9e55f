#pragma once

// The deeper constants of a tube stage's record: the five constants of its plate-current
// law and its grid-to-plate capacitance (shown in picofarads), edited in place.

#include "gui/framework/tweak/qelTweakEditorFrame.h"

struct qelTubeStageParams;
class qelSlider;

class Tubeinternalproperties : public qelTweakEditorFrame {
 public:
  Tubeinternalproperties() = default;
  Tubeinternalproperties(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                         long style = kResizableStyle);
  void Init() override;
  void CreateControls() override;

  // Binds the law sliders to the record (values checked and clamped into the record) and
  // shows the capacitance, which is written only when its slider moves.
  void set(qelTubeStageParams* params);

  void OnCloseWindow(wxCloseEvent& event);
  void OnGridPlateScroll(wxScrollEvent& event);
  void OnDoneClick(wxCommandEvent& event);

  qelTubeStageParams* m_pParams = nullptr;
  qelSlider* m_pMu = nullptr;
  qelSlider* m_pEx = nullptr;
  qelSlider* m_pKg1 = nullptr;
  qelSlider* m_pKp = nullptr;
  qelSlider* m_pKvb = nullptr;
  qelSlider* m_pGridPlate = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(Tubeinternalproperties);
  wxDECLARE_EVENT_TABLE();
};
