#pragma once

// The Bode comparison: program probe curves against a reference and against curves read
// from simulator exports, the error between them, up to three corrective filters and the
// source text of those filters. The analysis and the text come from the measure library.

#include "convolver/measure/qelBodeComparison.h"
#include "convolver/measure/qelBodeCurve.h"
#include "convolver/measure/qelSpiceCurve.h"

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <vector>

class qelGraph;
class qelSlider;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

class qelMultipleBodePresenter : public wxDialog {
 public:
  qelMultipleBodePresenter() { Init(); }
  qelMultipleBodePresenter(wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void addCurve(const double* values, int32_t count, float sampleRate, const wxString& name, const wxString& xUnit,
                float xMaximum);
  void addCurve(const float* values, int32_t count, float sampleRate, const wxString& name, const wxString& xUnit,
                float xMaximum);
  void loadSpiceExport(const wxString& path);
  // Reads the controls into the settings, analyses and plots; nothing is plotted without a
  // program curve to analyse.
  void updateBodeDisplay();
  void addArrayEntry();

  void OnCloseWindow(wxCloseEvent& event);
  void OnUpdateDisplayClick(wxCommandEvent& event);
  void OnDisplayModeSelected(wxCommandEvent& event);
  void OnEnterClick(wxCommandEvent& event);

  int32_t curveLength = 0;
  float sampleRate = 44100.0f;
  std::vector<std::unique_ptr<qelBodeCurve>> probeCurves;
  std::vector<std::unique_ptr<qelSpiceCurve>> spiceCurves;
  qelBodeComparison analysis;  // the corrective filters and the work buffers

  wxCheckBox* smoothCheck;
  wxChoice* referenceChoice;
  wxChoice* probe1Choice;
  wxChoice* probe2Choice;
  wxRadioBox* displayModeRadio;
  wxNotebook* filterNotebook;
  wxChoice* filterTypeChoice[3];
  qelSlider* filterFrequencySlider[3];
  wxCheckBox* filterIntegrateCheck[3];
  qelSlider* filterCoarseDbSlider[3];  // filter 2: its "dB" slider
  qelSlider* filterFineDbSlider[3];
  wxStaticText* totalGainText;
  qelSlider* coarseGainSlider;
  qelSlider* fineGainSlider;
  qelSlider* filter2QSlider;
  wxTextCtrl* oneShotCodeText;
  wxTextCtrl* arrayCodeText;
  wxTextCtrl* arrayPositionText;
  qelGraph* graph;

 private:
  void readSettings(qelBodePresenterSettings& s) const;
  void plot(const qelBodePresenterSettings& s);

  wxDECLARE_DYNAMIC_CLASS(qelMultipleBodePresenter);
  wxDECLARE_EVENT_TABLE();
};
