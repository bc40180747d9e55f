#pragma once

// The cells the Tweak editors lay their controls out in: every cell with a 5-pixel
// border, texts and lists centred vertically.

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

class wxButton;
class wxWindow;

namespace qelTweakSizers {

// A static text (wxID_STATIC, translated) right-aligned in a grid cell.
wxStaticText* addRightLabel(wxWindow* parent, wxSizer* grid, const char* text);
// A static text " " in a grid cell; align is the cell's horizontal alignment.
wxStaticText* addBlank(wxWindow* parent, wxSizer* grid, int align);
// A two-column grid centred in top. Its rows follow from the items: the toolkit refuses
// more items than a fixed row count holds.
wxFlexGridSizer* addTwoColumnGrid(wxSizer* top);
// The button (translated label) that is the dialog's default button.
wxButton* makeDefaultButton(wxWindow* parent, int id, const char* label);

}  // namespace qelTweakSizers
