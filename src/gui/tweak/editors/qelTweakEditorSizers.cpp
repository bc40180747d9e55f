#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/intl.h>

namespace qelTweakSizers {

wxStaticText* addRightLabel(wxWindow* parent, wxSizer* grid, const char* text) {
  auto* t = new wxStaticText(parent, wxID_STATIC, wxGetTranslation(wxString::FromUTF8(text)));
  grid->Add(t, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return t;
}

wxStaticText* addBlank(wxWindow* parent, wxSizer* grid, int align) {
  auto* t = new wxStaticText(parent, wxID_STATIC, " ");
  grid->Add(t, 0, align | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return t;
}

wxButton* makeDefaultButton(wxWindow* parent, int id, const char* label) {
  auto* b = new wxButton(parent, id, wxGetTranslation(wxString::FromUTF8(label)));
  b->SetDefault();
  return b;
}

wxFlexGridSizer* addTwoColumnGrid(wxSizer* top) {
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  return grid;
}

}  // namespace qelTweakSizers
