#pragma once

// The modal module chooser: a bar of skinned category buttons over a scrolled list of
// the category's modules, each with logo, name, description and a "Select" button.
// After the modal run m_iResult holds the chosen module's index in the list given to
// setModuleCores, or -1 when the dialog was closed without a choice.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCategory.h"

#include <wx/dialog.h>

#include <vector>

class wxBoxSizer;
class wxPanel;
class wxScrolledWindow;

class chooseModuleDialog : public wxDialog {
 public:
  static constexpr int kScrolledWindowId = 10019;

  chooseModuleDialog();
  chooseModuleDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(-1, 512),
                     long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
              const wxSize& size, long style);
  void CreateControls();
  // Fills the dialog; first = the category shown first, -1 for the one shown last.
  void setModuleCores(const std::vector<qelModuleCategory>& categories, const std::vector<MODULE_CORE_INFO>& modules,
                      int first);
  void selectCategory(int id);
  void PopulateScrollWindow();
  // The entry of one module, or null when it is not offered.
  wxPanel* addModuleEntry(wxPanel* listPanel, int moduleIndex);

  void OnSelectButton(wxCommandEvent& event);
  void OnCategoryButton(wxCommandEvent& event);

  // The screen width the columns follow; a test may fix it.
  int m_iScreenWidthOverride = 0;

  int m_iResult = -1;
  wxPanel* m_pListPanel = nullptr;
  bool m_bCentred = false;
  std::vector<qelModuleCategory> m_categories;
  std::vector<MODULE_CORE_INFO> m_modules;
  wxBoxSizer* m_pCategoryBar = nullptr;
  wxScrolledWindow* m_pScrolledWindow = nullptr;
  int m_iColumns = 0;  // of the last population

 private:
  wxDECLARE_DYNAMIC_CLASS(chooseModuleDialog);
  wxDECLARE_EVENT_TABLE();
};
