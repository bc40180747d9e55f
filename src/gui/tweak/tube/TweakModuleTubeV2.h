#pragma once

// The tube stage editor: edits a stage's record in place (every control but the character
// writes at once), applies it to the running stage under the engine lock, shows the stage's
// bypass and Miller corners, and opens the stage's internals, sine-wave, transient,
// transfer-curve and Bode views on private copies.

#include "framework/II_miscTubeEditor.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "modules/stages/qelTubeSliderFields.h"

#include <cstdint>
#include <vector>

class II_miscCoreAccess;
class II_qelcTube;
class qelSlider;
class qelStaticBitmap;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
struct qelTubeStageParams;

class TweakModuleTubeV2 : public qelTweakEditorFrame, public II_miscTubeEditor {
 public:
  TweakModuleTubeV2() = default;
  TweakModuleTubeV2(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxSize(400, 300), long style = kFixedStyle);
  void Init() override;
  void CreateControls() override;

  // Keeps its own list of the stages (the caller's array may be a temporary).
  void set(qelTubeStageParams* params, II_miscCoreAccess* module, II_qelcTube* const* stages, int32_t count,
           int32_t value) override;
  void refresh();
  void storeCharacter();
  // The bound record as the module's stages take it: held by the tube record's hold
  // (qelTubeRecordHold.h), so every stage this editor sets up (the previews', the Apply's)
  // plays what the module plays. The bound record keeps what it holds.
  qelTubeStageParams heldParams() const;
  void showBypassCut(bool valid);
  void showMillerFrequency(bool valid);
  // The configuration picture for the record's configuration; none (and no frame) for a
  // configuration without a picture.
  void showPicture();

  void OnCloseWindow(wxCloseEvent& event);
  void OnTubeTypeSelected(wxCommandEvent& event);
  void OnEditInternalsClick(wxCommandEvent& event);
  void OnPlateFollowerSelected(wxCommandEvent& event);
  void OnPushPullSelected(wxCommandEvent& event);
  void OnSingleEndedSelected(wxCommandEvent& event);
  void OnPlateLoadScroll(wxScrollEvent& event);
  void OnCathodeResistorScroll(wxScrollEvent& event);
  void OnCathodeCapacitorClick(wxCommandEvent& event);
  void OnCathodeCapacitorScroll(wxScrollEvent& event);
  void OnGridResistorScroll(wxScrollEvent& event);
  void OnForceBiasClick(wxCommandEvent& event);
  void OnSineWaveClick(wxCommandEvent& event);
  void OnTransientClick(wxCommandEvent& event);
  void OnTransferClick(wxCommandEvent& event);
  void OnBodeClick(wxCommandEvent& event);
  void OnApplyClick(wxCommandEvent& event);
  void OnDoneClick(wxCommandEvent& event);
  void OnDisableCircuitClick(wxCommandEvent& event);

  // The binding.
  qelTubeStageParams* m_pParams = nullptr;
  std::vector<II_qelcTube*> m_stages;  // every stage Apply sets up
  II_qelcTube* m_pStages = nullptr;    // the first of them: the read-outs describe it
  int32_t m_iStageCount = 0;
  II_miscCoreAccess* m_pCore = nullptr;
  int32_t m_iOptions = 0;

  wxChoice* m_pTubeType = nullptr;
  wxCheckBox* m_pOnlyInternals = nullptr;
  wxChoice* m_pCharacter = nullptr;
  wxRadioButton* m_pPlateFollower = nullptr;
  wxRadioButton* m_pPushPull = nullptr;
  wxRadioButton* m_pSingleEnded = nullptr;
  qelSlider* m_pVpp = nullptr;
  qelSlider* m_pPlateLoad = nullptr;
  qelSlider* m_pAttenuation = nullptr;
  qelSlider* m_pFeedback = nullptr;
  qelSlider* m_pRk = nullptr;
  qelSlider* m_pCk = nullptr;
  qelSlider* m_pRg = nullptr;
  qelSlider* m_pCoupling = nullptr;
  qelSlider* m_pClass = nullptr;
  qelSlider* m_pBiasVolt = nullptr;
  qelSlider* m_pClipLimit = nullptr;
  qelSlider* m_pClipSoftness = nullptr;
  qelSlider* m_pDynBias = nullptr;
  qelSlider* m_pBiasShift = nullptr;
  qelSlider* m_pTrebleBoost = nullptr;
  qelSlider* m_pBiasAdjust = nullptr;
  qelSlider* m_pHeadroom = nullptr;
  wxCheckBox* m_pCathodeCap = nullptr;
  wxCheckBox* m_pForceBias = nullptr;
  wxButton* m_pSineWave = nullptr;
  wxButton* m_pTransient = nullptr;
  wxButton* m_pTransfer = nullptr;
  wxButton* m_pBode = nullptr;
  qelStaticBitmap* m_pPicture = nullptr;
  wxStaticText* m_pBypassText = nullptr;
  wxStaticText* m_pMillerText = nullptr;
  wxButton* m_pApply = nullptr;
  wxCheckBox* m_pDisable = nullptr;
  // The sliders of the table's fields, each with its line, in the order made.
  struct FieldSlider {
    qelSlider* slider;
    const qelTubeSliderField* field;
  };
  std::vector<FieldSlider> m_fieldSliders;

  // The tube type names, by type number.
  static const char* const kTubeNames[18];

 private:
  qelSlider* makeSlider(wxWindowID id, const char* label, float min, float max, const char* format, float log,
                        int width, const char* tip);
  // A slider of a field the tube record's table describes (qelTubeSliderFields.h): its label,
  // range, format and tip from the table; bound to that field of the record at refresh.
  qelSlider* makeSlider(wxWindowID id, const qelTubeSliderField& field, float log, int width);
  void bind(qelSlider* slider, float* word);
  void changeConfiguration(int32_t configuration, float impedanceFactorFrom, int32_t from);

  wxDECLARE_DYNAMIC_CLASS(TweakModuleTubeV2);
  wxDECLARE_EVENT_TABLE();
};
