/*
 * Compares recorded program curves with curves imported from a simulator and helps to design up to
 * three filters that explain the difference. Curves arrive through addCurve and loadSpiceExport,
 * each copied or moved into the dialog and named in the choice lists. "Update display!" reads the
 * controls into the shared qelBodePresenterSettings, runs the analysis, renews the texts and plots
 * the work buffers. Those settings live outside the dialog, so the next one opens with the same
 * choices.
 */
#include "gui/tweak/measure/qelMultipleBodePresenter.h"

#include "convolver/measure/qelFilterCode.h"
#include "convolver/measure/qelSpiceReader.h"
#include "framework/qelLog.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/tweak/measure/qelMeasureControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qelMultipleBodePresenter, wxDialog);

wxBEGIN_EVENT_TABLE(qelMultipleBodePresenter, wxDialog)
  EVT_CLOSE(qelMultipleBodePresenter::OnCloseWindow)
  EVT_BUTTON(10004, qelMultipleBodePresenter::OnUpdateDisplayClick)
  EVT_RADIOBOX(10011, qelMultipleBodePresenter::OnDisplayModeSelected)
  EVT_BUTTON(10031, qelMultipleBodePresenter::OnEnterClick)
wxEND_EVENT_TABLE()

namespace {

const char* const kIntegrateTip = "Instead of overlaying as a separate curve, apply the filter as it would be in the program.";

// Ignores an index the list doesn't have yet, which lets callers repeat it while the list grows.
// With 2 remembered, the first two appended items change nothing and the third gets selected. A
// stored wxNOT_FOUND is negative and is ignored too.
void selectRemembered(wxChoice* choice, int32_t index) {
  if (index >= 0 && static_cast<unsigned>(index) < choice->GetCount()) choice->SetSelection(index);
}

}  // namespace

qelMultipleBodePresenter::qelMultipleBodePresenter(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                   const wxPoint& position, const wxSize& size, long style) {
  // Has to come before Create, which fills the pointers that Init clears.
  Init();
  Create(parent, id, caption, position, size, style);
}

void qelMultipleBodePresenter::Init() {
  smoothCheck = nullptr;
  referenceChoice = probe1Choice = probe2Choice = nullptr;
  displayModeRadio = nullptr;
  filterNotebook = nullptr;
  for (int i = 0; i < 3; ++i) {
    filterTypeChoice[i] = nullptr;
    filterFrequencySlider[i] = filterCoarseDbSlider[i] = filterFineDbSlider[i] = nullptr;
    filterIntegrateCheck[i] = nullptr;
  }
  totalGainText = nullptr;
  coarseGainSlider = fineGainSlider = filter2QSlider = nullptr;
  oneShotCodeText = arrayCodeText = arrayPositionText = nullptr;
  graph = nullptr;
}

bool qelMultipleBodePresenter::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                      const wxPoint& position, const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, position, size, style, "dialog");
  // Makes the sizer that the size hints below use, so the order matters.
  CreateControls();
  qelDialogEscape::attach(*this);
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

// Builds all controls first and then loads the shared settings into them. The three curve lists
// stay empty here; addCurve and loadSpiceExport fill them and restore their selections.
void qelMultipleBodePresenter::CreateControls() {
  auto* main = new wxBoxSizer(wxVERTICAL);
  SetSizer(main);
  auto* column = new wxBoxSizer(wxVERTICAL);
  main->Add(column, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* grid = new wxFlexGridSizer(2, 4, 0, 0);
  column->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Reference point")), 0, wxALIGN_CENTER | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Probe 1 (program)")), 0, wxALIGN_CENTER | wxALL, 5);
  auto* probe2Label = new wxStaticText(this, wxID_STATIC, _("Probe 2 (LTSpice)"));
  probe2Label->SetToolTip(_("The probe as reported by spice"));
  grid->Add(probe2Label, 0, wxALIGN_CENTER | wxALL, 5);
  smoothCheck = new wxCheckBox(this, 10006, _("Smooth display"));
  grid->Add(smoothCheck, 0, wxALIGN_CENTER | wxALL, 5);
  referenceChoice = new wxChoice(this, 10001);
  probe1Choice = new wxChoice(this, 10005);
  probe2Choice = new wxChoice(this, 10002);
  for (wxChoice* c : {referenceChoice, probe1Choice, probe2Choice}) grid->Add(c, 0, wxALIGN_CENTER | wxALL, 5);
  auto* update = new wxButton(this, 10004, _("Update display!"));
  update->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold());
  grid->Add(update, 0, wxALIGN_CENTER | wxALL, 5);

  const wxString modes[] = {_("Probe 1 + Probe 2"), _("Probe 1 / Probe 2"), _("Probe 2 / Probe 1 (Filter design)")};
  // The button's index is the display mode used throughout: 0 overlays the probes, 1 divides probe
  // 1 by probe 2, and 2 divides the other way round for filter design.
  displayModeRadio = new wxRadioBox(this, 10011, _("Display mode"), wxDefaultPosition, wxDefaultSize, 3, modes, 1,
                                    wxRA_SPECIFY_ROWS);
  column->Add(displayModeRadio, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* box = new wxStaticBoxSizer(new wxStaticBox(this, -1, _("Error analysis and filter design")), wxVERTICAL);
  column->Add(box, 0, wxEXPAND | wxALL, 5);
  filterNotebook = new wxNotebook(this, 10012);
  box->Add(filterNotebook, 0, wxEXPAND | wxALL, 5);

  // The ids follow no regular sequence, so these tables, indexed by filter, tie each control to
  // its page.
  const wxWindowID pageIds[3] = {10018, 10017, 10023};
  const wxWindowID typeIds[3] = {10008, 10019, 10024};
  const wxWindowID frequencyIds[3] = {10009, 10020, 10025};
  const wxWindowID integrateIds[3] = {10013, 10021, 10026};
  const wxWindowID coarseIds[3] = {10032, 10033, 10027};
  const wxWindowID fineIds[3] = {10010, 10022, 10034};
  // The position in this list is what the settings store as the filter type, so reordering it
  // would make a remembered type select another filter.
  const char* types[] = {"Select filter...", "Lowpass", "Highpass", "Lowshelf (m)", "Highshelf (m)", "EQ (2nd order)",
                         "Lowpass (2nd order)"};
  for (int f = 0; f < 3; ++f) {
    auto* page = new wxPanel(filterNotebook, pageIds[f], wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pg = new wxFlexGridSizer(2, 0, 0);
    page->SetSizer(pg);
    filterTypeChoice[f] = new wxChoice(page, typeIds[f]);
    // Only the second filter offers all seven entries; the others stop after "Highshelf (m)",
    // which leaves out the two second-order types that use Q.
    for (int t = 0; t < (f == 1 ? 7 : 5); ++t) filterTypeChoice[f]->Append(wxGetTranslation(types[t]));
    filterTypeChoice[f]->SetSelection(0);
    pg->Add(filterTypeChoice[f], 0, wxALIGN_CENTER | wxALL, 5);
    filterFrequencySlider[f] =
        qelMeasureControls::makeSlider(page, frequencyIds[f], "Frequency", 5, 20000, "%.02fHz", 6, 500, 1000);
    pg->Add(filterFrequencySlider[f], 0, wxALIGN_CENTER | wxALL, 5);
    filterIntegrateCheck[f] = new wxCheckBox(page, integrateIds[f], _("Integrate!"));
    filterIntegrateCheck[f]->SetToolTip(wxGetTranslation(kIntegrateTip));
    pg->Add(filterIntegrateCheck[f], 0, wxALIGN_CENTER | wxALL, 5);
    auto* levels = new wxBoxSizer(wxHORIZONTAL);
    pg->Add(levels, 0, wxALIGN_CENTER | wxALL, 5);
    filterCoarseDbSlider[f] = qelMeasureControls::makeSlider(page, coarseIds[f], f == 1 ? "dB" : "Coarse dB", -32,
                                                             f == 1 ? 20 : 18, "%.02fdB", -1, 150, 0);
    filterFineDbSlider[f] = qelMeasureControls::makeSlider(page, fineIds[f], "Fine dB", -12, 12, "%.02fdB", -1, 350, 0);
    levels->Add(filterCoarseDbSlider[f], 0, wxALIGN_CENTER | wxALL, 5);
    levels->Add(filterFineDbSlider[f], 0, wxALIGN_CENTER | wxALL, 5);
    // The overall gain exists once for all filters and sits on the first page, so these three
    // members are set in this pass only.
    if (f == 0) {
      totalGainText = new wxStaticText(page, wxID_STATIC, _("Total gain"), wxDefaultPosition, wxSize(100, -1));
      pg->Add(totalGainText, 0, wxALIGN_CENTER | wxALL, 5);
      auto* gains = new wxBoxSizer(wxHORIZONTAL);
      pg->Add(gains, 0, wxALIGN_CENTER | wxALL, 5);
      coarseGainSlider = qelMeasureControls::makeSlider(page, 10016, "Coarse gain", -40, 6, "%.02f", -1, 150, 0);
      fineGainSlider = qelMeasureControls::makeSlider(page, 10007, "Fine gain of filter...", -16, 0, "%.02fdB", -1, 350, 0);
      gains->Add(coarseGainSlider, 0, wxALIGN_CENTER | wxALL, 5);
      gains->Add(fineGainSlider, 0, wxALIGN_CENTER | wxALL, 5);
    } else if (f == 1) {
      // Takes the left cell of the two-column grid, so that the Q slider lands in the right column
      // under the other sliders.
      pg->Add(5, 5, 0, wxALL, 5);
      filter2QSlider = qelMeasureControls::makeSlider(page, 10035, "Q (for EQ, LP only)", 0.01f, 10, "%.02f", 6, 500, 0.7f);
      pg->Add(filter2QSlider, 0, wxALIGN_CENTER | wxALL, 5);
    }
    filterNotebook->AddPage(page, wxString::Format(_("Filter %d"), f + 1));
  }
  auto* oneShot = new wxPanel(filterNotebook, 10014, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSUNKEN_BORDER);
  auto* os = new wxBoxSizer(wxVERTICAL);
  oneShot->SetSizer(os);
  oneShotCodeText = new wxTextCtrl(oneShot, 10015, "", wxDefaultPosition, wxSize(500, -1),
                                   wxTE_MULTILINE | wxTE_READONLY | wxNO_BORDER);
  os->Add(oneShotCodeText, 1, wxEXPAND | wxALL, 5);
  filterNotebook->AddPage(oneShot, _("One-shot C++ code..."));
  auto* arrays = new wxPanel(filterNotebook, 10028, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* as = new wxBoxSizer(wxHORIZONTAL);
  arrays->SetSizer(as);
  arrayCodeText = new wxTextCtrl(arrays, 10029, "", wxDefaultPosition, wxSize(400, -1),
                                 wxTE_MULTILINE | wxTE_READONLY | wxNO_BORDER);
  as->Add(arrayCodeText, 1, wxEXPAND | wxALL, 5);
  auto* entry = new wxFlexGridSizer(2, 0, 0);
  as->Add(entry, 0, wxALIGN_CENTER | wxALL, 5);
  entry->Add(new wxStaticText(arrays, wxID_STATIC, _("Array position")), 0, wxALIGN_CENTER | wxALL, 5);
  // Completes the caption's row, which puts the position field and its Enter button side by side
  // below it.
  entry->Add(5, 5, 0, wxALL, 5);
  arrayPositionText = new wxTextCtrl(arrays, 10030, "");
  arrayPositionText->SetToolTip(_("For example 0.25, 0.75 etc..."));
  entry->Add(arrayPositionText, 0, wxALIGN_CENTER | wxALL, 5);
  entry->Add(new wxButton(arrays, 10031, _("Enter")), 0, wxALIGN_CENTER | wxALL, 5);
  filterNotebook->AddPage(arrays, _("Dynamic array C++ code..."));

  graph = new qelGraph(this, 10003, wxDefaultPosition, wxSize(800, 400), wxNO_BORDER, wxDefaultValidator, "control");
  graph->setXAlinearity(8.0f, 0);
  graph->setYAlinearity(-1.0f, 0);
  graph->setType(0);
  graph->setSkinPath("skins");
  main->Add(graph, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // The Integrate boxes have no place in the settings, so they start cleared in every new dialog.
  const qelBodePresenterSettings& s = qelBodePresenterSettings::shared();
  smoothCheck->SetValue(s.smoothDisplay);
  // Keeps the index within the three buttons, as wxRadioBox does not accept one out of range; a
  // stored 5 would select button 2.
  displayModeRadio->SetSelection(std::clamp(s.displayMode, 0, 2));
  filterNotebook->Enable(s.displayMode == 2);
  filterFrequencySlider[0]->setValue(s.filter1Frequency);
  filterFrequencySlider[1]->setValue(s.filter2Frequency);
  filterFrequencySlider[2]->setValue(s.filter3Frequency);
  filterFineDbSlider[0]->setValue(s.filter1FineDb);
  filterCoarseDbSlider[0]->setValue(s.filter1CoarseDb);
  filterFineDbSlider[1]->setValue(s.filter2FineDb);
  // The second filter's coarse slider is kept in filter2Db, unlike the CoarseDb fields of the
  // other two; readSettings uses the same pairing.
  filterCoarseDbSlider[1]->setValue(s.filter2Db);
  filterFineDbSlider[2]->setValue(s.filter3FineDb);
  filterCoarseDbSlider[2]->setValue(s.filter3CoarseDb);
  filter2QSlider->setValue(s.filter2Q);
  fineGainSlider->setValue(s.fineGain);
  coarseGainSlider->setValue(s.coarseGain);
  // Types are stored as floats and cut back to a list index, so 2.0 selects entry 2, "Highpass".
  const float typeOf[3] = {s.filter1Type, s.filter2Type, s.filter3Type};
  for (int f = 0; f < 3; ++f) selectRemembered(filterTypeChoice[f], static_cast<int32_t>(typeOf[f]));
}

void qelMultipleBodePresenter::addCurve(const double* values, int32_t count, float rate, const wxString& name,
                                        const wxString& xUnit, float xMaximum) {
  if (count < 0) count = 0;
  // Each call replaces the length and the rate, and updateBodeDisplay analyses with the last ones,
  // so the curves of one dialog should agree in both.
  curveLength = count;
  sampleRate = rate;
  auto curve = std::make_unique<qelBodeCurve>();
  // The samples are copied, so the caller may release its buffer right after the call. With a
  // count of zero, values is never read.
  curve->samples.allocate(count);
  if (count > 0) std::copy(values, values + count, curve->samples.pData);
  curve->count = count;
  curve->name = name;
  curve->xUnit = xUnit;
  curve->xMaximum = xMaximum;
  // The curve and its two list entries are added together, so a list index is also the curve's
  // position in probeCurves.
  probeCurves.push_back(std::move(curve));
  referenceChoice->Append(name);
  probe1Choice->Append(name);
  const qelBodePresenterSettings& s = qelBodePresenterSettings::shared();
  // Repeated for every curve, because a remembered index becomes selectable only once the list is
  // long enough.
  selectRemembered(referenceChoice, s.referenceSelection);
  selectRemembered(probe1Choice, s.probe1Selection);
}

void qelMultipleBodePresenter::addCurve(const float* values, int32_t count, float rate, const wxString& name,
                                        const wxString& xUnit, float xMaximum) {
  qelAlignedBuffer<double> converted;
  converted.allocate(count);
  // Widens the samples into a temporary buffer, which can go at the end because the other overload
  // keeps its own copy.
  for (int32_t i = 0; i < count; ++i) converted.pData[i] = values[i];
  addCurve(converted.pData, count, rate, name, xUnit, xMaximum);
}

void qelMultipleBodePresenter::loadSpiceExport(const wxString& path) {
  for (auto& curve : qelSpiceReader::readFile(path)) {
    // The name has to be read before the next line moves the curve away and leaves the pointer
    // empty.
    probe2Choice->Append(curve->name);
    spiceCurves.push_back(std::move(curve));
    selectRemembered(probe2Choice, qelBodePresenterSettings::shared().probe2Selection);
  }
}

// The counterpart of the loading at the end of CreateControls: a new control has to be added in
// both places to be remembered. A list without a selection stores wxNOT_FOUND, which
// selectRemembered later ignores.
void qelMultipleBodePresenter::readSettings(qelBodePresenterSettings& s) const {
  s.probe2Selection = probe2Choice->GetSelection();
  s.referenceSelection = referenceChoice->GetSelection();
  s.probe1Selection = probe1Choice->GetSelection();
  s.smoothDisplay = smoothCheck->GetValue();
  s.filter1Type = static_cast<float>(filterTypeChoice[0]->GetSelection());
  s.filter2Type = static_cast<float>(filterTypeChoice[1]->GetSelection());
  s.filter3Type = static_cast<float>(filterTypeChoice[2]->GetSelection());
  s.filter1Frequency = filterFrequencySlider[0]->getValue();
  s.filter2Frequency = filterFrequencySlider[1]->getValue();
  s.filter3Frequency = filterFrequencySlider[2]->getValue();
  s.filter1CoarseDb = filterCoarseDbSlider[0]->getValue();
  s.filter1FineDb = filterFineDbSlider[0]->getValue();
  s.filter2Db = filterCoarseDbSlider[1]->getValue();
  s.filter2FineDb = filterFineDbSlider[1]->getValue();
  s.filter3CoarseDb = filterCoarseDbSlider[2]->getValue();
  s.filter3FineDb = filterFineDbSlider[2]->getValue();
  s.filter2Q = filter2QSlider->getValue();
  s.coarseGain = coarseGainSlider->getValue();
  s.fineGain = fineGainSlider->getValue();
  s.displayMode = displayModeRadio->GetSelection();
}

// Reads the controls, analyses, and plots only if the analysis succeeded. The settings come first,
// since the analysis, the gain text and the filter code all work from them and not from the
// controls.
void qelMultipleBodePresenter::updateBodeDisplay() {
  qelBodePresenterSettings& s = qelBodePresenterSettings::shared();
  readSettings(s);
  const std::array<bool, 3> integrate = {filterIntegrateCheck[0]->GetValue(), filterIntegrateCheck[1]->GetValue(),
                                         filterIntegrateCheck[2]->GetValue()};
  const bool analysed = analysis.update(s, integrate, curveLength, sampleRate, probeCurves, spiceCurves);
  // The gain text and the code need only the settings, so they are renewed even when there is no
  // curve to analyse.
  totalGainText->SetLabel(qelBodeComparison::totalGainText(s));
  oneShotCodeText->SetValue(qelFilterCode::oneShot(s));
  // Leaves the previous plot on screen and only logs the reason.
  if (!analysed) {
    QEL_LOG(QEL_LOG_WARNING, "Bode comparison: no program curve of at least 32 samples to analyse");
    return;
  }
  // The analysis was given the settings too, so the lists are set again to the indices these hold
  // now.
  selectRemembered(referenceChoice, s.referenceSelection);
  selectRemembered(probe1Choice, s.probe1Selection);
  plot(s);
}

// Draws the work buffers of the last analysis, so analysis.update has to have succeeded first.
// Magnitude, phase and an imported curve go in first, and the modes with a ratio then overwrite
// those slots, which makes the order of the blocks matter.
void qelMultipleBodePresenter::plot(const qelBodePresenterSettings& s) {
  const auto& b = analysis.workBuffers;
  const int n = analysis.bins;
  // The frequency axis ends at half the sample rate: 22050 Hz for 44100.
  const float half = 0.5f * sampleRate;
  graph->m_fClipMinX = 10.0f;
  graph->m_fClipMaxX = 30000.0f;
  graph->setXUnit("Hz", 0);
  graph->setYUnit("dB", 0);
  graph->setXRange(0.0f, half, 0);
  graph->setYRange(static_cast<float>(analysis.magnitudeFrom), static_cast<float>(analysis.magnitudeTo), 0);
  graph->setXAlinearity(8.0f, 0);
  graph->setCurve(b[0].data(), n, 2, 0, wxColour(0, 0, 0), 0);
  // The phase in degrees, marked as the Bode window marks it: one unit for both.
  graph->setXUnit("Hz", 1);
  graph->setYUnit("Phase", 1);
  graph->setXRange(0.0f, half, 1);
  graph->setXAlinearity(8.0f, 1);
  qelMeasureControls::markSpectrumAxes(*graph);
  // The max keeps a negative bin count from turning into a huge size_t.
  qelMeasureControls::showPhase(*graph, qelMeasureControls::degrees(b[1].data(), static_cast<size_t>(std::max(n, 0))),
                                analysis.phaseFrom, analysis.phaseTo, 2);
  using Slot = qelBodeComparison::ImportedSlot;
  // Slot 2 is filled for kSet and emptied for kEmpty; with any other state it keeps what it showed
  // before.
  if (analysis.imported == Slot::kSet) graph->setCurve(b[4].data(), n, 2, 2, wxColour(100, 100, 150), 0);
  else if (analysis.imported == Slot::kEmpty) graph->storeCurve(nullptr, nullptr, 0, 2, 2, wxColour(0, 0, 0), 0);
  // Replaces slots 0 to 2 and the left axis's range with the error curves. Slot 1 held the phase
  // until now, and here it is drawn against axis set 0 instead.
  if (s.displayMode == 1 || s.displayMode == 2) {
    graph->setYRange(static_cast<float>(analysis.errorFrom), static_cast<float>(analysis.errorTo), 0);
    graph->setCurve(b[5].data(), n, 2, 0, wxColour(0, 0, 0), 0);
    graph->setCurve(b[6].data(), n, 2, 1, wxColour(0, 100, 0), 0);
    graph->setCurve(b[7].data(), n, 2, 2, wxColour(100, 0, 0), 0);
  }
  if (s.displayMode == 2) {
    const wxColour colours[3] = {wxColour(0, 0, 128), wxColour(0, 128, 128), wxColour(128, 0, 128)};
    for (int f = 0; f < 3; ++f) {
      // An integrated filter gets no curve of its own, so its slot is emptied, which also removes
      // a curve left from an earlier update. Otherwise filter f goes from buffer 9 + f to slot 3 +
      // f; the third one uses buffer 11 and slot 5.
      if (filterIntegrateCheck[f]->GetValue())
        graph->storeCurve(nullptr, nullptr, 0, 2, 3 + f, colours[f], 0);
      else
        graph->setCurve(b[9 + f].data(), n, 2, 3 + f, colours[f], 0);
    }
  }
}

void qelMultipleBodePresenter::addArrayEntry() {
  std::vector<qelFilterArrayEntry>& entries = qelFilterCode::sharedEntries();
  // The entry takes the shared settings, not the sliders, so a slider moved since the last "Update
  // display!" is not in it yet.
  entries.push_back(qelFilterCode::entry(arrayPositionText->GetValue(), qelBodePresenterSettings::shared()));
  // The text is rebuilt from the whole list. The list is held outside the dialog, so entries made
  // in an earlier one appear again with the first Enter.
  arrayCodeText->SetValue(qelFilterCode::arrayCode(entries));
}

void qelMultipleBodePresenter::OnCloseWindow(wxCloseEvent&) {
  probeCurves.clear();
  // The event is not skipped, so this call alone ends the modal loop; the dialog therefore has to
  // be shown with ShowModal.
  EndModal(0);
}

void qelMultipleBodePresenter::OnUpdateDisplayClick(wxCommandEvent&) { updateBodeDisplay(); }

void qelMultipleBodePresenter::OnDisplayModeSelected(wxCommandEvent&) {
  qelBodePresenterSettings& s = qelBodePresenterSettings::shared();
  // Stores the mode at once and opens the filter pages for mode 2 only; the plot keeps its old
  // mode until the next update.
  s.displayMode = displayModeRadio->GetSelection();
  filterNotebook->Enable(s.displayMode == 2);
}

void qelMultipleBodePresenter::OnEnterClick(wxCommandEvent&) { addArrayEntry(); }
