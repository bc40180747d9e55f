#pragma once

// The modal MIDI map dialog: the engine's map as a list (full mode) or one parameter
// taught from a control's menu (single mode, closes after the first message).

#include "gui/framework/midimap/qelMidiMapModel.h"

#include <wx/dialog.h>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class autoParamMidiMap : public wxDialog, public qelMidiMapModel {
 public:
  static constexpr int kListId = 10001;
  static constexpr int kCancelId = 10002;
  static constexpr int kClearId = 10003;

  autoParamMidiMap();
  autoParamMidiMap(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                   const wxSize& size, long style);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void CreateControls();
  void fillParameterList(II_miscNativeAccess* engine, int32_t moduleFilter, int32_t parameterFilter);

  void OnItemSelected(wxListEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnApplyMidiMap(wxCommandEvent& event);

  wxListCtrl* list() const { return m_pList; }
  wxString statusText() const;
  wxStaticText* statusLabel() const { return m_pStatus; }
  wxButton* clearButton() const { return m_pClear; }
  // What the dialog shows in place of waiting when no MIDI input is open.
  static wxString noInputText();

 protected:
  void queueApply() override;
  void showLearningState() override;

 private:
  void showApplied(int32_t row);
  // Widens the columns to their texts and the list to its columns.
  void fitColumns();

  wxListCtrl* m_pList = nullptr;
  wxStaticText* m_pStatus = nullptr;
  wxButton* m_pClear = nullptr;
  wxButton* m_pCancel = nullptr;

  wxDECLARE_DYNAMIC_CLASS(autoParamMidiMap);
};
