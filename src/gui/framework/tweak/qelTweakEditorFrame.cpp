#include "gui/framework/tweak/qelTweakEditorFrame.h"

#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(qelTweakEditorFrame, wxDialog);

bool qelTweakEditorFrame::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Init();
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer() != nullptr) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}
