/*
 * Creates a Tweak window in one fixed order, used by the editors built on this frame and by the
 * Tweak dialog itself, which passes its controls in as a callback.
 */
#include "gui/framework/tweak/qelTweakEditorFrame.h"

#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/framework/modal/qelTitleFit.h"

#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(qelTweakEditorFrame, wxDialog);

bool qelTweakEditorFrame::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  // Must come before the window is built: CreateControls fills the members that this clears.
  Init();
  createFitted(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void qelTweakEditorFrame::createFitted(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style,
                                       const std::function<void()>& controls) {
  dialog.SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  dialog.wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
  controls();
  qelDialogEscape::attach(dialog);
  if (dialog.GetSizer() != nullptr) dialog.GetSizer()->SetSizeHints(&dialog);
  // Follows the sizer fit, which would otherwise set the size again; centring comes last so it
  // uses the final size.
  qelTitleFit::widen(dialog);
  dialog.Centre(wxBOTH);
}
