/*
 * Runs the editor for one tube stage record: its controls change a qelTubeStageParams in place,
 * and Apply hands a held copy to the stages given to set. The controls must exist before set is
 * called, because it stores the pointers and calls refresh, which loads the controls and decides
 * which are enabled. Handlers that change the tube or the circuit write the record and call
 * refresh again. Slider moves reach the record through m_pfBound, and the measuring dialogs work
 * on a stage of their own.
 */
#include "gui/tweak/tube/TweakModuleTubeV2.h"

#include "convolver/measure/qelCoreLock.h"
#include "convolver/measure/qelSkipBracket.h"
#include "dsp/tube/II_qelcTube.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelNumeric.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/skin/qelBitmap.h"
#include "gui/tweak/measure/TweakModuleOscilloscope.h"
#include "gui/tweak/measure/TweakModuleTransient.h"
#include "gui/tweak/measure/qelMeasureControls.h"
#include "gui/tweak/tube/Tubeinternalproperties.h"
#include "gui/tweak/tube/qelCheckedFloat.h"
#include "modules/stages/qelTubeRecordHold.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstring>

// The index is the iTubeType stored in the record, and refresh loops over the same 18 entries, so
// the order is fixed and a new tube needs both counts raised.
const char* const TweakModuleTubeV2::kTubeNames[18] = {
    "6DJ8 Triode",       "12AX7 / ECC83 Triode (Syl)", "12AU7 Triode",       "6550 Pentode",
    "7025 Triode",       "12AT7 Triode",               "12AU7A Triode",      "KT88 Pentode",
    "EL84 Pentode",      "6L6GB Pentode",              "6L6GC / 5881 Pentode", "6J5 / 6C5 Triode",
    "KT66 Triode mode",  "KT66 Pentode mode",          "6V6GT Pentode",      "EL34 Pentode",
    "12AX7 / ECC83 Triode (Sov)", "12AX7 / ECC83 Triode (Custom)"};

namespace {

// The index is the value kept in iVoicing, so the order must match stored records. The strings are
// translated when CreateControls appends them, and refresh checks iVoicing against the same count
// of 16.
const char* const kCharacters[16] = {"Neutral",          "Mellow",           "Bright",           "Round",
                                     "Clean",            "No character",     "Lively",           "Emphasize Bass 1",
                                     "Emphasize Bass 2", "Emphasize Bass 3", "Emphasize Mid 1",  "Emphasize Mid 2",
                                     "Emphasize Mid 3",  "Emphasize Treble 1", "Emphasize Treble 2",
                                     "Emphasize Treble 3"};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleTubeV2, qelTweakEditorFrame);

// An entry matches on event type and id together, so ids can repeat across control kinds: 10004 is
// both the Sine wave button and the bias class slider. Check for shared ids before adding a scroll
// entry. Sliders without an entry still write through m_pfBound.
wxBEGIN_EVENT_TABLE(TweakModuleTubeV2, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleTubeV2::OnCloseWindow)
  EVT_CHOICE(10008, TweakModuleTubeV2::OnTubeTypeSelected)
  EVT_BUTTON(10028, TweakModuleTubeV2::OnEditInternalsClick)
  EVT_RADIOBUTTON(10016, TweakModuleTubeV2::OnPlateFollowerSelected)
  EVT_RADIOBUTTON(10019, TweakModuleTubeV2::OnPushPullSelected)
  EVT_RADIOBUTTON(10011, TweakModuleTubeV2::OnSingleEndedSelected)
  EVT_COMMAND_SCROLL(10002, TweakModuleTubeV2::OnPlateLoadScroll)
  EVT_COMMAND_SCROLL(10005, TweakModuleTubeV2::OnCathodeResistorScroll)
  EVT_CHECKBOX(10013, TweakModuleTubeV2::OnCathodeCapacitorClick)
  EVT_COMMAND_SCROLL(10017, TweakModuleTubeV2::OnCathodeCapacitorScroll)
  EVT_COMMAND_SCROLL(10025, TweakModuleTubeV2::OnGridResistorScroll)
  EVT_CHECKBOX(10124, TweakModuleTubeV2::OnForceBiasClick)
  EVT_BUTTON(10004, TweakModuleTubeV2::OnSineWaveClick)
  EVT_BUTTON(10027, TweakModuleTubeV2::OnTransientClick)
  EVT_BUTTON(10031, TweakModuleTubeV2::OnTransferClick)
  EVT_BUTTON(10115, TweakModuleTubeV2::OnBodeClick)
  EVT_BUTTON(10018, TweakModuleTubeV2::OnApplyClick)
  EVT_BUTTON(10030, TweakModuleTubeV2::OnDoneClick)
  EVT_CHECKBOX(10125, TweakModuleTubeV2::OnDisableCircuitClick)
wxEND_EVENT_TABLE()

TweakModuleTubeV2::TweakModuleTubeV2(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                                     const wxSize& size, long style) {
  qelTweakEditorFrame::Create(parent, id, caption, position, size, style);
}

// refresh tests m_pFeedback for null but uses the other controls untested, so it must not run on a
// record before CreateControls has replaced these nulls.
void TweakModuleTubeV2::Init() {
  m_pTubeType = nullptr;
  m_pOnlyInternals = nullptr;
  m_pCharacter = nullptr;
  m_pPlateFollower = m_pPushPull = m_pSingleEnded = nullptr;
  m_pVpp = m_pPlateLoad = m_pAttenuation = m_pFeedback = m_pRk = m_pCk = m_pRg = m_pCoupling = m_pClass = nullptr;
  m_pBiasVolt = m_pClipLimit = m_pClipSoftness = m_pDynBias = m_pBiasShift = m_pTrebleBoost = nullptr;
  m_pBiasAdjust = m_pHeadroom = nullptr;
  m_pCathodeCap = m_pForceBias = m_pDisable = nullptr;
  m_pSineWave = m_pTransient = m_pTransfer = m_pBode = m_pApply = nullptr;
  m_pPicture = nullptr;
  m_pBypassText = m_pMillerText = nullptr;
}

qelSlider* TweakModuleTubeV2::makeSlider(wxWindowID id, const char* label, float min, float max, const char* format,
                                         float log, int width, const char* tip) {
  return qelMeasureControls::makeSlider(this, id, label, min, max, format, log, width, min, tip);
}

// Remembers the slider with its field description, so refresh can bind it without naming it. The
// address of field is kept, so the description must live as long as the window. A slider made with
// the other overload has to be bound by hand.
qelSlider* TweakModuleTubeV2::makeSlider(wxWindowID id, const qelTubeSliderField& field, float log, int width) {
  qelSlider* slider = makeSlider(id, field.label, field.range.lo, field.range.hi, field.format, log, width, field.tip);
  m_fieldSliders.push_back({slider, &field});
  return slider;
}

void TweakModuleTubeV2::CreateControls() {
  m_fieldSliders.clear();
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  top->Add(columns, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* left = new wxBoxSizer(wxVERTICAL);
  columns->Add(left, 0, 0, 0);

  auto* selection = new wxStaticBoxSizer(new wxStaticBox(this, -1, _("Tube selection")), wxVERTICAL);
  left->Add(selection, 0, wxEXPAND | wxALL, 5);
  auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
  selection->Add(grid, 0, 0, 0);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Tube type")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pTubeType = new wxChoice(this, 10008);
  grid->Add(m_pTubeType, 0, wxEXPAND | wxALL, 5);
  grid->Add(5, 5, 0, wxALL, 5);
  m_pOnlyInternals = new wxCheckBox(this, 10021, _("Only load internals"));
  // Checked at the start, so picking another tube keeps the circuit settings unless the user
  // clears the box.
  m_pOnlyInternals->SetValue(true);
  m_pOnlyInternals->SetToolTip(_("When selecting a tube type above, only load\nits internal parameters, and do not reset the\nconfiguration parameters below."));
  grid->Add(m_pOnlyInternals, 0, wxALL, 5);
  grid->Add(5, 5, 0, wxALL, 5);
  grid->Add(new wxButton(this, 10028, _("Edit internals...")), 0, wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Character")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pCharacter = new wxChoice(this, 10002);
  for (const char* c : kCharacters) m_pCharacter->Append(wxGetTranslation(c));
  m_pCharacter->SetToolTip(_("These characteristics only affect the distorted\ncomponent on the audio. It is less likely to\naffect the sound on low volumes.\n\nThe characteristics depend on the tubes\ninternal capacitance which can act like a filter.\n\nSome settings contain filters which are non-physical.\n"));
  grid->Add(m_pCharacter, 0, wxEXPAND | wxALL, 5);

  auto* details = new wxStaticBoxSizer(new wxStaticBox(this, -1, _("Schematic details")), wxVERTICAL);
  left->Add(details, 0, wxEXPAND | wxALL, 5);
  // wxRB_GROUP opens the group and the next two buttons join it by creation order, so keep the
  // three together.
  m_pPlateFollower = new wxRadioButton(this, 10016, _("Plate follower"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_pPushPull = new wxRadioButton(this, 10019, _("Push-Pull"));
  m_pSingleEnded = new wxRadioButton(this, 10011, _("Single ended"));
  for (wxRadioButton* r : {m_pPlateFollower, m_pPushPull, m_pSingleEnded}) details->Add(r, 0, wxALL, 5);
  m_pVpp = makeSlider(10003, qelTubeSliderFieldOf(&qelTubeStageParams::fSupplyVolt), -1, 175);
  m_pPlateLoad = makeSlider(10002, qelTubeSliderFieldOf(&qelTubeStageParams::fRp), 4, -1);
  m_pAttenuation = makeSlider(10032, qelTubeSliderFieldOf(&qelTubeStageParams::fAttenuationDb), -1, -1);
  // Made with the plain overload to stay out of m_fieldSliders: refresh destroys this slider when
  // bit 0 of m_iOptions is clear, and a pointer left in that list would dangle.
  m_pFeedback = makeSlider(10128, "Plate to Grid feedback", -48, 16, "%.0f dB", -1, 175,
                           "A (normalized) feedback between plate and grid");
  m_pRk = makeSlider(10005, qelTubeSliderFieldOf(&qelTubeStageParams::fRk), 8, -1);
  for (qelSlider* s : {m_pVpp, m_pPlateLoad, m_pAttenuation, m_pFeedback, m_pRk}) details->Add(s, 0, wxEXPAND | wxALL, 5);
  auto* ckRow = new wxBoxSizer(wxHORIZONTAL);
  details->Add(ckRow, 0, wxEXPAND | wxLEFT, 5);
  m_pCathodeCap = new wxCheckBox(this, 10013, "");
  ckRow->Add(m_pCathodeCap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pCk = makeSlider(10017, qelTubeSliderFieldOf(&qelTubeStageParams::fCk), 12, 190);
  // The slider beside its box takes the rest of the row, as wide as the sliders above.
  ckRow->Add(m_pCk, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pRg = makeSlider(10025, qelTubeSliderFieldOf(&qelTubeStageParams::fRg), 5, -1);
  m_pCoupling = makeSlider(10001, qelTubeSliderFieldOf(&qelTubeStageParams::fCouplingHz), 8, -1);
  m_pClass = makeSlider(10004, qelTubeSliderFieldOf(&qelTubeStageParams::fBiasClass), -1, -1);
  for (qelSlider* s : {m_pRg, m_pCoupling, m_pClass}) details->Add(s, 0, wxEXPAND | wxALL, 5);
  auto* biasRow = new wxBoxSizer(wxHORIZONTAL);
  details->Add(biasRow, 0, wxEXPAND | wxLEFT, 5);
  m_pForceBias = new wxCheckBox(this, 10124, "");
  biasRow->Add(m_pForceBias, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pBiasVolt = makeSlider(10005, qelTubeSliderFieldOf(&qelTubeStageParams::fBiasVolt), -1, 190);
  biasRow->Add(m_pBiasVolt, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* buttons = new wxGridSizer(2, 2, 0, 0);
  details->Add(buttons, 0, wxEXPAND | wxALL, 5);
  m_pSineWave = new wxButton(this, 10004, _("Sine wave..."));
  m_pTransient = new wxButton(this, 10027, _("Transient..."));
  m_pTransfer = new wxButton(this, 10031, _("Transfer..."));
  m_pBode = new wxButton(this, 10115, _("Bode..."));
  for (wxButton* b : {m_pSineWave, m_pTransient, m_pTransfer, m_pBode}) buttons->Add(b, 0, wxEXPAND | wxALL, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  columns->Add(right, 0, wxEXPAND, 0);
  auto* tweaks = new wxStaticBoxSizer(new wxStaticBox(this, -1, _("Non-physical tweaks")), wxVERTICAL);
  right->Add(tweaks, 0, wxEXPAND | wxALL, 5);
  m_pClipLimit = makeSlider(10033, qelTubeSliderFieldOf(&qelTubeStageParams::fClipLimit), 3, 175);
  m_pClipSoftness = makeSlider(10034, qelTubeSliderFieldOf(&qelTubeStageParams::fClipSoftness), 3, -1);
  m_pDynBias = makeSlider(10035, qelTubeSliderFieldOf(&qelTubeStageParams::fDynBiasAmount), 3, -1);
  m_pBiasShift = makeSlider(10026, qelTubeSliderFieldOf(&qelTubeStageParams::fBiasShiftHz), 4, -1);
  m_pTrebleBoost = makeSlider(10000, qelTubeSliderFieldOf(&qelTubeStageParams::fTrebleBoost), -1, -1);
  m_pBiasAdjust = makeSlider(10021, qelTubeSliderFieldOf(&qelTubeStageParams::fBiasAdjust), -1, -1);
  m_pHeadroom = makeSlider(10016, qelTubeSliderFieldOf(&qelTubeStageParams::fHeadroomDb), -1, -1);
  for (qelSlider* s : {m_pClipLimit, m_pClipSoftness, m_pDynBias, m_pBiasShift, m_pTrebleBoost, m_pBiasAdjust, m_pHeadroom})
    tweaks->Add(s, 0, wxEXPAND | wxALL, 5);
  m_pPicture = new qelStaticBitmap(this, 10118, wxDefaultPosition, wxSize(200, 200));
  m_pPicture->setHslModifiers("");
  m_pPicture->setBitmapFile("skins/tube_config_pf.jpg");
  right->Add(m_pPicture, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_pBypassText = new wxStaticText(this, wxID_STATIC, "...");
  m_pMillerText = new wxStaticText(this, wxID_STATIC, "...");
  right->Add(m_pBypassText, 0, wxEXPAND | wxALL, 5);
  right->Add(m_pMillerText, 0, wxEXPAND | wxALL, 5);
  auto* finish = new wxBoxSizer(wxHORIZONTAL);
  right->Add(finish, 0, wxALIGN_RIGHT | wxTOP, 5);
  m_pApply = new wxButton(this, 10018, _("Apply"));
  finish->Add(m_pApply, 0, wxALL, 5);
  auto* done = new wxButton(this, 10030, _("Done"));
  done->SetDefault();
  finish->Add(done, 0, wxALL, 5);
  m_pDisable = new wxCheckBox(this, 10125, _("Disable circuit"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
  m_pDisable->SetToolTip(_("Checking this option completely disables this tube component."));
  right->Add(m_pDisable, 0, wxALIGN_RIGHT | wxALL, 5);
}

// Keeps the record, the core and the stages without owning them, so they must outlive their use
// here. Null entries are dropped: {A, null, B} with count 3 gives two stages with A in front, and
// a null array gives none whatever count says. With null params refresh returns early, and the
// handlers check before use.
void TweakModuleTubeV2::set(qelTubeStageParams* params, II_miscCoreAccess* module, II_qelcTube* const* stages,
                            int32_t count, int32_t value) {
  m_pParams = params;
  m_pCore = module;
  m_stages.clear();
  for (int32_t i = 0; stages != nullptr && i < count; ++i)
    if (stages[i] != nullptr) m_stages.push_back(stages[i]);
  m_pStages = m_stages.empty() ? nullptr : m_stages.front();
  m_iStageCount = static_cast<int32_t>(m_stages.size());
  m_iOptions = value;
  setModule(module);
  refresh();
}

// The pointer goes in before setValue, so the value the slider accepts is written back. An
// out-of-range field is therefore changed by being shown, and the slider ranges decide what the
// record may keep.
void TweakModuleTubeV2::bind(qelSlider* slider, float* word) {
  slider->m_pfBound = word;
  slider->setValue(qelCheckedFloat(*word));
}

// Picks the schematic for iCircuit: 0 is plate follower, 2 push-pull and 3 single ended; another
// value, such as 1, hides the picture. Show is needed to undo a Hide from an earlier call.
void TweakModuleTubeV2::showPicture() {
  const int32_t c = m_pParams->iCircuit;
  const char* file = c == 0 ? "skins/tube_config_pf.jpg"
                     : c == 3 ? "skins/tube_config_se.jpg"
                     : c == 2 ? "skins/tube_config_pp.jpg"
                              : nullptr;
  m_pPicture->freeBitmaps();
  if (file == nullptr) {
    // No picture for this configuration: the area stays empty and unframed.
    m_pPicture->m_sSkinPath.clear();
    m_pPicture->Hide();
    return;
  }
  m_pPicture->Show();
  m_pPicture->setBitmapFile(file);
  if (m_pPicture->m_pPicture && m_pPicture->m_pPicture->m_iWidth > 1) m_pPicture->m_pPicture->drawBorder(wxColour(0, 0, 0));
  m_pPicture->redraw(true);
}

// Loads the controls from the record. wx sends no event for SetValue, SetSelection or Enable on
// these check boxes, radio buttons and choices, so their handlers can call this without being
// called back. Check boxes are set before the sliders that depend on them are enabled, because the
// enabling reads the box.
void TweakModuleTubeV2::refresh() {
  if (m_pParams == nullptr) return;
  qelTubeStageParams& r = *m_pParams;
  m_pApply->Enable(m_iStageCount > 0);
  const bool triode = qelIsTriodeType(r.iTubeType);
  const bool pushPull = r.iCircuit == 2;
  showPicture();
  m_pDisable->SetValue(qelIsOn(r.iDisabled));
  // Triodes are offered the plate follower; the other tubes get push-pull, single ended and the
  // forced bias box.
  m_pForceBias->Enable(!triode);
  m_pForceBias->SetValue(qelIsOn(r.iForceBias));
  m_pBiasVolt->Enable(m_pForceBias->GetValue());
  m_pPlateFollower->SetValue(r.iCircuit == 0);
  m_pPlateFollower->Enable(triode);
  m_pPushPull->SetValue(pushPull);
  m_pSingleEnded->SetValue(r.iCircuit == 3);
  m_pPushPull->Enable(!triode);
  m_pSingleEnded->Enable(!triode);
  m_pCathodeCap->SetValue(!qelIsOn(r.iNoCathodeCap));
  m_pCk->Enable(m_pCathodeCap->GetValue());
  // The range is replaced whole: set one end at a time, a range moving past its other end
  // would be taken as an inverted one.
  m_pPlateLoad->m_pfBound = nullptr;
  m_pPlateLoad->m_bInverted = false;
  const qelControlRange load = triode ? kQelTubeTriodePlateLoadRange : kQelTubePentodeImpedanceRange;
  m_pPlateLoad->m_fMin = load.lo;
  m_pPlateLoad->m_fMax = load.hi;
  // Fits the slider's old value to the new range while it is unbound, so that value cannot reach
  // the record. The binding loop below then loads the real fRp.
  m_pPlateLoad->setValue(m_pPlateLoad->m_fValue);
  // The stored member pointer picks the float inside the current record. Binding is repeated on
  // each refresh because set may have brought another record.
  for (const FieldSlider& f : m_fieldSliders) bind(f.slider, &(r.*f.field->field));
  m_pPlateLoad->setLabel(triode ? "Plate load (Rp)" : "Transformer impedance (Z)");
  if (m_iOptions & 1) {
    if (m_pFeedback) bind(m_pFeedback, &r.fFeedbackDb);
  } else if (m_pFeedback) {
    // Destroy deletes a child window at once, and its destructor takes it out of the sizer. The
    // null keeps a later refresh from touching it; the slider is not made again.
    m_pFeedback->Destroy();
    m_pFeedback = nullptr;
  }
  m_pClass->Enable(pushPull);
  m_pBiasAdjust->Enable(triode);
  m_pBiasShift->Enable(triode);
  // An iVoicing outside 0 to 15 leaves the previous selection standing.
  if (r.iVoicing >= 0 && r.iVoicing < 16) m_pCharacter->SetSelection(r.iVoicing);
  m_pClipLimit->Enable(!pushPull);
  m_pDynBias->Enable(!pushPull);
  m_pTrebleBoost->Enable(!pushPull && m_pCathodeCap->GetValue());
  showBypassCut(true);
  showMillerFrequency(true);
  m_pTubeType->Clear();
  for (int32_t t = 0; t < 18; ++t) {
    // Lists tubes of the current kind alone, so position and type number can differ: with type 3
    // filtered out, type 4 may sit at position 3. The type therefore travels as client data, an
    // integer held in the pointer that needs no freeing.
    if (qelIsTriodeType(t) != triode) continue;
    const int at = m_pTubeType->Append(kTubeNames[t], reinterpret_cast<void*>(static_cast<intptr_t>(t)));
    if (t == r.iTubeType) m_pTubeType->SetSelection(at);
  }
  // The picture may be hidden and the feedback slider gone by now, so the window is sized again
  // and its sizers rerun.
  Fit();
  Layout();
}

// The character choice has no handler of its own; it reaches the record when Apply or Done calls
// this. With nothing selected iVoicing stays as it was.
void TweakModuleTubeV2::storeCharacter() {
  const int at = m_pCharacter->GetSelection();
  if (m_pParams && at != wxNOT_FOUND) m_pParams->iVoicing = at;
}

namespace {

wxString corner(const char* name, bool valid, float f, const wxString& value) {
  if (!valid) return wxString(name) + ": ??";
  if (f < 0.0f) return wxString(name) + ": N/A";
  if (f > 20000.0f) return wxString(name) + ": > 20 kHz";
  return wxString(name) + ": " + value;
}

}  // namespace

void TweakModuleTubeV2::showBypassCut(bool valid) {
  m_pBypassText->Enable(valid);
  const float f = valid && m_pStages ? m_pStages->getShelfCorner() : 0.0f;
  const float g = valid && m_pStages ? m_pStages->getShelfGain() : 0.0f;
  m_pBypassText->SetLabel(corner("Bypass cut frequency", valid && m_pStages, f,
                                 wxString::Format("%d Hz (%.1f dB)", static_cast<int>(f), static_cast<double>(g))));
}

void TweakModuleTubeV2::showMillerFrequency(bool valid) {
  m_pMillerText->Enable(valid);
  const float f = valid && m_pStages ? m_pStages->getInputCorner() : 0.0f;
  m_pMillerText->SetLabel(corner("Miller frequency", valid && m_pStages, f, wxString::Format("%d Hz", static_cast<int>(f))));
}

// Skip hands the event on, so the handling further up still runs.
void TweakModuleTubeV2::OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

void TweakModuleTubeV2::OnTubeTypeSelected(wxCommandEvent&) {
  const int at = m_pTubeType->GetSelection();
  if (m_pParams == nullptr || at == wxNOT_FOUND) return;
  qelTubeStageParams& r = *m_pParams;
  r.iTubeType = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_pTubeType->GetClientData(static_cast<unsigned>(at))));
  qelTubeStageParams scratch;
  // A field that the defaults call leaves alone reads as 0 instead of an indeterminate value,
  // which counts when the whole scratch record is copied below.
  std::memset(&scratch, 0, sizeof scratch);
  if (m_pStages) m_pStages->getDefaultParamsThunk(r.iTubeType, &scratch);
  else qelTubeDefaultParams(r.iTubeType, scratch);
  if (m_pOnlyInternals->GetValue()) {
    // Just the tube's own constants are replaced; circuit, supply, resistors, bias and voicing
    // stay.
    r.fMu = scratch.fMu;
    r.fEx = scratch.fEx;
    r.fKg1 = scratch.fKg1;
    r.fKp = scratch.fKp;
    r.fKvb = scratch.fKvb;
    r.fRpInternal = scratch.fRpInternal;
    r.fCgk = scratch.fCgk;
    r.fCgp = scratch.fCgp;
  } else {
    // Replaces the whole record, so the circuit, the voicing and the disabled flag are overwritten
    // as well.
    r = scratch;
  }
  refresh();
}

void TweakModuleTubeV2::OnEditInternalsClick(wxCommandEvent&) {
  {
    Tubeinternalproperties dialog(this, 10029, _("Tube internal properties"), wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog.set(m_pParams);
    dialog.ShowModal();
  }
  // The dialog wrote to m_pParams directly, and the corners may depend on those constants, so both
  // texts are marked stale, even if nothing was moved.
  showBypassCut(false);
  showMillerFrequency(false);
}

// Rescales fRp when the circuit being left is the one named in from. Single ended to push-pull
// multiplies by 0.25, so 8000 becomes 2000, and going back multiplies by 4, giving 8000 again
// unless the slider range clamped it. Choosing the circuit already in use leaves fRp unscaled. The
// test must come before iCircuit is overwritten.
void TweakModuleTubeV2::changeConfiguration(int32_t configuration, float factor, int32_t from) {
  if (m_pParams == nullptr) return;
  if (m_pParams->iCircuit == from) m_pParams->fRp = qelCheckedFloat(m_pParams->fRp) * factor;
  m_pParams->iCircuit = configuration;
  refresh();
}

void TweakModuleTubeV2::OnPlateFollowerSelected(wxCommandEvent&) { changeConfiguration(0, 1.0f, -1); }
void TweakModuleTubeV2::OnPushPullSelected(wxCommandEvent&) { changeConfiguration(2, 0.25f, 3); }
void TweakModuleTubeV2::OnSingleEndedSelected(wxCommandEvent&) { changeConfiguration(3, 4.0f, 2); }

// The value itself travels through the slider's binding. These four handlers mark as stale the
// text that the moved part influences: the bypass cut for plate load and cathode parts, the Miller
// frequency for the grid resistor.
void TweakModuleTubeV2::OnPlateLoadScroll(wxScrollEvent&) { showBypassCut(false); }
void TweakModuleTubeV2::OnCathodeResistorScroll(wxScrollEvent&) { showBypassCut(false); }
void TweakModuleTubeV2::OnCathodeCapacitorScroll(wxScrollEvent&) { showBypassCut(false); }
void TweakModuleTubeV2::OnGridResistorScroll(wxScrollEvent&) { showMillerFrequency(false); }

// The record stores the absence of the capacitor, so the box is inverted on the way in, as in
// refresh. Treble boost follows the same rule as there: capacitor present and not push-pull.
void TweakModuleTubeV2::OnCathodeCapacitorClick(wxCommandEvent&) {
  const bool checked = m_pCathodeCap->GetValue();
  if (m_pParams) qelSetOn(m_pParams->iNoCathodeCap, !checked);
  m_pCk->Enable(checked);
  m_pTrebleBoost->Enable(checked && m_pParams && m_pParams->iCircuit != 2);
  showBypassCut(false);
}

void TweakModuleTubeV2::OnForceBiasClick(wxCommandEvent&) {
  const bool checked = m_pForceBias->GetValue();
  if (m_pParams) qelSetOn(m_pParams->iForceBias, checked);
  m_pBiasVolt->Enable(checked);
}

void TweakModuleTubeV2::OnDisableCircuitClick(wxCommandEvent&) {
  if (m_pParams) qelSetOn(m_pParams->iDisabled, m_pDisable->GetValue());
}

// Works on a copy, so what qelHoldTubeRecord changes does not reach the record behind the sliders.
// m_pParams is dereferenced untested; callers check it first.
qelTubeStageParams TweakModuleTubeV2::heldParams() const {
  qelTubeStageParams held = *m_pParams;
  qelHoldTubeRecord(held);
  return held;
}

void TweakModuleTubeV2::OnSineWaveClick(wxCommandEvent&) {
  if (m_pCore == nullptr || m_pParams == nullptr) return;
  TweakModuleOscilloscope dialog(this, -1, "Sine wave response");
  // A local stage set up from the current record, so the dialog reflects slider changes not yet
  // applied, while the stages in m_stages keep their setup.
  qelcTube3<float, 0> stage;
  qelTubeStageParams held = heldParams();
  stage.setup(m_pCore->getSampleRate(), &held);
  dialog.set(m_pCore, &stage);
  dialog.ShowModal();
}

void TweakModuleTubeV2::OnTransientClick(wxCommandEvent&) {
  if (m_pCore == nullptr || m_pParams == nullptr) return;
  TweakModuleTransient dialog(this, -1, "Transient response");
  qelcTube3<float, 0> stage;
  qelTubeStageParams held = heldParams();
  stage.setup(m_pCore->getSampleRate(), &held);
  dialog.set(m_pCore, &stage);
  dialog.ShowModal();
}

void TweakModuleTubeV2::OnApplyClick(wxCommandEvent&) {
  // Runs before the null checks, so the character is kept even with no core to apply to, and
  // before heldParams copies the record.
  storeCharacter();
  if (m_pCore == nullptr || m_pParams == nullptr) return;
  // The lock is released before the bracket closes, as for every offline run.
  qelSkipBracket bracket(*m_pCore);
  qelCoreLock lock(*m_pCore);
  if (!m_stages.empty()) {
    qelTubeStageParams held = heldParams();
    // One held copy serves each stage, so they share the same parameters. The loop must stay
    // inside the bracket and the lock. The texts below are then read from a stage that has just
    // been set up.
    for (II_qelcTube* stage : m_stages) stage->setup(m_pCore->getSampleRate(), &held);
    showBypassCut(true);
    showMillerFrequency(true);
  }
}

// Edits made since the last Apply stay in the record, but no stage is set up here.
void TweakModuleTubeV2::OnDoneClick(wxCommandEvent&) {
  storeCharacter();
  EndModal(0);
}
